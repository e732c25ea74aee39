// The table of device contexts: what each DC draws on and with.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

struct DeviceContext {
    bool used = false;
    HWND window = 0;
    bool wholeWindow = false;
    bool hasScreenClip = false;
    RECT screenClip{};
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF bkColour = 0;
    COLORREF textColour = 0;
    int16_t bkMode = 0;
    POINT position{0, 0};
};

// Null for a handle that is no live DC.
DeviceContext* LookupDC(HDC dc);
// Calls `visit` for each live DC; used to find objects that are still selected.
template <typename Visit>
void ForEachDC(Visit visit);

void ResetDCTable();

// Storage behind ForEachDC.
DeviceContext* DCTableBegin();
DeviceContext* DCTableEnd();

template <typename Visit>
void ForEachDC(Visit visit) {
    for (DeviceContext* dc = DCTableBegin(); dc != DCTableEnd(); ++dc) {
        if (dc->used) visit(*dc);
    }
}

}  // namespace platform

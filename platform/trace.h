// An observer of the calls that draw, play and ask: the trace tool and the
// tests read the program's output through it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void patBlt(int x, int y, int width, int height, DWORD rop) = 0;
    // `resource` is the name of the bitmap resource whose bytes were drawn, or "".
    virtual void dib(const std::string& resource, int x, int y, int width, int height) = 0;
    // `resource` is the name of the sound resource, or "null".
    virtual void sound(const std::string& resource, UINT flags) = 0;
    virtual void messageBox(UINT style, const std::string& caption, const std::string& text) = 0;
    // When it gives true, MessageBox returns `result` at once and shows nothing.
    virtual bool answerMessageBox(int16_t& result) {
        (void)result;
        return false;
    }
    // A message about to reach a window procedure (sent or dispatched), so that
    // an observer sees WM_CREATE and WM_TIMER at the clock the procedure reads.
    virtual void message(HWND /*window*/, UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
};

// Null stops tracing.
void SetTraceSink(TraceSink* sink);
TraceSink* CurrentTraceSink();

}  // namespace platform

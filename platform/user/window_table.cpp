#include "platform/user/window_table.h"

#include <vector>

#include "platform/trace.h"
#include "platform/user/layout_generation.h"

namespace platform::user {

namespace {

std::map<HWND, std::unique_ptr<Window>> windows;
// Every drawing call looks its window up several times: index by handle.
// Static, so that the pages of handles never used are never touched.
Window* byHandle[0x10000];
// Handles are even and not reused soon, so a stale handle rarely names a new window.
HWND nextHandle = 0x0100;

}  // namespace

Window* Find(HWND window) { return byHandle[window]; }

Window& Create() {
    HWND handle = nextHandle;
    while (handle == 0 || windows.count(handle)) handle = (HWND)(handle + 2);
    nextHandle = (HWND)(handle + 2);
    if (nextHandle < 0x0100) nextHandle = 0x0100;
    auto record = std::make_unique<Window>();
    record->handle = handle;
    Window& w = *record;
    windows[handle] = std::move(record);
    byHandle[handle] = &w;
    LayoutChanged();
    return w;
}

void Erase(HWND window) {
    byHandle[window] = nullptr;
    windows.erase(window);
    LayoutChanged();
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    all.reserve(windows.size());
    for (auto& entry : windows) all.push_back(entry.first);
    return all;
}

HWND TopLevelOf(HWND window) {
    Window* w = Find(window);
    while (w && IsChild(*w)) {
        Window* p = Find(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : 0;
}

bool IsChild(const Window& w) { return (w.style & WS_CHILD) && w.parent != 0; }

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    if (TraceSink* sink = CurrentTraceSink()) sink->message(window, message, wParam, lParam);
    WNDPROC proc = w->proc;
    if (!proc) return DefWindowProc(window, message, wParam, lParam);
    return proc(window, message, wParam, lParam);
}

void ResetWindowTable() {
    for (const auto& entry : windows) byHandle[entry.first] = nullptr;
    windows.clear();
    nextHandle = 0x0100;
    LayoutChanged();
}

}  // namespace platform::user

// The window manager's records: classes and windows by handle. Records are
// looked up afresh after every call that may reach a window procedure, since
// a procedure may destroy any window.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/user.h"

namespace platform::user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int16_t wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    bool system = false;  // the core's own classes (dialogs, controls)
};

struct Window {
    HWND handle = 0;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // children only
    HWND owner = 0;   // top-level windows only
    HINSTANCE instance = 0;
    WORD id = 0;
    RECT rect{};  // window rectangle: parent's client coordinates, screen for top-level
    std::string text;
    std::vector<HWND> children;  // creation order, which is their z-order (first on top)
    std::vector<uint8_t> extra;
    void* classData = nullptr;
    bool closeEnabled = true;  // the system menu's SC_CLOSE
    bool destroying = false;
    bool frameActive = false;  // caption drawn active

    // Top-level windows only: the native window they own (their own, or the
    // screen-covering one), or the covering window they are drawn inside.
    NativeId native = 0;
    bool coversScreen = false;
    HWND host = 0;

    // What needs painting, in client coordinates.
    bool invalid = false;
    RECT update{};
    bool erasePending = false;
    bool framePending = false;
    bool paintMustErase = false;  // WM_ERASEBKGND was not answered
};

Window* Find(HWND window);
Window& Create();  // a fresh record with a new handle
void Erase(HWND window);
std::vector<HWND> AllWindows();

const WindowClass* FindClass(LPCSTR name);
std::shared_ptr<const WindowClass> ClassRef(LPCSTR name);

HWND TopLevelOf(HWND window);
bool IsChild(const Window& w);
// The window procedure of a window; DefWindowProc when there is none.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void ResetWindowTable();
void ResetClasses();

}  // namespace platform::user

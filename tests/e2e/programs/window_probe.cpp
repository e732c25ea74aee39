// A full-screen topmost pop-up on the real backend that paints known colours
// and prints every input message it gets, for the real-display tests. With
// the argument "small" it is an ordinary 200 x 150 pop-up at 100,80, all red,
// that moves to 300,200 on the key M and grows to 250 x 180 there on R.
#include <cstdio>
#include <string>

#include "platform/display_backends.h"
#include "platform/startup.h"
#include "platform/windows.h"

namespace {

// Red block at the top left, green square further in, black elsewhere.
constexpr RECT kRedBlock = {0, 0, 100, 100};
// RECT's right and bottom edges are exclusive, so this covers x 200 to 299 and y 100 to 199, 100 x
// 100 pixels.
constexpr RECT kGreenSquare = {200, 100, 300, 200};

// Set in ProbeMain before the window exists, because ProbeProc picks its painting and its keys by
// it.
bool smallMode = false;

// The cursor is asked for when the message is handled, in screen coordinates. It may already be
// further on than the place that the message itself carries in lParam.
void PrintCursor(const char* what, UINT message, WPARAM wParam) {
    POINT p;
    GetCursorPos(&p);
    std::printf("%s msg=%04x wParam=%04x cursor=%d,%d\n", what, message, wParam, p.x, p.y);
}

LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // Filling the whole client area, whatever its present size, keeps the window all red after
        // R has made it larger.
        if (smallMode) {
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, red);
            DeleteObject(red);
            EndPaint(window, &paint);
            std::printf("painted\n");
            return 0;
        }
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &kRedBlock, red);
        // PatBlt paints with the brush selected into the DC, while FillRect is handed its own. The
        // old brush goes back before the deletes, as a brush must not be deleted while a DC holds
        // it.
        HGDIOBJ old = SelectObject(dc, green);
        PatBlt(dc, kGreenSquare.left, kGreenSquare.top, kGreenSquare.right - kGreenSquare.left,
               kGreenSquare.bottom - kGreenSquare.top, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(red);
        DeleteObject(green);
        EndPaint(window, &paint);
        std::printf("painted\n");
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        std::printf("%s vk=%04x lParam=%08lx\n",
                    message == WM_KEYDOWN      ? "WM_KEYDOWN"
                    : message == WM_KEYUP      ? "WM_KEYUP"
                    : message == WM_SYSKEYDOWN ? "WM_SYSKEYDOWN"
                                               : "WM_SYSKEYUP",
                    wParam, static_cast<unsigned long>(static_cast<DWORD>(lParam)));
        // wParam is the virtual key code, which is the capital letter with or without Shift. With
        // Alt held the key comes as WM_SYSKEYDOWN and moves nothing.
        if (smallMode && message == WM_KEYDOWN && wParam == 'M')
            MoveWindow(window, 300, 200, 200, 150, TRUE);
        if (smallMode && message == WM_KEYDOWN && wParam == 'R')
            MoveWindow(window, 300, 200, 250, 180, TRUE);
        return 0;
    case WM_CHAR:
        std::printf("WM_CHAR ch=%02x\n", wParam);
        return 0;
    case WM_MOUSEMOVE:
        PrintCursor("WM_MOUSEMOVE", message, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        PrintCursor("WM_BUTTONDOWN", message, wParam);
        return 0;
    // The 0 becomes the wParam of WM_QUIT, which ends the loop in ProbeMain and is its return
    // value.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Returns 2 when the class cannot be registered and 3 when there is no window; main uses 1 for a
// display that does not open.
int16_t ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int16_t) {
    smallMode = std::string(commandLine) == "small";
    WNDCLASS wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    // This brush gives the black around the two shapes: WM_PAINT draws only those and leaves the
    // rest to the background erase.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "ProbeClass";
    if (!RegisterClass(&wc)) return 2;
    HWND window = smallMode
                      ? CreateWindowEx(0, "ProbeClass", "", WS_POPUP | WS_VISIBLE, 100, 80, 200,
                                       150, 0, 0, instance, nullptr)
                      : CreateWindowEx(WS_EX_TOPMOST, "ProbeClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                       0, 0, instance, nullptr);
    if (!window) return 3;
    std::printf("window screen=%dx%d\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // Makes the WM_CHAR messages out of key presses; without it ProbeProc would print only the
        // raw keys.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int16_t>(msg.wParam);
}

const platform::ModuleImage kProbeModule = {"Probe", "Window probe", nullptr, 0, nullptr, 0};

}  // namespace

int main(int argc, char** argv) {
    // Into a pipe or file stdout would be fully buffered, and a reader would see nothing while the
    // probe runs. It has to come before the first output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<platform::Backend> backend = platform::CreateDisplayBackend();
    if (!backend) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    platform::InstallBackend(std::move(backend));
    return platform::RunProgram(kProbeModule, platform::CommandLineText(argc, argv), ProbeMain);
}

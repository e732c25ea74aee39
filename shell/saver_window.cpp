/*
 * Registers the window class and creates one black popup over the whole screen, with
 * SCREENSAVERPROC handling its messages. The class has to be registered first, because the window
 * is created by its name. CreateWindowEx sends WM_CREATE before it returns, so the show is set up
 * inside that call.
 */
#include "shell/saver_window.h"

#include "resources/exports.h"
#include "resources/resource_ids.h"
#include "shell/shell_state.h"

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance) {
    if (previousInstance != 0) return 0;

    WNDCLASS saverClass = {};
    saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.cbClsExtra = 0;
    saverClass.cbWndExtra = 0;
    saverClass.hInstance = instance;
    saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_SAVER));
    saverClass.hCursor = 0;  // no cursor: the show hides it
    // Black matches the BLACKNESS squares that erase the stars.
    saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saverClass.lpszMenuName = nullptr;
    saverClass.lpszClassName = SaverClassName;
    if (!RegisterClass(&saverClass)) return 0;

    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                                 instance, nullptr);
    return SaverWindow != 0 ? 1 : 0;
}

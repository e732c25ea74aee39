// The default handling of window messages.
#include "platform/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

using namespace platform;
using namespace platform::user;

namespace {

constexpr UINT kNcLButtonDblClk = 0x00A3;

// TRUE means the cursor is settled. A child asks its parent through the parent's own procedure, so
// where each level uses this default the question climbs to the top before any cursor is set here.
LRESULT SetCursorDefault(HWND window, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return FALSE;
    // The parent decides first for its children.
    if (IsChild(*w) && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's handler can run any code, even destroy this window, so the earlier pointer must
    // not be used after the send.
    w = Find(window);
    if (!w) return FALSE;
    int16_t hit = (int16_t)LOWORD(lParam);
    if (hit == HTCLIENT) {
        HCURSOR cursor = w->cls ? w->cls->cursor : 0;
        // A class without a cursor leaves the current one alone, so a program can set its own.
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    if (hit == HTNOWHERE) return FALSE;
    SetCursor(ArrowCursor);
    return TRUE;
}

// Returns 1 only when the background was filled; 0 tells the sender that it is still unerased, for
// want of a class brush or a DC.
LRESULT EraseDefault(HWND window, HDC dc) {
    Window* w = Find(window);
    HBRUSH brush = w && w->cls ? w->cls->background : 0;
    if (!brush || !dc) return 0;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    return 1;
}

// Alt+F4 and a double click on the system menu box both arrive here by way of SC_CLOSE, so
// closeEnabled governs them together.
void CloseCommand(HWND window) {
    Window* w = Find(window);
    if (w && w->closeEnabled) SendMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETCURSOR:
        return SetCursorDefault(window, wParam, lParam);
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system and masked off: 0xF063
        // still counts as SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE) CloseCommand(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4)
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    // Bit 29 of lParam is set while Alt is held; without it the character is dropped.
    case WM_SYSCHAR:
        // Alt with a letter: the top-level window's menu, as on Windows.
        if (lParam & (1L << 29))
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)(BYTE)wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // An unhandled wheel message climbs parent by parent until a procedure deals with it or a
        // top-level window is reached.
        if (IsChild(*w)) return Send(w->parent, message, wParam, lParam);
        return 0;
    case WM_ERASEBKGND:
        return EraseDefault(window, (HDC)wParam);
    case WM_PAINT: {
        // Nothing is drawn, but the BeginPaint and EndPaint pair validates the update region;
        // without it WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT:
        PaintNonClient(window, w->frameActive);
        return 0;
    case WM_NCACTIVATE:
        // Stored even for a hidden window, so that a later WM_NCPAINT draws the caption in the
        // right state.
        w->frameActive = wParam != 0;
        if (IsWindowVisible(window)) PaintNonClient(window, wParam != 0);
        return TRUE;
    case WM_NCHITTEST:
        return NonClientHitTest(window, MAKEPOINT(lParam));
    case WM_NCLBUTTONDOWN:
        // Runs its own input loop and returns only once the drag has ended. The point is in screen
        // coordinates, and the top-level window is what moves.
        if (wParam == HTCAPTION) DragByCaption(TopLevelOf(window), MAKEPOINT(lParam));
        return 0;
    case kNcLButtonDblClk:
        if (wParam == HTSYSMENU) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT:
        return DefaultSetText(window, (LPCSTR)lParam);
    case WM_GETTEXT:
        return DefaultGetText(window, wParam, (LPSTR)lParam);
    case WM_GETTEXTLENGTH:
        return DefaultTextLength(window);
    case WM_ACTIVATE:
        // The high word of wParam carries the minimized flag, so only the low word is tested.
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(window);
        return 0;
    case WM_CTLCOLOR: {
        HDC dc = (HDC)wParam;
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        // A stock brush, so the control that receives it has nothing to delete; it matches the
        // white text background set above.
        return GetStockObject(WHITE_BRUSH);
    }
    default:
        return 0;
    }
}

// The LISTBOX class, single selection: a column of texts, one of them
// selected; arrows, Home, End and the page keys move the selection, a
// double click reports LBN_DBLCLK. The list scrolls to keep the selection
// in sight.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/gdi.h"
#include "platform/user/look.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// Keeps a list's texts, selection and scroll position, and draws them as rows of equal height.
// Keys, clicks and LB_SETCURSEL all go through Select, which clamps the index, scrolls it into
// sight, repaints and, for user actions, tells the parent. Here selected is -1 or a valid index,
// and top is the item drawn at the upper edge; LB_RESETCONTENT must reset both along with the
// items.
struct ListState : ControlText {
    std::vector<std::string> items;
    int selected = -1;
    int top = 0;  // first item shown
    bool focused = false;
};

ListState* StateOf(HWND list) { return (ListState*)WindowClassData(list); }

// Measured anew from the current font, so a font change needs no cached height to be refreshed.
// The fallback of 13 also keeps the divisions by this height from dividing by zero.
int ItemHeight(HWND list, const ListState* s) {
    HDC dc = GetDC(list);
    SelectObject(dc, ControlFont(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// Counts whole rows only: 60 pixels at height 13 give 4. At least 1 is returned, so that the
// scrolling sums in Select hold for a very low list.
int RowsShown(HWND list, const ListState* s) {
    RECT r;
    GetClientRect(list, &r);
    return std::max(1, r.bottom / ItemHeight(list, s));
}

void PaintList(HWND list, HDC dc) {
    ListState* s = StateOf(list);
    if (!s) return;
    RECT r = FillControlBackground(list, dc, CTLCOLOR_LISTBOX);
    SelectObject(dc, ControlFont(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int height = tm.tmHeight > 0 ? tm.tmHeight : 13;
    for (int i = s->top; i < (int)s->items.size(); ++i) {
        int y = (i - s->top) * height;
        // A row that starts inside the client area is still drawn, so the last one may be cut off
        // although RowsShown does not count it.
        if (y >= r.bottom) break;
        RECT row{0, (int16_t)y, r.right, (int16_t)(y + height)};
        bool selected = i == s->selected;
        if (selected) FillSolid(dc, row, ColourSelection);
        SetTextColor(dc, selected ? ColourHighlight : ColourWindowText);
        SetBkMode(dc, TRANSPARENT);
        RECT text = row;
        text.left += 2;
        DrawText(dc, s->items[i].c_str(), (int16_t)s->items[i].size(), &text,
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        if (selected && s->focused) DrawFocusRect(dc, &row);
    }
}

// Only lists with LBS_NOTIFY report; the code travels in the high word of lParam beside the list's
// handle.
void Notify(HWND list, WORD code) {
    if (!(GetWindowLong(list, GWL_STYLE) & LBS_NOTIFY)) return;
    HWND parent = GetParent(list);
    if (parent) SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(list), MAKELPARAM(list, code));
}

void Select(HWND list, ListState* s, int index, bool notify) {
    int count = (int)s->items.size();
    // The count is tested first because std::clamp needs its lower bound no greater than its upper
    // one. Indexes past the end become the last item, negative ones become -1, no selection.
    index = count == 0 ? -1 : std::clamp(index, -1, count - 1);
    bool changed = index != s->selected;
    s->selected = index;
    if (index >= 0) {
        int rows = RowsShown(list, s);
        if (index < s->top) s->top = index;
        // Scrolls just far enough to make the item the last whole row: index 6 with 4 rows shown
        // gives top 3, showing 3 to 6.
        if (index >= s->top + rows) s->top = index - rows + 1;
    }
    RepaintNow(list, PaintList);
    // Sent last, once state and picture agree, since the parent may query or change the list while
    // handling it. Choosing the same item again sends nothing.
    if (changed && notify) Notify(list, LBN_SELCHANGE);
}

// Works with no selection too: from -1, Up and Down both land on item 0. Targets past the end are
// left to Select to clamp.
bool OnKey(HWND list, ListState* s, WPARAM vk) {
    int rows = RowsShown(list, s);
    int at = s->selected;
    switch (vk) {
    case VK_UP:
        Select(list, s, std::max(0, at - 1), true);
        return true;
    case VK_DOWN:
        Select(list, s, at + 1, true);
        return true;
    case VK_PRIOR:
        Select(list, s, std::max(0, at - rows + 1), true);
        return true;
    case VK_NEXT:
        // A page keeps one row of overlap: from item 2 with 4 rows shown it goes to item 5.
        Select(list, s, std::max(0, at) + rows - 1, true);
        return true;
    case VK_HOME:
        Select(list, s, 0, true);
        return true;
    case VK_END:
        Select(list, s, (int)s->items.size() - 1, true);
        return true;
    default:
        return false;
    }
}

}  // namespace

LRESULT ListBoxWindowProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    ListState* s = ControlStateFor<ListState>(list, message, lParam);
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(list, s);
        return DefWindowProc(list, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Makes IsDialogMessage leave arrows and characters to the list, while Tab, Enter and Esc
        // still serve the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintOnRequest(list, PaintList);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_ENABLE:
        return ControlTextMessage(list, *s, PaintList, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        RepaintNow(list, PaintList);
        return 0;
    case WM_KEYDOWN:
        if (OnKey(list, s, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(list);
        // Changing the focus sends messages whose handlers may destroy the list, so the state is
        // fetched again before use.
        if (!(s = StateOf(list))) return 0;
        int index = s->top + (int16_t)HIWORD(lParam) / ItemHeight(list, s);
        if (index >= (int)s->items.size()) return 0;
        Select(list, s, index, true);
        if (message == WM_LBUTTONDBLCLK) Notify(list, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Three rows a notch: a wParam of 120 gives -3, which scrolls up. The selection stays
        // where it is and may leave the view.
        int steps = -(int16_t)wParam / WHEEL_DELTA * 3;
        int last = std::max(0, (int)s->items.size() - RowsShown(list, s));
        s->top = std::clamp(s->top + steps, 0, last);
        RepaintNow(list, PaintList);
        return 0;
    }
    case LB_ADDSTRING:
        s->items.push_back(lParam ? (const char*)lParam : "");
        RepaintNow(list, PaintList);
        return (LRESULT)s->items.size() - 1;
    case LB_RESETCONTENT:
        s->items.clear();
        s->selected = -1;
        s->top = 0;
        RepaintNow(list, PaintList);
        return 0;
    case LB_GETCOUNT:
        return (LRESULT)s->items.size();
    case LB_SETCURSEL:
        // An index of -1 passes this test and clears the selection. The parent is not notified of
        // a change made by message.
        if ((int16_t)wParam >= (int)s->items.size()) return LB_ERR;
        Select(list, s, (int16_t)wParam, false);
        return s->selected;
    case LB_GETCURSEL:
        return s->selected >= 0 ? s->selected : LB_ERR;
    case LB_GETTEXTLEN:
        return wParam < s->items.size() ? (LRESULT)s->items[wParam].size() : LB_ERR;
    case LB_GETTEXT:
        if (wParam >= s->items.size() || !lParam) return LB_ERR;
        // The caller's buffer must hold the text and its terminator; LB_GETTEXTLEN gives the
        // length without the terminator.
        std::copy(s->items[wParam].begin(), s->items[wParam].end(), (char*)lParam);
        ((char*)lParam)[s->items[wParam].size()] = 0;
        return (LRESULT)s->items[wParam].size();
    default:
        break;
    }
    return DefWindowProc(list, message, wParam, lParam);
}

}  // namespace platform

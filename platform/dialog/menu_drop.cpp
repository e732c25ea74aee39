// The drop-down of a menu bar: the items of one column below its title.
// While it is open it holds the mouse and the keyboard: the pointer picks an
// item, a press outside closes it (or opens another title), the arrows,
// Enter, Esc and the items' mnemonics work as in Windows menus.
#include <algorithm>

#include "platform/dialog/control_paint.h"
#include "platform/dialog/control_state.h"
#include "platform/dialog/control_text.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/menu.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/text/ansi_case.h"
#include "platform/user/look.h"
#include "platform/user/screen_resolution.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

// At 96 dots per inch.
constexpr int ItemPaddingAt96 = 16;
constexpr int SeparatorHeightAt96 = 8;
// Scaled on each call, so that the value follows what ScaleForDpi currently gives.
int ItemPadding() { return ScaleForDpi(ItemPaddingAt96); }
int SeparatorHeight() { return ScaleForDpi(SeparatorHeightAt96); }

// A column of -1 means closed, and ItemsOf then gives null, which turns key, character and mouse
// handling into no-ops. The selection is -1 while no item is highlighted. The focusBefore handle
// is the window that gets the focus back, recorded once per opening and not on a switch of
// columns.
struct DropState : ControlText {
    HWND bar = 0;
    int column = -1;
    int selected = -1;
    HWND focusBefore = 0;
    bool closing = false;
};

DropState* StateOf(HWND drop) { return (DropState*)WindowClassData(drop); }

// Both conditions count: an item with text but command 0 is drawn and can be selected like any
// other.
bool IsSeparator(const MenuItem& item) { return item.command == 0 && item.text.empty(); }

// At 96 dots per inch a bar 22 pixels high gives rows of 20.
int ItemHeight() { return MenuBarHeight() - 2; }

// Looks the items up through the bar each time, so the drop-down holds no pointer that could
// outlive them.
const std::vector<MenuItem>* ItemsOf(const DropState* s) {
    const MenuColumn* column = MenuColumnOf(s->bar, s->column);
    return column ? &column->items : nullptr;
}

// The item's row, client coordinates.
RECT ItemRect(HWND drop, const std::vector<MenuItem>& items, int index) {
    RECT client;
    GetClientRect(drop, &client);
    int y = 0;
    for (int i = 0; i < index; ++i) y += IsSeparator(items[i]) ? SeparatorHeight() : ItemHeight();
    int h = IsSeparator(items[index]) ? SeparatorHeight() : ItemHeight();
    return RECT{0, (int16_t)y, client.right, (int16_t)(y + h)};
}

int ItemAt(HWND drop, const std::vector<MenuItem>& items, POINT client) {
    RECT whole;
    GetClientRect(drop, &whole);
    // With the mouse captured, points outside the window arrive here too, with negative or large
    // coordinates.
    if (client.x < 0 || client.x >= whole.right) return -1;
    for (int i = 0; i < (int)items.size(); ++i) {
        RECT r = ItemRect(drop, items, i);
        // A separator counts as no item, so the pointer cannot select or choose it.
        if (client.y >= r.top && client.y < r.bottom) return IsSeparator(items[i]) ? -1 : i;
    }
    return -1;
}

void PaintDrop(HWND drop, HDC dc) {
    DropState* s = StateOf(drop);
    const std::vector<MenuItem>* items = s ? ItemsOf(s) : nullptr;
    RECT client;
    GetClientRect(drop, &client);
    FillSolid(dc, client, ColourWindow);
    if (!items) return;
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < (int)items->size(); ++i) {
        const MenuItem& item = (*items)[i];
        RECT r = ItemRect(drop, *items, i);
        if (IsSeparator(item)) {
            int mid = (r.top + r.bottom) / 2;
            FillSolid(dc, r.left, mid, r.right, mid + 1, ColourFrame);
            continue;
        }
        bool selected = i == s->selected;
        if (selected) FillSolid(dc, r, ColourSelection);
        SetTextColor(dc, item.grayed ? ColourGrayText
                         : selected  ? ColourHighlight
                                     : ColourWindowText);
        RECT text = r;
        text.left += ItemPadding();
        text.right -= ItemPadding() / 2;
        // Without a tab, find gives npos and substr returns the whole text as the label.
        size_t tab = item.text.find('\t');
        std::string label = item.text.substr(0, tab);
        DrawText(dc, label.c_str(), (int16_t)label.size(), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (tab != std::string::npos) {
            std::string key = item.text.substr(tab + 1);
            // The key name is drawn in the same rectangle, aligned right; DT_NOPREFIX keeps an
            // ampersand in it literal.
            DrawText(dc, key.c_str(), (int16_t)key.size(), &text,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

// Gives the outer window size for MoveWindow. Text is measured with the tab as a space and four
// more spaces, which keeps label and key name apart.
POINT DropSize(const std::vector<MenuItem>& items) {
    HDC dc = GetDC(0);
    SelectObject(dc, DialogFont());
    int width = 0, height = 0;
    for (const MenuItem& item : items) {
        if (IsSeparator(item)) {
            height += SeparatorHeight();
            continue;
        }
        std::string text = item.text;
        std::replace(text.begin(), text.end(), '\t', ' ');
        width = std::max<int>(width, SingleLineExtent(dc, text + "    ", true).x);
        height += ItemHeight();
    }
    ReleaseDC(0, dc);
    // Padding is one full unit on the left and half on the right, as PaintDrop insets the text,
    // plus 2 for the border. At 96 dots per inch a text width of 100 gives 100 + 24 + 2 = 126.
    return POINT{(int16_t)(width + ItemPadding() * 3 / 2 + 2), (int16_t)(height + 2)};
}

void Select(HWND drop, DropState* s, int index) {
    if (s->selected == index) return;
    s->selected = index;
    RepaintNow(drop, PaintDrop);
}

// Giving up capture and focus sends messages that can lead back here through WM_KILLFOCUS. The
// handles are therefore copied and the fields cleared first, and a nested call returns at once.
void Close(HWND drop, DropState* s) {
    if (s->column < 0 || s->closing) return;
    s->closing = true;
    HWND bar = s->bar;
    HWND back = s->focusBefore;
    s->column = -1;
    s->selected = -1;
    s->focusBefore = 0;
    if (GetCapture() == drop) ReleaseCapture();
    // The focus goes back before the drop-down hides, so that hiding takes none away.
    if (GetFocus() == drop) SetFocus(back && IsWindow(back) ? back : GetParent(drop));
    ShowWindow(drop, SW_HIDE);
    SetOpenColumn(bar, -1);
    // The messages sent above may have destroyed the window, so the state is looked up again
    // before it is written.
    if ((s = StateOf(drop))) s->closing = false;
}

// Invalid indexes, grayed items and separators do nothing and leave the menu open.
void Choose(HWND drop, DropState* s, int index) {
    const std::vector<MenuItem>* items = ItemsOf(s);
    if (!items || index < 0 || index >= (int)items->size()) return;
    // A copy, because closing runs other windows' handlers, and the item must stay readable until
    // its command is posted.
    const MenuItem item = (*items)[index];
    if (item.grayed || IsSeparator(item)) return;
    HWND parent = GetParent(drop);
    Close(drop, s);
    // After the menu has gone, as a command from the menu (lParam 0).
    if (parent) PostMessage(parent, WM_COMMAND, item.command, 0);
}

// The next item from `from` in the direction of `step` (from -1: the first
// or the last), passing over separators; -1 when there is none.
int NextItem(const std::vector<MenuItem>& items, int from, int step) {
    int n = (int)items.size();
    int i = from;
    for (int k = 0; k < n; ++k) {
        // Adding n before the remainder keeps it from going negative: with 5 items, one step back
        // from 0 gives (0 - 1 + 5) % 5 = 4. At most n steps are taken, so a list of separators
        // ends with -1. Grayed items are not passed over.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!IsSeparator(items[i])) return i;
    }
    return -1;
}

void SwitchColumn(HWND drop, DropState* s, int step) {
    int count = MenuColumnCount(s->bar);
    if (count == 0) return;
    // Wraps round at both ends: with 3 columns, Left from column 0 gives (0 - 1 + 3) % 3 = 2.
    ShowDropDown(drop, s->bar, (s->column + step + count) % count, true);
}

// Returns false for keys it does not use, and for any key while the menu is closed, so that they
// reach DefWindowProc.
bool OnKey(HWND drop, DropState* s, WPARAM vk) {
    const std::vector<MenuItem>* items = ItemsOf(s);
    if (!items) return false;
    switch (vk) {
    case VK_UP:
        Select(drop, s, NextItem(*items, s->selected, -1));
        return true;
    case VK_DOWN:
        Select(drop, s, NextItem(*items, s->selected, 1));
        return true;
    case VK_LEFT:
        SwitchColumn(drop, s, -1);
        return true;
    case VK_RIGHT:
        SwitchColumn(drop, s, 1);
        return true;
    case VK_RETURN:
        Choose(drop, s, s->selected);
        return true;
    case VK_ESCAPE:
    // Alt and F10 arrive as WM_SYSKEYDOWN, which the window procedure sends here along with
    // WM_KEYDOWN.
    case VK_MENU:
    case VK_F10:
        Close(drop, s);
        return true;
    default:
        return false;
    }
}

void OnChar(HWND drop, DropState* s, char c) {
    const std::vector<MenuItem>* items = ItemsOf(s);
    if (!items) return;
    for (int i = 0; i < (int)items->size(); ++i) {
        char m = MnemonicOf((*items)[i].text);
        if (m && AnsiUpperChar((uint8_t)m) == AnsiUpperChar((uint8_t)c)) {
            // Choose refuses a grayed item, so its mnemonic only moves the highlight to it. The
            // first match decides.
            Select(drop, s, i);
            Choose(drop, s, i);
            return;
        }
    }
}

// The capture brings in events from the whole screen, so each point is tested both against the
// items and, in screen coordinates, against the bar's titles.
void OnMouse(HWND drop, DropState* s, UINT message, LPARAM lParam) {
    const std::vector<MenuItem>* items = ItemsOf(s);
    if (!items) return;
    POINT client = MAKEPOINT(lParam);
    int item = ItemAt(drop, *items, client);
    POINT screen = client;
    ClientToScreen(drop, &screen);
    int title = MenuTitleAt(s->bar, screen);
    switch (message) {
    case WM_MOUSEMOVE:
        // Over a title the highlight stays; over neither an item nor a title it is cleared.
        if (item >= 0 || title < 0) Select(drop, s, item);
        if (title >= 0 && title != s->column) ShowDropDown(drop, s->bar, title, false);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The capture keeps this press from the bar, so closing by a second click on the open
        // title has to happen here.
        if (title == s->column) {
            Close(drop, s);
        } else if (title >= 0) {
            ShowDropDown(drop, s->bar, title, false);
        } else {
            RECT whole;
            GetClientRect(drop, &whole);
            bool inside =
                client.x >= 0 && client.y >= 0 && client.x < whole.right && client.y < whole.bottom;
            // A press inside waits for the button to come up, which makes the choice.
            if (!inside) Close(drop, s);
        }
        return;
    case WM_LBUTTONUP:
        // A release elsewhere is ignored, so the click that opened the menu leaves it open, while
        // dragging from the title to an item and letting go chooses it.
        if (item >= 0) Choose(drop, s, item);
        return;
    default:
        return;
    }
}

}  // namespace

void ShowDropDown(HWND drop, HWND bar, int column, bool byKey) {
    DropState* s = StateOf(drop);
    if (!s) return;
    if (column < 0) {
        Close(drop, s);
        return;
    }
    const MenuColumn* items = MenuColumnOf(bar, column);
    if (!items) return;
    // Only a real opening records the focus. On a switch of columns the drop-down itself holds it,
    // and the earlier window must not be forgotten.
    if (s->column < 0) {
        HWND focus = GetFocus();
        s->focusBefore = focus != drop ? focus : 0;
    }
    s->bar = bar;
    s->column = column;
    // Opened by key, the first item that is not a separator is highlighted for Enter; opened by
    // mouse, none is until the pointer reaches one.
    s->selected = byKey ? NextItem(items->items, -1, 1) : -1;
    RECT title = MenuTitleRect(bar, column);
    // A title's bottom is one less than the bar's height, so adding 1 puts the drop-down directly
    // below the frame line.
    POINT at{title.left, (int16_t)(title.bottom + 1)};
    ClientToScreen(bar, &at);
    HWND parent = GetParent(drop);
    ScreenToClient(parent, &at);
    POINT size = DropSize(items->items);
    RECT parentClient;
    GetClientRect(parent, &parentClient);
    // Shifts the menu left to fit the parent: at x 220, 126 wide in a parent of 300, it moves to
    // 174. A menu wider than the parent starts at 0.
    at.x = (int16_t)std::max(0, std::min<int>(at.x, parentClient.right - size.x));
    MoveWindow(drop, at.x, at.y, size.x, size.y, FALSE);
    SetOpenColumn(bar, column);
    ShowWindow(drop, SW_SHOW);
    RepaintNow(drop, PaintDrop);
    // Focus and capture are taken last, when the window is visible and its state describes the new
    // column.
    SetFocus(drop);
    SetCapture(drop);
}

LRESULT MenuDropWindowProc(HWND drop, UINT message, WPARAM wParam, LPARAM lParam) {
    DropState* s = ControlStateFor<DropState>(drop, message, lParam);
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(drop, s);
        return DefWindowProc(drop, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Without DLGC_WANTMESSAGE IsDialogMessage would act on Enter and Esc itself, and Esc
        // would send the dialog IDCANCEL instead of closing the menu.
        return DLGC_WANTMESSAGE | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintOnRequest(drop, PaintDrop);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(drop, s, wParam)) return 0;
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        OnChar(drop, s, (char)wParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        OnMouse(drop, s, message, lParam);
        return 0;
    // Losing the focus ends the menu, since its keys would no longer arrive. Close returns early
    // if it was what moved the focus.
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        Close(drop, s);
        return 0;
    default:
        break;
    }
    return DefWindowProc(drop, message, wParam, lParam);
}

}  // namespace platform

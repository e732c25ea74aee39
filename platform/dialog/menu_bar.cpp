// The menu bar: a white row of titles along the top of its parent. A click
// on a title, Alt with its mnemonic or F10 opens its drop-down; the open
// title is shown selected.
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

// Draws a row of menu titles and works out which one a click or mnemonic means; the drop-down
// itself is a separate sibling window. Toggle asks ShowDropDown to open or close a column, and the
// drop-down answers through SetOpenColumn, the one place where the bar's open column changes.
// Title rectangles are measured lazily: when their number differs from the number of columns, the
// next user calls Measure first. CreateMenuBar fills in the columns and the drop-down's handle
// after both windows exist.
const char* const MenuBarClassName = "QuorinMenuBar";
const char* const MenuDropClassName = "QuorinMenuDrop";

namespace {

constexpr int TitlePadding = 7;  // at 96 dots per inch

// The open column is -1 when the menu is closed. An empty titles list marks the measurements as
// out of date.
struct BarState : ControlText {
    std::vector<MenuColumn> columns;
    std::vector<RECT> titles;  // client coordinates, measured on first need
    int open = -1;
    HWND drop = 0;
};

// Handles come in from outside through the public functions, so a null or destroyed window gives a
// null state instead of a lookup.
BarState* StateOf(HWND bar) {
    if (!bar || !IsWindow(bar)) return nullptr;
    return (BarState*)WindowClassData(bar);
}

// Lays the titles side by side from x 0, each as wide as its text plus padding on both sides: at
// 96 dots per inch a 30 pixel title takes 44. The bottom pixel row is left out for the frame line.
void Measure(HWND bar, BarState* s) {
    s->titles.clear();
    HDC dc = GetDC(bar);
    SelectObject(dc, DialogFont());
    RECT client;
    GetClientRect(bar, &client);
    int x = 0;
    for (const MenuColumn& column : s->columns) {
        POINT size = SingleLineExtent(dc, column.title, true);
        int width = size.x + 2 * ScaleForDpi(TitlePadding);
        s->titles.push_back(
            RECT{(int16_t)x, 0, (int16_t)(x + width), (int16_t)(client.bottom - 1)});
        x += width;
    }
    ReleaseDC(bar, dc);
}

void PaintBar(HWND bar, HDC dc) {
    BarState* s = StateOf(bar);
    if (!s) return;
    RECT client;
    GetClientRect(bar, &client);
    FillSolid(dc, client.left, client.top, client.right, client.bottom - 1, ColourWindow);
    FillSolid(dc, client.left, client.bottom - 1, client.right, client.bottom, ColourFrame);
    // Needed before the loop, which indexes titles by column.
    if (s->titles.size() != s->columns.size()) Measure(bar, s);
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < s->columns.size(); ++i) {
        RECT r = s->titles[i];
        bool open = (int)i == s->open;
        if (open) FillSolid(dc, r, ColourSelection);
        SetTextColor(dc, open ? ColourHighlight : ColourWindowText);
        DrawText(dc, s->columns[i].title.c_str(), (int16_t)s->columns[i].title.size(), &r,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// Asking for the column already open closes it; another column replaces it directly.
void Toggle(HWND bar, BarState* s, int column, bool byKey) {
    if (!s->drop) return;
    ShowDropDown(s->drop, bar, s->open == column ? -1 : column, byKey);
}

}  // namespace

void EnsureMenuClasses() {
    for (auto [name, proc] : {std::pair{MenuBarClassName, &MenuBarWindowProc},
                              std::pair{MenuDropClassName, &MenuDropWindowProc}}) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        RegisterSystemClass(&wc);  // fails harmlessly when it is there already
    }
}

// Text height plus a scaled margin: at 96 dots per inch a 16 pixel font gives 22. The drop-down
// derives its row height from this too.
int MenuBarHeight() {
    HDC dc = GetDC(0);
    SelectObject(dc, DialogFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(0, dc);
    return (tm.tmHeight > 0 ? tm.tmHeight : 13) + ScaleForDpi(6);
}

HWND CreateMenuBar(HWND parent, uint16_t id, const std::vector<MenuColumn>& columns) {
    EnsureMenuClasses();
    RECT client;
    GetClientRect(parent, &client);
    HINSTANCE instance = (HINSTANCE)GetWindowWord(parent, GWW_HINSTANCE);
    // Starts hidden at a token size; ShowDropDown places and sizes it on each opening.
    HWND drop = CreateWindowEx(0, MenuDropClassName, "", WS_CHILD | WS_BORDER, 0, 0, 1, 1, parent,
                               0, instance, nullptr);
    HWND bar = CreateWindowEx(0, MenuBarClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                              0, client.right, (int16_t)MenuBarHeight(), parent, (HMENU)id,
                              instance, nullptr);
    BarState* s = StateOf(bar);
    // A null bar also yields a null state, so this covers failure of either window. Whichever one
    // was made is destroyed, leaving the parent without half a menu.
    if (!drop || !s) {
        if (drop) DestroyWindow(drop);
        if (bar) DestroyWindow(bar);
        return 0;
    }
    s->columns = columns;
    s->drop = drop;
    return bar;
}

bool OpenMenuByKey(HWND bar, char mnemonic) {
    BarState* s = StateOf(bar);
    if (!s || s->columns.empty()) return false;
    int column = mnemonic ? -1 : 0;
    for (size_t i = 0; mnemonic && i < s->columns.size(); ++i) {
        char m = MnemonicOf(s->columns[i].title);
        // There is no break, so of several titles with the same mnemonic the last one is taken.
        if (m && AnsiUpperChar((uint8_t)m) == AnsiUpperChar((uint8_t)mnemonic)) column = (int)i;
    }
    if (column < 0) return false;
    // Toggle would close a column that is open already, so that case is skipped and still counts
    // as success.
    if (s->open != column) Toggle(bar, s, column, true);
    return true;
}

int OpenMenuColumn(HWND bar) {
    BarState* s = StateOf(bar);
    return s ? s->open : -1;
}

int MenuTitleAt(HWND bar, POINT screen) {
    BarState* s = StateOf(bar);
    if (!s) return -1;
    if (s->titles.size() != s->columns.size()) Measure(bar, s);
    ScreenToClient(bar, &screen);
    for (size_t i = 0; i < s->titles.size(); ++i) {
        const RECT& r = s->titles[i];
        // The bottom edge is inclusive so that the frame line under a title belongs to it as well.
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y <= r.bottom)
            return (int)i;
    }
    return -1;
}

// The pointer leads into the bar's own columns: it must not be kept beyond the bar's life or a
// change to them.
const MenuColumn* MenuColumnOf(HWND bar, int column) {
    BarState* s = StateOf(bar);
    if (!s || column < 0 || column >= (int)s->columns.size()) return nullptr;
    return &s->columns[column];
}

RECT MenuTitleRect(HWND bar, int column) {
    BarState* s = StateOf(bar);
    if (!s) return RECT{};
    if (s->titles.size() != s->columns.size()) Measure(bar, s);
    if (column < 0 || column >= (int)s->titles.size()) return RECT{};
    return s->titles[column];
}

int MenuColumnCount(HWND bar) {
    BarState* s = StateOf(bar);
    return s ? (int)s->columns.size() : 0;
}

// Records and paints only; the drop-down calls it when it opens and closes. The early return
// spares a repaint when nothing changed.
void SetOpenColumn(HWND bar, int column) {
    BarState* s = StateOf(bar);
    if (!s || s->open == column) return;
    s->open = column;
    RepaintNow(bar, PaintBar);
}

LRESULT MenuBarWindowProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    BarState* s = ControlStateFor<BarState>(bar, message, lParam);
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(bar, s);
        return DefWindowProc(bar, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintOnRequest(bar, PaintBar);
        return 0;
    case WM_SIZE:
        // Only discards the rectangles; the next paint or hit test measures against the new size.
        s->titles.clear();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // MenuTitleAt takes screen coordinates because the drop-down also calls it, from its own
        // client area.
        POINT at = MAKEPOINT(lParam);
        ClientToScreen(bar, &at);
        int column = MenuTitleAt(bar, at);
        if (column >= 0) Toggle(bar, s, column, false);
        return 0;
    }
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

}  // namespace platform

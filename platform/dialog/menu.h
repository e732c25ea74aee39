// A menu bar of drop-down menus, built as two controls: the bar (a row of
// titles) and the drop-down it opens. Commands reach the bar's parent as
// WM_COMMAND with the item's id.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct MenuItem {
    std::string text;      // '&' marks the mnemonic; a tab sets off a key name
    uint16_t command = 0;  // 0 with an empty text: a separator
    bool grayed = false;
};

struct MenuColumn {
    std::string title;
    std::vector<MenuItem> items;
};

extern const char* const MenuBarClassName;
extern const char* const MenuDropClassName;
void EnsureMenuClasses();

// Makes the bar along the top of `parent`'s client area and its drop-down
// (hidden, first among the parent's children so that it lies above them;
// the other children need WS_CLIPSIBLINGS). Gives the bar.
HWND CreateMenuBar(HWND parent, uint16_t id, const std::vector<MenuColumn>& columns);
// The bar's height in the dialog font.
int MenuBarHeight();
// Opens the column whose title has the mnemonic (the first column for 0), as
// Alt+letter or F10 do; false when no title has it.
bool OpenMenuByKey(HWND bar, char mnemonic);
// The column shown open now, -1 for none.
int OpenMenuColumn(HWND bar);

// ---- between the bar and its drop-down ----
LRESULT MenuBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MenuDropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The drop-down shows `column` of `bar` below its title; -1 closes it.
void ShowDropDown(HWND drop, HWND bar, int column, bool byKey);
// The bar's column under a screen point, -1 for none.
int MenuTitleAt(HWND bar, POINT screen);
const MenuColumn* MenuColumnOf(HWND bar, int column);
RECT MenuTitleRect(HWND bar, int column);  // bar client coordinates
int MenuColumnCount(HWND bar);
void SetOpenColumn(HWND bar, int column);

}  // namespace platform

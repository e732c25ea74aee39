// What the dialog manager's files share: the parsed template, the state a
// dialog window carries, and the steps of building and running a dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user.h"

namespace platform {

extern const char* const DialogClassName;  // "#32770"
extern const char* const ButtonClassName;
extern const char* const EditClassName;
extern const char* const StaticClassName;
extern const char* const ScrollBarClassName;
extern const char* const ListBoxClassName;

// Registers the dialog class and the control classes once per run.
void EnsureDialogClasses();
LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A button click as the mouse or the space bar makes it (a mnemonic uses it).
#define BM_CLICK_INTERNAL (WM_USER + 0x60)
// What SetScrollRange, GetScrollRange, SetScrollPos and GetScrollPos ask of
// a scroll bar control (wParam: redraw; lParam: the position or range).
#define SBM_SETRANGE_INTERNAL (WM_USER + 0x61)
#define SBM_GETRANGE_INTERNAL (WM_USER + 0x62)
#define SBM_SETPOS_INTERNAL (WM_USER + 0x63)
#define SBM_GETPOS_INTERNAL (WM_USER + 0x64)

struct DialogItemTemplate {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    DWORD style = 0;
    std::string className;
    std::string text;
};

struct DialogTemplate {
    DWORD style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;
    std::string className;
    std::string caption;
    bool hasFont = false;
    int16_t pointSize = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// Reads the Windows 3.1 RT_DIALOG layout; false when the bytes run out.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out);

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;
    int16_t baseX = 6;
    int16_t baseY = 13;
    bool ended = false;
    int16_t result = 0;
    uint16_t defaultId = 0;  // 0: none
    HWND focusControl = 0;   // the control that had the focus last
    HWND heavyFramed = 0;    // the push button drawn as default now
    bool modal = false;
    bool initialised = false;
};
// Null for a window that is not a dialog.
DialogState* DialogStateOf(HWND window);
void ForgetDialogState(HWND window);
void ForgetAllDialogStates();
// MessageBeep forgets the beep it last started.
void ResetBeepState();

// Building a dialog: the frame window (hidden), its controls in tab order,
// then WM_INITDIALOG and the first focus. `clientRect` is in screen pixels.
HWND CreateDialogWindow(HINSTANCE instance, DWORD style, DWORD exStyle, LPCSTR caption,
                        const RECT& clientRect, HWND owner, DLGPROC proc, HFONT font);
HWND AddDialogControl(HWND dialog, LPCSTR className, LPCSTR text, DWORD style, uint16_t id,
                      const RECT& rect);
// Sends WM_INITDIALOG, sets the first focus when asked, shows a WS_VISIBLE dialog.
void StartDialog(HWND dialog, LPARAM initParam, bool showNow);
// The whole road from a template to a started dialog; 0 when it fails.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& tpl, HWND owner,
                              DLGPROC proc, LPARAM initParam);

// Runs the modal loop until EndDialog; the windows in `disable` are disabled
// during it and enabled again before the dialog is destroyed.
int16_t RunModalDialog(HWND dialog, const std::vector<HWND>& disable);

// Focus handling shared by the keyboard rules and DefDlgProc.
bool IsDialogDescendant(HWND dialog, HWND window);
HWND DialogChildOf(HWND dialog, HWND window);  // the direct child holding `window`
void SetDialogFocus(HWND dialog, HWND control, bool selectAll);
// Keeps the heavy frame on the focused push button, else on the default one.
void UpdateDefaultButton(HWND dialog);
HWND FirstTabStop(HWND dialog);
// Visible and enabled: a control that the focus or a mnemonic may reach.
bool CanTakeFocus(HWND control);

// Dialogs that run without a modal loop of their own (the help window): the
// modal loops offer them their keyboard messages too.
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);
const std::vector<HWND>& ModelessDialogs();

// The character after the single '&' of a text, 0 when it has none.
char MnemonicOf(const std::string& text);

}  // namespace platform

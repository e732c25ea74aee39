// USER: windows, classes, messages, timers, input, hooks, dialogs and
// message boxes, with the numbers and argument orders of Windows 3.1.
#pragma once

#include "platform/types.h"

// ---- messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
// Activation asks the old window with wParam FALSE, and an answer of 0 refuses the change. A
// window procedure that handles this message must therefore return nonzero to let go.
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
// The three buttons follow one pattern of down, up, double click: left from 0x0201, right from
// 0x0204, middle from 0x0207. The range WM_MOUSEMOVE to WM_MBUTTONDBLCLK thus holds the plain
// mouse messages, without the wheel.
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The wheel of today's mice, which Windows 3.1 did not know: wParam is the
// turn (120 a notch, positive away from the user), lParam the pointer on
// the screen. It goes to the window under the pointer and up to its parents.
#define WM_MOUSEWHEEL 0x020A
// WPARAM is unsigned, so a notch towards the user arrives as 0xFF88 and reads as -120 only after a
// cast to int16_t.
#define WHEEL_DELTA 120
// Messages from here up have a meaning only for the window class that gets them. WM_USER + 0 is
// DM_GETDEFID to a dialog, BM_GETCHECK to a button, EM_GETSEL to an edit control and STM_SETICON
// to a static one, so sending one to the wrong class does something else entirely.
#define WM_USER 0x0400

// WM_ACTIVATE states
#define WA_INACTIVE 0
// Both active states are nonzero, so a plain test of the state tells gaining from losing;
// WA_CLICKACTIVE adds that a mouse click was the cause.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// key flags in wParam of mouse messages
#define MK_LBUTTON 0x0001
// These are bits and combine: a drag with the left button and Shift held gives 0x0005, so test
// with & rather than ==.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_NCHITTEST results
#define HTTRANSPARENT (-1)
// Negative, so the result has to stay in a signed type; as a UINT it would read 65535. On Windows
// it passes the hit on to a window beneath.
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3

// ---- system commands ----
#define SC_SIZE 0xF000
// Windows uses the low four bits of wParam in WM_SYSCOMMAND for itself, so mask before comparing:
// 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// ---- window styles ----
#define WS_OVERLAPPED 0x00000000L
// The WS_ styles here keep to the upper 16 bits, which leaves the lower ones to each control class
// (BS_, ES_, SS_). WS_OVERLAPPED is 0 and cannot be tested with &; a window is overlapped when
// neither WS_POPUP nor WS_CHILD is set.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
// Made of WS_BORDER and WS_DLGFRAME together. A test for a caption must compare (style &
// WS_CAPTION) with WS_CAPTION, since a window with only a border also gives a nonzero result.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Extended styles go into the exStyle argument of CreateWindowEx. Their values overlap those of
// the control styles, so in the style argument 0x1 would mean BS_DEFPUSHBUTTON to a button.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L

// class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// On Windows a class without this style gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
#define CS_DBLCLKS 0x0008
#define CS_SAVEBITS 0x0800

// window words and longs
#define GWL_WNDPROC (-4)
// Negative indexes name the fields every window has; on Windows, indexes from 0 up are byte
// offsets into the cbWndExtra bytes of the class.
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The GWW_ indexes belong to GetWindowWord, since instance handles, window handles and control ids
// take 16 bits.
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

// system metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_PENWINDOWS 41

// ---- virtual keys ----
#define VK_LBUTTON 0x01
// The mouse buttons are 1, 2 and 4, with VK_CANCEL between them, so a loop over the buttons cannot
// simply count up.
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A
#define VK_NUMPAD0 0x60
// The ten keypad digits take 0x60 to 0x69, so digit d is VK_NUMPAD0 + d and 7 is 0x67; the
// operators follow from here.
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function keys run without a gap: Fn is VK_F1 + n - 1, so F10 is 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// ---- hooks ----
#define WH_MSGFILTER (-1)
// The MSGF_ codes tell a WH_MSGFILTER hook which modal loop is asking; they are the code argument
// of CallMsgFilter.
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6

// ---- message boxes ----
#define MB_OK 0x0000
// A style joins one choice of buttons, one icon and one modality. MB_OKCANCEL | MB_ICONQUESTION |
// MB_TASKMODAL is 0x2021.
#define MB_OKCANCEL 0x0001
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
// Icons are numbers within MB_ICONMASK and not single bits: 0x30 contains the bits of both
// MB_ICONHAND and MB_ICONQUESTION. Mask first, then compare for equality.
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

#define IDOK 1
#define IDCANCEL 2

// ---- system icons ----
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
// The name is a number in the pointer itself, so it must never be read as text; IS_INTRESOURCE
// tells the two kinds apart.
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// ---- menus (the system menu of dialogs) ----
#define MF_BYCOMMAND 0x0000
// Enabled is the absence of MF_GRAYED and MF_DISABLED; being 0, it cannot be tested with &.
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002

// ---- dialogs and controls ----
#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// On Windows this stands in the high word of the DM_GETDEFID result and the id in the low word: a
// default button with id 1 gives 0x534B0001. Without it the dialog has no default button.
#define DC_HASDEFID 0x534B

// The button kinds are numbers and not bits: BS_AUTOCHECKBOX (3) has the bits of BS_DEFPUSHBUTTON
// and BS_CHECKBOX. Compare style & BS_TYPEMASK; BS_LEFTTEXT lies outside the mask and can join a
// kind.
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_LEFTTEXT 0x20L
#define BS_TYPEMASK 0x0FL

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
// In the Windows 3.1 order, WM_COMMAND has the control's id in wParam, its window in the low word
// of lParam and a notification such as this one in the high word.
#define BN_CLICKED 0

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOHSCROLL 0x0080L

// On Windows 3.1 a selection travels as one 32-bit value, the start in the low word and the end in
// the high word.
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_NOPREFIX 0x80L
#define SS_TYPEMASK 0x0FL

#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
// The same bit as DLGC_WANTMESSAGE, so an answer with either name asks for the same thing.
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// WM_CTLCOLOR control types (high word of lParam)
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---- window class ----
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int16_t cbClsExtra;
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// lParam of WM_CREATE and WM_NCCREATE points to this.
struct CREATESTRUCT {
    // The last argument of CreateWindowEx, by which a creator hands its own data to the window
    // procedure.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height stands before width and y before x, the reverse of the order in CreateWindowEx. All
    // four have the same type, so a swap compiles without complaint.
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// ---- windows and classes ----
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// For a WS_CHILD window the menu argument carries the control id instead of a menu, which
// GetDlgItem later looks for.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LONG GetWindowLong(HWND window, int16_t index);
// Returns the value that stood there before, so that a caller can restore it.
LONG SetWindowLong(HWND window, int16_t index, LONG value);
WORD GetWindowWord(HWND window, int16_t index);
HWND GetParent(HWND window);
// TRUE when `window` lies inside `parent`, through any number of parents.
BOOL IsChild(HWND parent, HWND window);
// Gives the window that had the focus. A result of 0 can mean that none had it or that the change
// failed; GetFocus afterwards tells which.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL ShowWindow(HWND window, int16_t command);
BOOL IsWindowVisible(HWND window);
BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
void GetWindowRect(HWND window, LPRECT rect);
// The rectangle is relative to the client area, so left and top are 0, while GetWindowRect gives
// screen coordinates.
void GetClientRect(HWND window, LPRECT rect);
void ClientToScreen(HWND window, LPPOINT point);
void ScreenToClient(HWND window, LPPOINT point);
HWND GetDesktopWindow();
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
HWND WindowFromPoint(POINT point);
void SetWindowText(HWND window, LPCSTR text);
// The size counts the terminator, so a buffer needs GetWindowTextLength + 1 bytes for the whole
// text.
int16_t GetWindowText(HWND window, LPSTR buffer, int16_t size);
int16_t GetWindowTextLength(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND GetWindow(HWND window, UINT relation);
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// ---- painting ----
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};
// Each BeginPaint needs its EndPaint with the same structure. It also validates the update region;
// a WM_PAINT handler that leaves the region invalid gets the message again and again.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
// A null rectangle stands for the whole client area.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
void UpdateWindow(HWND window);

// ---- the queue ----
BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
// Belongs before DispatchMessage in the loop: it turns key presses into WM_CHAR messages, without
// which edit controls get no text.
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
// Returns before the message is handled, so data behind a pointer in lParam must live on until
// then. SendMessage returns after the window procedure has run, so there a local variable will do.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);
UINT RegisterWindowMessage(LPCSTR name);

// ---- timers ----
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
// The interval is a 16-bit count of milliseconds, so 65535, about 65 seconds, is the longest. With
// a null procedure the window gets WM_TIMER with the id in wParam.
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// ---- cursor, keyboard state and metrics ----
void GetCursorPos(LPPOINT point);
void SetCursorPos(int16_t x, int16_t y);
HCURSOR SetCursor(HCURSOR cursor);
// The top bit means the key is down, which makes the result negative; the lowest bit is the toggle
// state of keys such as VK_CAPITAL.
int16_t GetKeyState(int16_t virtualKey);
int16_t GetSystemMetrics(int16_t index);

// ---- monitors ----
// As later Windows offered them for screens of several monitors: the
// monitor at a point or under a rectangle, and where it lies. A handle
// stands for a monitor as the display system had it at the call that gave it.
typedef HANDLE HMONITOR;
#define MONITOR_DEFAULTTONULL 0x0000
#define MONITOR_DEFAULTTOPRIMARY 0x0001
#define MONITOR_DEFAULTTONEAREST 0x0002
#define MONITORINFOF_PRIMARY 0x0001
struct MONITORINFO {
    DWORD cbSize;    // set by the caller to sizeof(MONITORINFO)
    RECT rcMonitor;  // screen coordinates
    RECT rcWork;     // the part for windows: no display system tells it per monitor, so all of it
    DWORD dwFlags;   // MONITORINFOF_PRIMARY
};
typedef MONITORINFO* LPMONITORINFO;
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);

// ---- hooks ----
HOOKPROC SetWindowsHook(int16_t hookType, HOOKPROC proc);
BOOL UnhookWindowsHook(int16_t hookType, HOOKPROC proc);
LRESULT DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook);
// Offers a modal loop's message to the WH_MSGFILTER chain; TRUE when a hook took it.
BOOL CallMsgFilter(LPMSG msg, int16_t code);

// ---- icons ----
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon);

// ---- dialogs ----
int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);
// The result becomes the return value of the DialogBox call that is running the dialog.
void EndDialog(HWND dialog, int16_t result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE means the message has been dealt with; the loop must then neither translate nor dispatch
// it.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetDlgItem(HWND dialog, int16_t id);
int16_t GetDlgCtrlID(HWND control);
int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t size);
void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text);
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int16_t id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
void MapDialogRect(HWND dialog, LPRECT rect);

// The text comes before the caption, the other way round from TraceSink::messageBox.
int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void MessageBeep(UINT style);

// ---- scroll bars ----
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
// From here to SB_ENDSCROLL the numbers are scroll actions, the wParam of WM_VSCROLL. They overlap
// the bar selectors above: 0 is both SB_HORZ and SB_LINEUP.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
int16_t SetScrollPos(HWND window, int16_t bar, int16_t pos, BOOL redraw);
int16_t GetScrollPos(HWND window, int16_t bar);
void SetScrollRange(HWND window, int16_t bar, int16_t minPos, int16_t maxPos, BOOL redraw);
void GetScrollRange(HWND window, int16_t bar, int16_t* minPos, int16_t* maxPos);

// ---- list boxes ----
#define LBS_NOTIFY 0x0001L
#define LB_ADDSTRING (WM_USER + 1)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
// Negative because 0 is a valid index, that of the first entry; test for it before using an
// LB_GETCURSEL result as an index.
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

// ---- carets ----
BOOL CreateCaret(HWND window, HANDLE bitmap, int16_t width, int16_t height);
void DestroyCaret();
void HideCaret(HWND window);
void ShowCaret(HWND window);
void SetCaretPos(int16_t x, int16_t y);
void GetCaretPos(LPPOINT point);
void SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// ---- help ----
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

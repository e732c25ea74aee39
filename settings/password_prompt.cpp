/*
 * Asks for the password before the show may end and answers a wrong one with a second dialog.
 * VerifyPassword runs the prompt modally; OK leads to ConfirmGetPassword, which compares scrambled
 * texts and ends the prompt with 1, or shows the wrong-password box first and then ends it with 0.
 * InvalidBoxShowing and InvalidBoxAnswered tell the two dialog procedures when to let the
 * activation go.
 */
#include "settings/password_prompt.h"

#include "resources/resource_ids.h"
#include "settings/lock_settings.h"
#include "settings/saver_settings.h"
#include "settings/scrambler.h"
#include "shell/shell_state.h"

WORD InvalidBoxShowing;
WORD InvalidBoxAnswered;
BOOL WrongPasswordTyped;
DWORD WrongPasswordTime;

WORD VerifyPassword(HWND saverWindow) {
    HINSTANCE instance = (HINSTANCE)GetWindowWord(saverWindow, GWW_HINSTANCE);
    // Read afresh, so protection switched off while the show runs takes effect at this attempt.
    RereadLockSettings();
    if (SaverSettings.pwProtected == 0) return 1;

    FARPROC procedure = MakeProcInstance((FARPROC)DLGGETPASSWORD, instance);
    if (procedure == nullptr) return 0;
    int16_t result =
        DialogBox(instance, MAKEINTRESOURCE(IDD_GETPASSWORD), saverWindow, (DLGPROC)procedure);
    FreeProcInstance(procedure);
    // Nothing but the 1 from ConfirmGetPassword opens: a cancelled prompt gives 0, a dialog that
    // could not be made gives -1, and both keep the show going.
    return result == 1 ? 1 : 0;
}

// On the monitor that holds the pointer (the primary one where it is on
// none): the middle of a screen of several monitors is a seam between them.
static void CentreOnPointerMonitor(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    POINT pointer;
    GetCursorPos(&pointer);
    MONITORINFO monitor;
    monitor.cbSize = sizeof monitor;
    // Filled in beforehand, so that the primary screen's size is used if GetMonitorInfo fails.
    monitor.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetMonitorInfo(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcMonitor;
    // Half the dialog's width is taken off the monitor's middle: on a monitor from 0 to 1024 a
    // dialog 300 wide gets 512 - 150 = 362, on one from -1024 to 0 it gets -512 - 150 = -662.
    int16_t x = (int16_t)(area.left + (area.right - area.left) / 2 + (rect.left - rect.right) / 2);
    int16_t y = (int16_t)(area.top + (area.bottom - area.top) / 2 + (rect.top - rect.bottom) / 2);
    MoveWindow(dialog, x, y, (int16_t)(rect.right - rect.left), (int16_t)(rect.bottom - rect.top),
               FALSE);
}

static void InitGetPassword(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dialog, CompanyCaption);
    CentreOnPointerMonitor(dialog);
    PostMessage(GetDlgItem(dialog, IDC_PASSWORD_EDIT), EM_LIMITTEXT, PasswordLimit, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

static BOOL CancelGetPassword(HWND dialog) {
    // TRUE drops the copy of the system menu in which InitGetPassword greyed Close.
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return FALSE;
}

static void ShowInvalidPassword(HWND dialog) {
    // Must be set before the box is made: the prompt loses its activation while DialogBox runs and
    // would otherwise hold on to it.
    InvalidBoxShowing = 1;
    FARPROC procedure = MakeProcInstance((FARPROC)DLGINVALIDPASSWORD, SaverInstance);
    if (procedure != nullptr) {
        DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), dialog, (DLGPROC)procedure);
        FreeProcInstance(procedure);
    }
    InvalidBoxShowing = 0;
}

static BOOL ConfirmGetPassword(HWND dialog) {
    char typed[PasswordLimit + 1];
    GetDlgItemText(dialog, IDC_PASSWORD_EDIT, typed, sizeof typed);
    // The file may have changed while the prompt was up, so the comparison uses what it holds now.
    RereadLockSettings();
    ScramblePassword(typed);
    const BOOL matches = lstrcmpi(LockPassword, typed) == 0;
    SecureZeroMemory(typed, sizeof typed);
    if (matches) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    WrongPasswordTyped = TRUE;
    // Taken before the box goes up, so the time the box stays open counts towards the pause before
    // the next attempt.
    WrongPasswordTime = GetTickCount();
    ShowInvalidPassword(dialog);
    return CancelGetPassword(dialog);
}

// TRUE keeps the command from the default handling. Switching windows is held back except while
// the wrong-password box is up.
static BOOL GetPasswordSysCommand(WPARAM command) {
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        return InvalidBoxShowing == 0;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InitGetPassword(dialog);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) return ConfirmGetPassword(dialog);
        if (wParam == IDCANCEL) return CancelGetPassword(dialog);
        return FALSE;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // Keeps the activation unless it goes to the wrong-password dialog.
        return wParam == 0 && InvalidBoxShowing == 0;
    case WM_SYSCOMMAND:
        return GetPasswordSysCommand(wParam);
    default:
        return FALSE;
    }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        InvalidBoxAnswered = 0;
        SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetWindowText(dialog, CompanyCaption);
        return TRUE;
    case WM_COMMAND:
        // Set before EndDialog, so that WM_NCACTIVATE no longer holds the activation while the box
        // closes.
        InvalidBoxAnswered = 1;
        EndDialog(dialog, 1);
        return TRUE;
    case WM_NCACTIVATE:
        return wParam == 0 && InvalidBoxAnswered == 0;
    case WM_SYSCOMMAND:
        return wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW || wParam == SC_TASKLIST ||
               wParam == SC_HOTKEY;
    default:
        return FALSE;
    }
}

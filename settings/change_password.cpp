/*
 * Runs the dialog that changes the stored password. Opening it reads the stored form into
 * StoredPassword, which from then on decides what the fields and the OK button allow. Edits only
 * open or close controls; the passwords are checked on OK, where the old one is scrambled and
 * compared with the stored form, the two new entries are compared as typed, and the new one is
 * scrambled and written. The control handles are shared statics set at WM_INITDIALOG, so they
 * serve one open dialog at a time.
 */
#include "settings/change_password.h"

#include "resources/resource_ids.h"
#include "settings/saver_settings.h"
#include "settings/scrambler.h"
#include "shell/shell_state.h"

char StoredPassword[PasswordLimit + 1];
BOOL HelpStarted;

static const DWORD PasswordHelpContext = 9000;

static HWND OldEditWindow;
static HWND NewEditWindow;
static HWND RepeatEditWindow;
static HWND OkButtonWindow;
static HWND OldLabelWindow;
static HWND NewLabelWindow;
static HWND RepeatLabelWindow;

static bool PasswordIsStored() { return StoredPassword[0] != 0; }

static void EnableNewPasswordFields(BOOL enable) {
    EnableWindow(NewEditWindow, enable);
    EnableWindow(NewLabelWindow, enable);
    EnableWindow(RepeatEditWindow, enable);
    EnableWindow(RepeatLabelWindow, enable);
}

// The default button is the one that Enter presses.
static void SetDefaultButton(HWND dialog, WPARAM id) { SendMessage(dialog, DM_SETDEFID, id, 0); }

static void InitChangePassword(HWND dialog) {
    OldEditWindow = GetDlgItem(dialog, IDC_OLD_EDIT);
    NewEditWindow = GetDlgItem(dialog, IDC_NEW_EDIT);
    RepeatEditWindow = GetDlgItem(dialog, IDC_REPEAT_EDIT);
    OkButtonWindow = GetDlgItem(dialog, IDOK);
    OldLabelWindow = GetDlgItem(dialog, IDC_OLD_LABEL);
    NewLabelWindow = GetDlgItem(dialog, IDC_NEW_LABEL);
    RepeatLabelWindow = GetDlgItem(dialog, IDC_REPEAT_LABEL);

    // The limit leaves one byte for the ending zero in the buffers of PasswordLimit + 1 that the
    // fields are read into.
    PostMessage(OldEditWindow, EM_LIMITTEXT, PasswordLimit, 0);
    PostMessage(NewEditWindow, EM_LIMITTEXT, PasswordLimit, 0);
    PostMessage(RepeatEditWindow, EM_LIMITTEXT, PasswordLimit, 0);

    GetPrivateProfileString(SaverStrings.pwSection, SaverStrings.pwKey, "", StoredPassword,
                            sizeof StoredPassword, SaverStrings.iniFile);
    // With a password stored, the new fields stay closed until something is typed as the old one.
    // Without one, the old field has no use, and OK stays closed until a new password is typed.
    if (PasswordIsStored()) {
        EnableNewPasswordFields(FALSE);
        SetFocus(OldEditWindow);
    } else {
        EnableWindow(OldEditWindow, FALSE);
        EnableWindow(OldLabelWindow, FALSE);
        // Enter goes to Cancel while OK is disabled; NewPasswordChanged gives it back to OK.
        SetDefaultButton(dialog, IDCANCEL);
        EnableWindow(OkButtonWindow, FALSE);
        SetFocus(NewEditWindow);
    }
}

// Any text opens the new fields, right or wrong, and emptying the field closes them again; whether
// the old password is right is told only on OK.
static void OldPasswordChanged(HWND dialog) {
    char text[PasswordLimit + 1];
    GetDlgItemText(dialog, IDC_OLD_EDIT, text, sizeof text);
    const BOOL typed = text[0] != 0;
    SecureZeroMemory(text, sizeof text);
    EnableNewPasswordFields(typed);
}

static void NewPasswordChanged(HWND dialog) {
    char text[PasswordLimit + 1];
    GetDlgItemText(dialog, IDC_NEW_EDIT, text, sizeof text);
    const BOOL typed = text[0] != 0;
    SecureZeroMemory(text, sizeof text);
    // Where a password is stored, an empty new field is accepted too, so OK is enabled whatever
    // the field holds. A first password must have at least one character.
    if (PasswordIsStored()) {
        EnableWindow(OkButtonWindow, TRUE);
    } else if (typed) {
        SetDefaultButton(dialog, IDOK);
        EnableWindow(OkButtonWindow, TRUE);
    } else {
        SetDefaultButton(dialog, IDCANCEL);
        EnableWindow(OkButtonWindow, FALSE);
    }
}

static void CloseHelpIfStarted(HWND dialog) {
    if (HelpStarted) WinHelp(dialog, SaverStrings.helpFile, HELP_QUIT, 0);
}

// OK with the three fields read: `oldPassword` already in its stored form.
static BOOL ChangePassword(HWND dialog, LPCSTR oldPassword, LPSTR newPassword, LPCSTR repeated) {
    // Both sides are in scrambled form, so the stored password need not be turned back into text.
    // A wrong one starts the entry over from the old field, while a mismatch below keeps the old
    // field and asks only for the new pair again.
    if (PasswordIsStored() && lstrcmpi(oldPassword, StoredPassword) != 0) {
        MessageBox(dialog, SaverStrings.msgOldWrong, SaverStrings.captionChange,
                   MB_OK | MB_ICONSTOP);
        SetDlgItemText(dialog, IDC_NEW_EDIT, "");
        SetDlgItemText(dialog, IDC_REPEAT_EDIT, "");
        SetDlgItemText(dialog, IDC_OLD_EDIT, "");
        SetFocus(OldEditWindow);
        return FALSE;
    }
    // Case is ignored: "Rain" repeated as "rain" passes, and the first entry is the one stored.
    // This has to come before the scrambling, since the repeated entry stays plain.
    if (lstrcmpi(newPassword, repeated) != 0) {
        MessageBox(dialog, SaverStrings.msgMismatch, SaverStrings.captionChange,
                   MB_OK | MB_ICONSTOP);
        SetDlgItemText(dialog, IDC_NEW_EDIT, "");
        SetDlgItemText(dialog, IDC_REPEAT_EDIT, "");
        SetFocus(NewEditWindow);
        return FALSE;
    }

    // Works in place on the caller's buffer. After a failed write the next OK reads the fields
    // afresh, so the text is not scrambled twice.
    ScramblePassword(newPassword);
    // The dialog ends only once the password is stored: a write that failed
    // is said and the dialog stays, so nothing looks saved that is not.
    if (!WritePrivateProfileString(SaverStrings.pwSection, SaverStrings.pwKey, newPassword,
                                   SaverStrings.iniFile)) {
        MessageBox(dialog, SaverStrings.msgPasswordNotSaved, CompanyCaption, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // EndDialog only marks the dialog to close once its procedure returns, so its window can still
    // be named in the help call after it.
    EndDialog(dialog, 1);
    CloseHelpIfStarted(dialog);
    return TRUE;
}

// Holds the typed passwords in local buffers and wipes them whether or not the change went
// through, so ChangePassword must return here on every path.
static BOOL ConfirmChangePassword(HWND dialog) {
    char oldPassword[PasswordLimit + 1];
    char newPassword[PasswordLimit + 1];
    char repeated[PasswordLimit + 1];
    GetDlgItemText(dialog, IDC_OLD_EDIT, oldPassword, sizeof oldPassword);
    ScramblePassword(oldPassword);
    GetDlgItemText(dialog, IDC_NEW_EDIT, newPassword, sizeof newPassword);
    GetDlgItemText(dialog, IDC_REPEAT_EDIT, repeated, sizeof repeated);
    const BOOL changed = ChangePassword(dialog, oldPassword, newPassword, repeated);
    SecureZeroMemory(oldPassword, sizeof oldPassword);
    SecureZeroMemory(newPassword, sizeof newPassword);
    SecureZeroMemory(repeated, sizeof repeated);
    return changed;
}

static BOOL RequestHelp(HWND dialog) {
    // The result is kept because closing the dialog quits help only if this last request started
    // it.
    HelpStarted = WinHelp(dialog, SaverStrings.helpFile, HELP_CONTEXT, PasswordHelpContext);
    if (!HelpStarted) MessageBox(dialog, SaverStrings.msgNoHelpMemory, CompanyCaption, MB_OK);
    return FALSE;
}

// Only the control's id is looked at, so any notification from an edit field runs its handler; the
// handlers read the field anew, so a repeat gives the same result.
static BOOL ChangePasswordCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case IDC_OLD_EDIT:
        OldPasswordChanged(dialog);
        return FALSE;
    case IDC_NEW_EDIT:
        NewPasswordChanged(dialog);
        return FALSE;
    case IDOK:
        return ConfirmChangePassword(dialog);
    case IDCANCEL:
        EndDialog(dialog, 0);
        CloseHelpIfStarted(dialog);
        return FALSE;
    case IDC_HELP_BUTTON:
        return RequestHelp(dialog);
    default:
        return FALSE;
    }
}

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The id is known only at run time, so it cannot be a case below. Without the test for 0, an
    // unregistered help message would match WM_NULL, which is 0.
    if (HelpMessageId != 0 && message == HelpMessageId) return RequestHelp(dialog);
    switch (message) {
    case WM_INITDIALOG:
        InitChangePassword(dialog);
        // FALSE keeps the focus that InitChangePassword has set; TRUE would let the dialog manager
        // choose the control.
        return FALSE;
    case WM_COMMAND:
        return ChangePasswordCommand(dialog, wParam);
    default:
        return FALSE;
    }
}

/*
 * Runs the configure dialog for the sound and protection flags and opens the password dialog from
 * it. Opening reads the settings into SaverSettings; the protection box changes its flag there at
 * once, the sound box is read on OK, and only OK writes the two to the file. A password changed
 * from here is written by its own dialog, so Cancel does not take it back.
 */
#include "settings/configure_dialog.h"

#include "resources/resource_ids.h"
#include "settings/saver_settings.h"
#include "shell/shell_state.h"

HWND SetPasswordButton;
HWND ConfigOkButton;

static const COLORREF DialogGrey = RGB(192, 192, 192);
static const COLORREF FieldWhite = RGB(255, 255, 255);

void CentreDialog(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    int16_t width = (int16_t)(rect.right - rect.left);
    int16_t height = (int16_t)(rect.bottom - rect.top);

    HWND desktop = GetDesktopWindow();
    RECT desk;
    GetClientRect(desktop, &desk);
    // On a desktop 640 wide the centre is 320, and a dialog 200 wide gets its left edge at 320 -
    // 100 = 220.
    POINT centre = {(int16_t)((desk.right - desk.left) / 2),
                    (int16_t)((desk.bottom - desk.top) / 2)};
    ClientToScreen(desktop, &centre);

    MoveWindow(window, (int16_t)(centre.x - width / 2), (int16_t)(centre.y - height / 2), width,
               height, FALSE);
}

static void InitConfigure(HWND dialog) {
    CentreDialog(dialog);
    // Loaded before any command can arrive, because ConfirmConfigure and the password dialog take
    // their key names and messages from these strings.
    LoadSaverStrings();
    ReadSaverSettings();
    SendDlgItemMessage(dialog, IDC_SOUND_CHECKBOX, BM_SETCHECK, SaverSettings.soundOn, 0);
    SendDlgItemMessage(dialog, IDC_PROTECTION_CHECKBOX, BM_SETCHECK, SaverSettings.pwProtected, 0);
    SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
    // A password can be set only while protection is on; ToggleProtection keeps the button in
    // step.
    EnableWindow(SetPasswordButton, SaverSettings.pwProtected != 0);
    ConfigOkButton = GetDlgItem(dialog, IDOK);
}

// The answer to WM_CTLCOLOR is the brush that paints the control's background, passed back as a
// BOOL; FALSE leaves the default colours. SetBkColor covers the ground behind the text itself.
static BOOL ControlColour(HDC dc, WORD type) {
    switch (type) {
    case CTLCOLOR_EDIT:
        SetBkColor(dc, FieldWhite);
        return (BOOL)GetStockObject(WHITE_BRUSH);
    case CTLCOLOR_LISTBOX:
        SetBkColor(dc, DialogGrey);
        return (BOOL)GetStockObject(WHITE_BRUSH);
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
        SetBkColor(dc, DialogGrey);
        return (BOOL)GetStockObject(LTGRAY_BRUSH);
    default:
        return FALSE;
    }
}

static void ToggleProtection(HWND dialog) {
    // A hand-edited flag such as 2 counts as on; turning it off must give 0,
    // or the box could never be unchecked.
    SaverSettings.pwProtected = SaverSettings.pwProtected ? 0 : 1;
    // The box is set from the flag, so the two agree after each click.
    CheckDlgButton(dialog, IDC_PROTECTION_CHECKBOX, SaverSettings.pwProtected);
    EnableWindow(SetPasswordButton, SaverSettings.pwProtected != 0);
}

static void RunChangePassword(HWND dialog) {
    FARPROC procedure = MakeProcInstance((FARPROC)DLGCHANGEPASSWORD, SaverInstance);
    if (procedure == nullptr) return;
    // DialogBox returns only when the password dialog has ended, so the procedure instance can be
    // freed right after it.
    DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), dialog, (DLGPROC)procedure);
    FreeProcInstance(procedure);
    // With a nonzero last argument the message takes the window to focus; unlike SetFocus, it also
    // moves the default button's border.
    SendMessage(dialog, WM_NEXTDLGCTL, ConfigOkButton, 1);
}

static BOOL ConfirmConfigure(HWND dialog) {
    // A box opened with a hand-edited value such as 7 may report it back;
    // the file only ever gets 0 or 1.
    SaverSettings.soundOn = IsDlgButtonChecked(dialog, IDC_SOUND_CHECKBOX) ? 1 : 0;
    SaverSettings.pwProtected = IsDlgButtonChecked(dialog, IDC_PROTECTION_CHECKBOX) ? 1 : 0;
    // A write that failed is said, and the dialog stays: the user must not
    // believe the screen protected when the file does not say so.
    if (!WriteSaverSetting(SaverAppName, SoundKey, SaverSettings.soundOn) ||
        !WriteSaverSetting(SaverAppName, SaverStrings.pwProtectedKey, SaverSettings.pwProtected)) {
        // If the sound flag cannot be written, the protection flag is not tried; if only the
        // second write fails, the file already holds the new sound flag.
        MessageBox(dialog, SaverStrings.msgNotSaved, CompanyCaption, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    EndDialog(dialog, 1);
    return TRUE;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitConfigure(dialog);
        // No control was given the focus above, so TRUE lets the dialog manager give it to the
        // first one.
        return TRUE;
    case WM_CTLCOLOR:
        // The high word of lParam tells the kind of control, the low word being its window.
        return ControlColour((HDC)wParam, HIWORD(lParam));
    case WM_COMMAND:
        switch (wParam) {
        case IDC_PROTECTION_CHECKBOX:
            ToggleProtection(dialog);
            return FALSE;
        case IDC_SET_PASSWORD:
            RunChangePassword(dialog);
            return FALSE;
        case IDOK:
            return ConfirmConfigure(dialog);
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

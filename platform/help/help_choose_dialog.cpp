/*
 * Builds and runs a modal dialog that lets the user pick one entry from a list, optionally
 * narrowed by typing. ChooseHelpTopic creates the window and its controls, then publishes its
 * state through Current, because the dialog procedure receives only the window handle. Each change
 * of the field refills both the list box and Running::shown, so that a row number can be turned
 * back into a choice. The chosen row travels as the dialog's result and is resolved after the
 * modal loop ends.
 */
#include "platform/help/help_choose_dialog.h"

#include <algorithm>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/text/ansi_case.h"
#include "platform/user.h"
#include "platform/user/look.h"

namespace platform {

namespace {

constexpr uint16_t LabelId = 300;
constexpr uint16_t FieldId = 301;
constexpr uint16_t ListId = 302;

// The dialog that runs now (one at a time: it is modal).
struct Running {
    // Borrowed from the caller of ChooseHelpTopic, whose vector must stay unchanged while the
    // dialog runs.
    const std::vector<HelpChoice>* choices = nullptr;
    // The choices now in the list box, in the same order: row i is shown[i]. Sorting the list box
    // would break this.
    std::vector<HelpChoice> shown;
};
// Null except while ChooseHelpTopic runs its dialog; Refill and Finish use it without a check.
Running* Current = nullptr;

std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = (char)AnsiUpperChar((uint8_t)c);
    return out;
}

// Filters the choices anew and rebuilds the list to match. Without the search field the text stays
// empty, which matches everything, so both kinds of dialog share this path.
void Refill(HWND dialog) {
    HWND list = GetDlgItem(dialog, ListId);
    char typed[128] = "";
    if (HWND field = GetDlgItem(dialog, FieldId)) GetWindowText(field, typed, sizeof typed);
    Current->shown = MatchHelpChoices(*Current->choices, typed);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const HelpChoice& choice : Current->shown)
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)choice.label.c_str());
    // Selecting the first match lets the user confirm at once, without touching the list.
    if (!Current->shown.empty()) SendMessage(list, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dialog, IDOK), !Current->shown.empty());
}

// Ends the dialog with the selected row plus one, because 0 stands for cancelling: row 0 ends it
// with 1. With no valid selection it beeps and the dialog stays open.
void Finish(HWND dialog) {
    LRESULT at = SendDlgItemMessage(dialog, ListId, LB_GETCURSEL, 0, 0);
    if (at < 0 || at >= (LRESULT)Current->shown.size()) {
        MessageBeep(0);
        return;
    }
    EndDialog(dialog, (int16_t)(at + 1));
}

BOOL ChooseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Refill(dialog);
        return TRUE;
    case WM_CTLCOLOR:
        SetBkColor((HDC)wParam, ColourFace);
        // The high word of lParam tells the kind of control; the field and the list get a white
        // background, everything else the grey of the dialog face.
        if (HIWORD(lParam) == CTLCOLOR_EDIT || HIWORD(lParam) == CTLCOLOR_LISTBOX) {
            SetBkColor((HDC)wParam, ColourWindow);
            return (BOOL)GetStockObject(WHITE_BRUSH);
        }
        return (BOOL)GetStockObject(LTGRAY_BRUSH);
    case WM_COMMAND:
        if (wParam == IDOK)
            Finish(dialog);
        else if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        else if (wParam == FieldId && HIWORD(lParam) == EN_CHANGE)
            Refill(dialog);
        else if (wParam == ListId && HIWORD(lParam) == LBN_DBLCLK)
            Finish(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Keeps the order of the choices and adds each at most once, however many of its words match. Both
// sides are folded to upper case, so "gra" finds "Graph".
std::vector<HelpChoice> MatchHelpChoices(const std::vector<HelpChoice>& choices,
                                         const std::string& typed) {
    std::string wanted = Folded(typed);
    std::vector<HelpChoice> found;
    for (const HelpChoice& choice : choices) {
        bool match = wanted.empty() || Folded(choice.label).find(wanted) != std::string::npos;
        for (const std::string& word : choice.words)
            match = match || Folded(word).find(wanted) != std::string::npos;
        if (match) found.push_back(choice);
    }
    return found;
}

uint32_t ChooseHelpTopic(HWND owner, const std::string& caption,
                         const std::vector<HelpChoice>& choices, bool search) {
    // A second call while a dialog runs would overwrite Current, so it gets 0, just as after
    // cancelling.
    if (Current) return 0;
    EnsureDialogClasses();
    HFONT font = DialogFont();
    BaseUnits u = DialogBaseUnits(font);
    // Sizes are in dialog units, a quarter of the base width across and an eighth of the base
    // height down. With u.x = 8 the button is 8 * 40 / 4 = 80 pixels wide.
    int margin = u.x * 6 / 4, buttonW = u.x * 40 / 4, buttonH = u.y * 14 / 8;
    int lineH = u.y * 10 / 8, listW = u.x * 150 / 4, listH = u.y * 80 / 8;
    int top = margin;
    int fieldTop = top + lineH;
    int listTop = search ? fieldTop + lineH + margin : top;
    int clientW = margin + listW + margin + buttonW + margin;
    int clientH = listTop + listH + margin;
    RECT ownerRect{0, 0, 0, 0};
    GetWindowRect(owner, &ownerRect);
    int x = (ownerRect.left + ownerRect.right - clientW) / 2;
    int y = (ownerRect.top + ownerRect.bottom - clientH) / 2;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // dialog larger than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - clientW));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - clientH));
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Takes over the topmost style, since a topmost owner would otherwise cover its own dialog.
    DWORD exStyle = GetWindowLong(owner, GWL_EXSTYLE) & WS_EX_TOPMOST;
    HWND dialog = CreateDialogWindow(0, style, exStyle, caption.c_str(),
                                     RectOfSize(x, y, clientW, clientH), owner, ChooseProc, font);
    if (!dialog) return 0;
    if (search) {
        AddDialogControl(dialog, StaticClassName, "&Suchbegriff:", SS_LEFT | WS_VISIBLE | WS_GROUP,
                         LabelId, RectOfSize(margin, top, listW, lineH));
        AddDialogControl(dialog, EditClassName, "",
                         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_GROUP,
                         FieldId, RectOfSize(margin, fieldTop, listW, lineH + 3));
    }
    AddDialogControl(dialog, ListBoxClassName, "",
                     LBS_NOTIFY | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_GROUP, ListId,
                     RectOfSize(margin, listTop, listW, listH));
    int buttonX = margin + listW + margin;
    AddDialogControl(dialog, ButtonClassName, "&Gehe zu",
                     BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, IDOK,
                     RectOfSize(buttonX, listTop, buttonW, buttonH));
    AddDialogControl(dialog, ButtonClassName, "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
                     IDCANCEL,
                     RectOfSize(buttonX, listTop + buttonH + margin / 2, buttonW, buttonH));
    Running running;
    running.choices = &choices;
    // Must be set before WM_INITDIALOG arrives, because Refill reads it.
    Current = &running;
    // Clears Current on every way out. Being declared after running, it is destroyed first, so
    // Current never points to a dead object.
    struct Done {
        ~Done() { Current = nullptr; }
    } done;
    StartDialog(dialog, 0, false);
    int16_t result = RunModalDialog(dialog, {owner});
    // The row refers to the list as last filtered, hence running.shown and not choices.
    if (result > 0 && result <= (int16_t)running.shown.size())
        return running.shown[result - 1].context;
    return 0;
}

}  // namespace platform

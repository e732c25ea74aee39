// The classes of the dialog manager, registered once per run, and the state
// that lives as long as the run.
#include <algorithm>

#include "platform/dialog/dialog_internal.h"
#include "platform/testing.h"
#include "platform/user/look.h"
#include "platform/user/window_internal.h"

namespace platform {

const char* const DialogClassName = "#32770";
const char* const ButtonClassName = "BUTTON";
const char* const EditClassName = "EDIT";
const char* const StaticClassName = "STATIC";
const char* const ScrollBarClassName = "SCROLLBAR";
const char* const ListBoxClassName = "LISTBOX";

namespace {
// Lets EnsureDialogClasses be called before each dialog at no cost; set only after all six classes
// are registered.
bool ClassesRegistered = false;
std::vector<HWND> Modeless;

LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(window, message, wParam, lParam);
}

// Registers with instance 0, so the classes belong to no one program.
void Register(LPCSTR name, WNDPROC proc, UINT style) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = 0;
    wc.lpszClassName = name;
    RegisterSystemClass(&wc);
}
}  // namespace

void EnsureDialogClasses() {
    if (ClassesRegistered) return;
    Register(DialogClassName, DialogClassProc, CS_SAVEBITS);
    Register(ButtonClassName, ButtonWindowProc, 0);
    Register(EditClassName, EditWindowProc, 0);
    Register(StaticClassName, StaticWindowProc, 0);
    Register(ScrollBarClassName, ScrollBarWindowProc, CS_DBLCLKS);
    Register(ListBoxClassName, ListBoxWindowProc, CS_DBLCLKS);
    ClassesRegistered = true;
}

void AddModelessDialog(HWND dialog) { Modeless.push_back(dialog); }
// A handle that is not in the list changes nothing, so DefDlgProc can call this for a modal dialog
// too.
void RemoveModelessDialog(HWND dialog) {
    Modeless.erase(std::remove(Modeless.begin(), Modeless.end(), dialog), Modeless.end());
}
// This is the live list, not a copy: adding or removing a dialog while walking it invalidates the
// walker's iterators.
const std::vector<HWND>& ModelessDialogs() { return Modeless; }

// "Save && E&xit" gives 'x': the doubled '&' is stepped over as a pair. The loop stops one short
// of the end, so a last lone '&' marks nothing.
char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

// Clearing the flag makes the next EnsureDialogClasses register again. Every DialogState pointer
// still held is dead after this.
void ResetDialogState() {
    ClassesRegistered = false;
    Modeless.clear();
    ForgetAllDialogStates();
    ResetLookState();
    ResetBeepState();
}

}  // namespace platform

// Moving the focus between a dialog's controls: tab order, groups, and the
// heavy frame that follows the focus between push buttons.
#include "platform/dialog/dialog_internal.h"
#include "platform/user/window_internal.h"

namespace platform {

namespace {

bool IsChildWindow(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0; }

bool IsPushButton(HWND control) {
    return control && (SendMessage(control, WM_GETDLGCODE, 0, 0) &
                       (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

int IndexOf(const std::vector<HWND>& list, HWND window) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == window) return (int)i;
    return -1;
}

}  // namespace

// Reads the control's own WS_VISIBLE bit, so a control counts even while the dialog around it is
// still hidden.
bool CanTakeFocus(HWND control) {
    return (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(control);
}

bool IsDialogDescendant(HWND dialog, HWND window) {
    return window && (window == dialog || IsChild(dialog, window));
}

// Climbs the parent chain until the next step up is the dialog, so focus deep inside a compound
// control maps to the dialog's direct child. A window without WS_CHILD ends the climb with 0.
HWND DialogChildOf(HWND dialog, HWND window) {
    while (window && IsChildWindow(window)) {
        HWND parent = GetParent(window);
        if (parent == dialog) return window;
        window = parent;
    }
    return 0;
}

// Control 0 is not among the children, so the search starts at the first child; with no usable tab
// stop the result is 0.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, 0, FALSE); }

void SetDialogFocus(HWND dialog, HWND control, bool selectAll) {
    if (!control) return;
    SetFocus(control);
    if (selectAll && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    // Must follow SetFocus, because the default button is worked out from GetFocus.
    UpdateDefaultButton(dialog);
}

// Keeps at most one button heavy framed: the focused push button, otherwise the one named by
// defaultId. focusControl keeps its old value while the focus is outside the dialog.
void UpdateDefaultButton(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    if (!state) return;
    HWND focus = DialogChildOf(dialog, GetFocus());
    if (focus) state->focusControl = focus;
    HWND want = 0;
    if (IsPushButton(focus)) {
        want = focus;
    } else if (state->defaultId) {
        HWND byId = GetDlgItem(dialog, (int16_t)state->defaultId);
        if (IsPushButton(byId)) want = byId;
    }
    if (want == state->heavyFramed) return;
    if (state->heavyFramed && IsWindow(state->heavyFramed))
        SendMessage(state->heavyFramed, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (want) SendMessage(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    state->heavyFramed = want;
}

}  // namespace platform

using namespace platform;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> children = ChildrenOf(dialog);
    int n = (int)children.size();
    if (n == 0) return 0;
    int start = IndexOf(children, control);
    // An unknown control starts just outside the list, so the first step lands on the last child
    // going back or the first going forward.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the remainder from going negative: with 4 children, one step back
        // from 0 gives (0 - 1 + 8) % 4 = 3.
        int i = previous ? (start - step + n * 2) % n : (start + step) % n;
        HWND candidate = children[i];
        if ((GetWindowLong(candidate, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(candidate) &&
            candidate != control)
            return candidate;
    }
    return control;
}

// A group runs from the nearest WS_GROUP child at or before the control up to the next one, and
// the search wraps inside it. With children 3 to 5 as the group, forward from 5 gives offset (2 +
// 1) % 3 = 0, child 3. A window that is not a direct child gives 0.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> children = ChildrenOf(dialog);
    int at = IndexOf(children, control);
    if (at < 0) return 0;
    int first = at;
    while (first > 0 && !(GetWindowLong(children[first], GWL_STYLE) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < (int)children.size() && !(GetWindowLong(children[end], GWL_STYLE) & WS_GROUP))
        ++end;
    int size = end - first;
    for (int step = 1; step < size; ++step) {
        int offset = previous ? (at - first - step + size * 2) % size : (at - first + step) % size;
        HWND candidate = children[first + offset];
        if (CanTakeFocus(candidate)) return candidate;
    }
    return control;
}

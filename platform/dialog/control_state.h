// A control's own state: made on its first message, kept in the window's
// class data, freed with the window.
#pragma once

#include "platform/dialog/control_text.h"
#include "platform/user/window_internal.h"

namespace platform {

// The state of `control`; made (with the creation text) when there is none
// yet. Null only for a WM_NCDESTROY that finds none.
template <class State>
State* ControlStateFor(HWND control, UINT message, LPARAM lParam) {
    State* s = (State*)WindowClassData(control);
    if (!s && message != WM_NCDESTROY) {
        s = new State;
        SetWindowClassData(control, s);
        if (message == WM_NCCREATE || message == WM_CREATE) s->text = CreationText(lParam);
    }
    return s;
}

// WM_NCDESTROY: the state goes with the window.
template <class State>
void FreeControlState(HWND control, State* s) {
    delete s;
    SetWindowClassData(control, nullptr);
}

}  // namespace platform

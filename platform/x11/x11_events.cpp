// Input: the X events of our windows as the core's events, the keys read
// off the connection by the keyboard, and under a guardian what it passes on.
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

#include "platform/x11/guardian_link.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_flush.h"

namespace platform::x11 {

namespace {

// What a press or release of X's `button` is; false for one the core has no
// use for. X's buttons 4 and 5 are the wheel's notches, pressed and let go at once.
bool ButtonEventOf(unsigned button, bool press, BackendEvent& out) {
    if (button == Button4 || button == Button5) {
        out.kind = EventKind::Wheel;
        out.wheel = button == Button4 ? 1 : -1;
        return press;
    }
    static constexpr int kButtons[] = {0, ButtonLeft, ButtonMiddle, ButtonRight};
    if (button < Button1 || button > Button3) return false;
    out.kind = press ? EventKind::ButtonDown : EventKind::ButtonUp;
    out.button = kButtons[button];
    return true;
}

// A pointer event the guardian passed on, as the backend reports one.
bool PointerEventOf(const ForwardedInput& in, BackendEvent& out) {
    out = BackendEvent{};
    out.x = in.rootX;
    out.y = in.rootY;
    switch (in.kind) {
    case ForwardedInput::Motion:
        out.kind = EventKind::Motion;
        return true;
    case ForwardedInput::ButtonDown:
    case ForwardedInput::ButtonUp:
        return ButtonEventOf(in.detail, in.kind == ForwardedInput::ButtonDown, out);
    default:
        return false;
    }
}

// Focus that a grab moves, ours among them, or that moves inside a window:
// answering those with a grab again would make more of them.
bool IsFocusOfNote(const XFocusChangeEvent& focus) {
    return focus.mode != NotifyGrab && focus.mode != NotifyUngrab &&
           focus.detail != NotifyInferior && focus.detail != NotifyPointer;
}

}  // namespace

// A cover is where the server says the pointer is; another window is where
// the core placed it, whatever a window manager's frame adds.
void X11Backend::pointerAt(const Native& native, int x, int y, int rootX, int rootY,
                           BackendEvent& out) {
    out.x = native.coversScreen ? rootX : native.bounds.x + x;
    out.y = native.coversScreen ? rootY : native.bounds.y + y;
    pointerX_ = out.x;
    pointerY_ = out.y;
}

bool X11Backend::translateWindowEvent(const XEvent& in, NativeId id, Native& native,
                                      BackendEvent& out) {
    out = BackendEvent{};
    out.window = id;
    switch (in.type) {
    case MotionNotify:
        out.kind = EventKind::Motion;
        pointerAt(native, in.xmotion.x, in.xmotion.y, in.xmotion.x_root, in.xmotion.y_root, out);
        out.modifiers = keyboard_.modifiers();
        return true;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = in.xbutton;
        if (!ButtonEventOf(b.button, in.type == ButtonPress, out)) return false;
        if (out.kind == EventKind::Wheel) {
            out.x = pointerX_;
            out.y = pointerY_;
        } else {
            pointerAt(native, b.x, b.y, b.x_root, b.y_root, out);
        }
        out.modifiers = keyboard_.modifiers();
        return true;
    }
    case FocusIn:
        if (!IsFocusOfNote(in.xfocus)) return false;
        out.kind = EventKind::FocusGained;
        return true;
    case FocusOut:
        if (!IsFocusOfNote(in.xfocus)) return false;
        // Another client took the focus, as a program opening a window does:
        // the screen's owner takes it back, and the grab with it.
        if (grabbing_ == id) {
            XSetInputFocus(display_, native.window, RevertToParent, CurrentTime);
            takeGrab(id, native);
        }
        out.kind = EventKind::FocusLost;
        return true;
    case ClientMessage:
        if (in.xclient.message_type != atoms_.protocols || in.xclient.format != 32 ||
            static_cast<Atom>(in.xclient.data.l[0]) != atoms_.deleteWindow)
            return false;
        out.kind = EventKind::CloseRequest;
        return true;
    case Expose:
        // The buffer still holds every pixel: shown all again, once for the lot.
        if (in.xexpose.count != 0 || !presentAll(native)) return false;
        out.kind = EventKind::Exposed;
        return true;
    case MapNotify:
        native.mapped = true;
        // A cover put back after another client unmapped it is grabbed again
        // now that it can be.
        if (grabWanted_ == id && grabbing_ != id) retakeInput(id, native);
        return false;
    case UnmapNotify:
        native.mapped = false;
        return false;
    default:
        return false;
    }
}

bool X11Backend::translate(const XEvent& in, BackendEvent& out) {
    if (in.type == MappingNotify) {
        XRefreshKeyboardMapping(const_cast<XMappingEvent*>(&in.xmapping));
        keyboard_.learnModifierBits();
        return false;
    }
    answerCoverEvent(in);
    const NativeId id = idOf(in.xany.window);
    Native* native = find(id);
    return native && translateWindowEvent(in, id, *native, out);
}

// What Xlib has queued, up to the first key, which is the keyboard's.
bool X11Backend::takeQueuedEvent(BackendEvent& event) {
    XEvent in;
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XPeekEvent(display_, &in);
        if (IsKeyEvent(in)) return false;
        XNextEvent(display_, &in);
        if (translate(in, event)) return true;
    }
    return false;
}

// Under a guardian the input comes over its link, and each look for it is
// a heartbeat: a show stuck in a tick, or stopped, goes silent.
bool X11Backend::takeKeyOrForwarded(BackendEvent& event) {
    bool got = false;
    if (!RunsUnderGuardian()) {
        got = keyboard_.next(event);
    } else {
        HeartbeatIfDue();
        got = keyboard_.next(event);
        ForwardedInput in;
        while (!got && TakeForwardedInput(in)) {
            if (in.kind == ForwardedInput::KeyDown || in.kind == ForwardedInput::KeyUp) {
                keyboard_.takeForwarded(in.time, in.state, in.detail,
                                        in.kind == ForwardedInput::KeyDown);
                // A dead key, or a modifier, gives no event of its own.
                got = keyboard_.next(event);
            } else if (PointerEventOf(in, event)) {
                event.modifiers = keyboard_.modifiers();
                got = true;
            }
        }
    }
    if (!got) return false;
    if (event.window == 0) event.window = grabbing_;
    if (event.kind == EventKind::Motion || event.kind == EventKind::ButtonDown ||
        event.kind == EventKind::ButtonUp) {
        pointerX_ = event.x;
        pointerY_ = event.y;
    }
    return true;
}

bool X11Backend::takeReady(BackendEvent& event) {
    for (;;) {
        if (takeQueuedEvent(event) || takeKeyOrForwarded(event)) return true;
        // The keyboard took the keys at the head; what lies behind them is looked at again.
        if (XEventsQueued(display_, QueuedAlready) == 0) return false;
    }
}

// True when the connection has events, or the guardian's link has input.
// Requests still buffered may be what the answer waits on: they go first.
// The wait is cut into heartbeats under a guardian.
bool X11Backend::waitForConnection(int timeoutMs) {
    // A wait that may sleep comes once the frame is up.
    if (timeoutMs != 0) keyboard_.openInputMethodIfDue();
    if (XEventsQueued(display_, QueuedAlready) != 0) return true;
    if (timeoutMs != 0) {
        // Xlib reads while it flushes, so its queue is asked again.
        FlushRequestsIfAny(display_);
        if (XEventsQueued(display_, QueuedAlready) != 0) return true;
    }
    const int link = GuardianLinkDescriptor();
    const uint32_t start = MillisecondsSinceBoot();
    for (;;) {
        int wait = timeoutMs;
        if (link >= 0) {
            const int beat = HeartbeatIfDue();
            const int spent = static_cast<int>(MillisecondsSinceBoot() - start);
            const int left = timeoutMs < 0 ? beat : timeoutMs - spent;
            wait = std::max(0, std::min(beat, left));
        }
        pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0}, {link, POLLIN, 0}};
        // An error counts as readable: reading then finds out.
        if (poll(watched, link >= 0 ? 2 : 1, wait) != 0) break;
        if (link < 0 ||
            (timeoutMs >= 0 && static_cast<int>(MillisecondsSinceBoot() - start) >= timeoutMs))
            return false;
    }
    XEventsQueued(display_, QueuedAfterReading);
    return true;
}

bool X11Backend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    audio_.idle();
    replaceLostCovers();
    if (takeReady(event)) return true;
    const uint32_t start = MillisecondsSinceBoot();
    for (;;) {
        int wait = -1;
        if (timeoutMs != kInfinite) {
            const uint32_t spent = MillisecondsSinceBoot() - start;
            if (spent > timeoutMs) return false;
            wait = static_cast<int>(std::min<uint32_t>(timeoutMs - spent, 0x7FFFFFFF));
        }
        if (!waitForConnection(wait)) return false;
        if (takeReady(event)) return true;
        if (wait == 0) return false;
    }
}

}  // namespace platform::x11

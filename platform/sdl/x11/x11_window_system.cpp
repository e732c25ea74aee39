#include "platform/sdl/x11/x11_window_system.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/x11/guardian_link.h"
#include "platform/sdl/x11/x11_flush.h"
#include "platform/x11_lock/guardian_channel.h"
#include "platform/sdl/x11/x11_lost_connection.h"
#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

namespace {

// True when the connection has events to read or Xlib holds some unread, or
// the guardian's link (`link`, -1 for none) has input. Asking this costs one
// system call, where letting SDL look costs a dozen.
bool WaitForConnection(Display* display, int link, int timeoutMs) {
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    if (timeoutMs != 0) {
        // Requests still buffered may be what the answer waits on. Xlib reads
        // while it flushes, so its queue is asked again.
        FlushRequestsIfAny(display);
        if (XEventsQueued(display, QueuedAlready) > 0) return true;
    }
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {link, POLLIN, 0}};
    const int ready = poll(watched, link >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
    return ready != 0;  // an error counts as readable: SDL's look then finds out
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
    case ForwardedInput::ButtonUp: {
        const bool press = in.kind == ForwardedInput::ButtonDown;
        // X's buttons 4 and 5 are the wheel's notches, pressed and let go at once.
        if (in.detail == Button4 || in.detail == Button5) {
            out.kind = EventKind::Wheel;
            out.wheel = in.detail == Button4 ? 1 : -1;
            return press;
        }
        static constexpr int kButtons[] = {0, ButtonLeft, ButtonMiddle, ButtonRight};
        if (in.detail < Button1 || in.detail > Button3) return false;
        out.kind = press ? EventKind::ButtonDown : EventKind::ButtonUp;
        out.button = kButtons[in.detail];
        return true;
    }
    default:
        return false;
    }
}

// The pointer on the root, where the event tells it.
void NotePointerOnRoot(const XEvent& event, PointerOnScreen& pointer) {
    switch (event.type) {
    case MotionNotify:
        pointer.x = event.xmotion.x_root;
        pointer.y = event.xmotion.y_root;
        break;
    case ButtonPress:
    case ButtonRelease:
        pointer.x = event.xbutton.x_root;
        pointer.y = event.xbutton.y_root;
        break;
    case EnterNotify:
    case LeaveNotify:
        pointer.x = event.xcrossing.x_root;
        pointer.y = event.xcrossing.y_root;
        break;
    default:
        // SDL may take the pointer's motion from XInput 2, whose events it
        // does not pass on: its place in the window is all there is then.
        pointer.known = false;
        return;
    }
    pointer.known = true;
}

}  // namespace

void X11WindowSystem::prepareSdl() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The keys are read here, through an input method of our own
    // (x11_keyboard). SDL's would filter the keys it reads before they reach
    // us; an input method name that no server has keeps SDL from opening one.
    const char* modifiers = std::getenv("XMODIFIERS");
    userSetModifiers_ = modifiers != nullptr;
    userModifiers_ = modifiers ? modifiers : "";
    setenv("XMODIFIERS", "@im=quorin-reads-its-own-keys", 1);
}

void X11WindowSystem::sdlStarted(bool started) {
    if (userSetModifiers_)
        setenv("XMODIFIERS", userModifiers_.c_str(), 1);
    else
        unsetenv("XMODIFIERS");
    if (!started) return;
    X11Session::dropHarmlessErrors();
    EndAtOnceWhenTheDisplayIsLost();
    session_ = std::make_unique<X11Session>();
}

// SDL reads the hint when it makes a window, and nowhere else. A copy that
// covers the screen is a show: a lock started from now on does not start over it.
void X11WindowSystem::prepareWindow(bool coversScreen) {
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, coversScreen ? "1" : "0");
    if (coversScreen) copies_.nowCoversScreen();
}

bool X11WindowSystem::screenSize(int& width, int& height) {
    return session_ && session_->screenSize(width, height);
}

bool X11WindowSystem::pointer(int& x, int& y) { return session_ && session_->pointer(x, y); }

std::vector<MonitorArea> X11WindowSystem::monitors() {
    return session_ ? session_->monitors() : std::vector<MonitorArea>{};
}

X11WindowSystem::Shown* X11WindowSystem::find(SDL_Window* window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

PixelBuffer X11WindowSystem::sharePixels(SDL_Window* window, int width, int height) {
    X11Framebuffer& shared = windows_[window].shared;
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) return PixelBuffer{};
    // Tiles go on the session's quiet connection: what the server says of
    // them waits there for the next present, and never wakes the show.
    Display* quiet = session_ ? session_->connection() : nullptr;
    return shared.attach(display, xwindow, width, height, quiet) ? shared.pixels() : PixelBuffer{};
}

void X11WindowSystem::unsharePixels(SDL_Window* window) {
    if (Shown* shown = find(window)) shown->shared.release();
}

void X11WindowSystem::showBlack(SDL_Window* window) {
    if (Shown* shown = find(window)) shown->shared.showBlack();
}

void X11WindowSystem::presentShared(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (Shown* shown = find(window)) shown->shared.present(rects, count);
}

// Opens the keyboard on the connection of the first window.
bool X11WindowSystem::readKeys(const std::map<NativeId, SDL_Window*>& windows) {
    Display* display;
    Window xwindow;
    if (windows.empty() || !X11NativeOf(windows.begin()->second, display, xwindow)) return false;
    if (!keyboard_.isOpen()) keyboard_.open(display);
    std::map<unsigned long, NativeId> ours;
    for (const auto& [id, window] : windows)
        if (X11NativeOf(window, display, xwindow)) ours[xwindow] = id;
    keyboard_.nameWindows(std::move(ours));
    return true;
}

void X11WindowSystem::takeNativeEvent(const SDL_SysWMmsg* message, PointerOnScreen& pointer) {
    const XEvent* event = X11EventOf(message);
    if (!event) return;
    if (event->type == MappingNotify) keyboard_.learnModifierBits();
    if (X11Keyboard::isKeyEvent(*event) && keyboard_.isOpen()) keyboard_.translate(*event);
    NotePointerOnRoot(*event, pointer);
}

// Under a guardian the input comes over its link, and each look for it is
// a heartbeat: a show stuck in a tick, or stopped, goes silent.
bool X11WindowSystem::nextInput(BackendEvent& event) {
    if (!RunsUnderGuardian()) return keyboard_.next(event);
    HeartbeatIfDue();
    if (!keyboard_.isOpen()) return false;  // the link keeps it meanwhile
    if (keyboard_.next(event)) return true;
    ForwardedInput in;
    while (TakeForwardedInput(in)) {
        if (in.kind == ForwardedInput::KeyDown || in.kind == ForwardedInput::KeyUp) {
            keyboard_.takeForwarded(in.time, in.state, in.detail,
                                    in.kind == ForwardedInput::KeyDown);
            // A dead key, or a modifier, gives no event of its own.
            if (keyboard_.next(event)) return true;
        } else if (PointerEventOf(in, event)) {
            event.modifiers = keyboard_.modifiers();
            return true;
        }
    }
    return false;
}

// SDL pumps its connection only when the X server has sent something: the
// show asks for input several times a tick, and an empty pump costs a dozen
// system calls. The wait is cut into heartbeats under a guardian.
bool X11WindowSystem::waitForEvents(int timeoutMs) {
    // A wait that may sleep comes once the frame is up.
    if (timeoutMs != 0) keyboard_.openInputMethodIfDue();
    Display* display = keyboard_.display();
    if (XEventsQueued(display, QueuedAlready) != 0) return true;
    const int link = GuardianLinkDescriptor();
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        int wait = timeoutMs;
        if (link >= 0) {
            const int beat = HeartbeatIfDue();
            const int left = timeoutMs < 0 ? beat : timeoutMs - (int)(SDL_GetTicks() - start);
            wait = std::max(0, std::min(beat, left));
        }
        if (WaitForConnection(display, link, wait)) break;
        if (link < 0 || (timeoutMs >= 0 && (int)(SDL_GetTicks() - start) >= timeoutMs))
            return false;
    }
    XEventsQueued(display, QueuedAfterReading);
    return true;
}

bool X11WindowSystem::eventsForSdl() {
    return XEventsQueued(keyboard_.display(), QueuedAlready) > 0;
}

bool X11WindowSystem::guardHoldsInput() const { return RunsUnderGuardian(); }

WindowSystem::Grab X11WindowSystem::grab(SDL_Window* window, bool waitForMap) {
    if (guardHoldsInput()) return Grab::Held;
    return X11Session::grab(window, waitForMap);
}

bool X11WindowSystem::joinRunningCopies() {
    const bool guarded = RunsUnderGuardian();
    const bool others = copies_.join(guarded).any;
    // The guardian looked when the saver was started and runs this show
    // whatever configure dialogs are open; one started since must not end a
    // restarted show, and with it the lock.
    return others && !guarded;
}

}  // namespace platform::sdl

#include "platform/x11_lock/guardian_cover.h"

#include "platform/x11_lock/cover_watch.h"
#include "platform/x11_lock/xwayland_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlibint.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::x11 {

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

// Errors about our own windows (one destroyed by another client between an
// event and our answer) are expected; the next event puts things right.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A lost connection must not end the guardian, as Xlib's default would:
// the guardian notices and connects anew.
int QuietIOError(Display*) { return 0; }
void MarkLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

IntRect WholeRoot(int width, int height) { return IntRect{0, 0, width, height}; }

// Xlib's conversions of the input events, which the interception wraps, and
// where it puts what they give.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
constexpr int kInputTypes[] = {KeyPress, KeyRelease, ButtonPress, ButtonRelease, MotionNotify};
WireToEvent xlibConversion[LASTEvent] = {};
GuardianInputQueue* forwardInto = nullptr;

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// Key, button and motion events carry the same fields under other names.
template <typename XInputEvent>
void Fill(ForwardedInput& out, ForwardedInput::Kind kind, unsigned detail, const XInputEvent& e) {
    out.kind = kind;
    out.detail = static_cast<uint8_t>(detail);
    out.state = static_cast<uint16_t>(e.state);
    out.time = static_cast<uint32_t>(e.time);
    out.rootX = static_cast<int16_t>(e.x_root);
    out.rootY = static_cast<int16_t>(e.y_root);
}

// An input event of the grabs, as the show is handed it. False for any other
// event, and for one that a client sent: only the user's own input counts.
bool Forwarded(const XEvent& event, ForwardedInput& out) {
    if (event.xany.send_event) return false;
    switch (event.type) {
    case KeyPress:
        Fill(out, ForwardedInput::KeyDown, event.xkey.keycode, event.xkey);
        return true;
    case KeyRelease:
        Fill(out, ForwardedInput::KeyUp, event.xkey.keycode, event.xkey);
        return true;
    case ButtonPress:
        Fill(out, ForwardedInput::ButtonDown, event.xbutton.button, event.xbutton);
        return true;
    case ButtonRelease:
        Fill(out, ForwardedInput::ButtonUp, event.xbutton.button, event.xbutton);
        return true;
    case MotionNotify:
        Fill(out, ForwardedInput::Motion, 0, event.xmotion);
        return true;
    default:
        return false;
    }
}

// Runs inside Xlib while it reads, with the connection locked: only keeps
// what the event says.
Bool KeepInput(Display* display, XEvent* event, xEvent* wire) {
    const WireToEvent xlib = xlibConversion[wire->u.u.type & 0x7F];
    if (!xlib || !xlib(display, event, wire)) return False;
    ForwardedInput forwarded;
    if (forwardInto && Forwarded(*event, forwarded)) forwardInto->push(forwarded);
    return False;  // not queued by Xlib
}

}  // namespace

GuardianCover::~GuardianCover() {
    if (!display_) return;
    // Xlib cannot close a connection it lost; only its socket is let go.
    if (lost_)
        close(ConnectionNumber(Dpy(display_)));
    else
        XCloseDisplay(Dpy(display_));
}

bool GuardianCover::connect() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    display_ = display;
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(IgnoreErrors);
    XSetIOErrorHandler(QuietIOError);
    XSetIOErrorExitHandler(display, MarkLost, &lost_);
    // Asked now and read once the covers are due: their answers come with
    // the copy claim's, not in round trips of their own.
    xcb_connection_t* c = XGetXCBConnection(display);
    pidAtomAsked_ = xcb_intern_atom(c, 0, 11, "_NET_WM_PID").sequence;
    xwaylandAsked_ = xcb_query_extension(c, 8, "XWAYLAND").sequence;
    xcb_flush(c);
    return true;
}

void* GuardianCover::xcbConnection() const { return XGetXCBConnection(Dpy(display_)); }

int GuardianCover::defaultScreen() const { return DefaultScreen(Dpy(display_)); }

bool GuardianCover::cover(bool onTop, GuardianInputQueue& input) {
    onTop_ = onTop;
    Display* display = Dpy(display_);
    xcb_connection_t* c = XGetXCBConnection(display);
    xcb_intern_atom_reply_t* pidAtom =
        xcb_intern_atom_reply(c, xcb_intern_atom_cookie_t{pidAtomAsked_}, nullptr);
    pidAtom_ = pidAtom ? pidAtom->atom : None;
    std::free(pidAtom);
    xcb_query_extension_reply_t* xwayland =
        xcb_query_extension_reply(c, xcb_query_extension_cookie_t{xwaylandAsked_}, nullptr);
    const bool xwaylandExtension = xwayland && xwayland->present;
    std::free(xwayland);
    if (xwaylandExtension || HasXWaylandOutputs(display)) return false;
    forwardInto = &input;
    for (int type : kInputTypes) {
        const WireToEvent xlib = XESetWireToEvent(display, type, KeepInput);
        if (xlib != KeepInput) xlibConversion[type] = xlib;
    }
    blankCursor_ = MakeBlankCursor(display, DefaultRootWindow(display));
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        Cover cover;
        cover.screen = screen;
        cover.root = RootWindow(display, screen);
        cover.parent = CoverParent(display, screen);
        cover.width = DisplayWidth(display, screen);
        cover.height = DisplayHeight(display, screen);
        // The root's own changes of size (monitors added, xrandr) are reported to us.
        XSelectInput(display, cover.root, StructureNotifyMask);
        covers_.push_back(cover);
        make(covers_.back());
    }
    // The grabs that follow wait for the server, which has done all this by then.
    XFlush(display);
    return true;
}

int GuardianCover::connection() const { return ConnectionNumber(Dpy(display_)); }

void GuardianCover::make(Cover& cover) {
    Display* display = Dpy(display_);
    cover.window = CreateBlackCover(display, cover.screen, cover.parent,
                                    WholeRoot(cover.width, cover.height), blankCursor_, pidAtom_);
    XStoreName(display, cover.window, "quorin guardian");
    // A cover made anew under a running show goes below it: mapping puts a
    // window on top, so it is lowered first.
    if (!onTop_) XLowerWindow(display, cover.window);
    XMapWindow(display, cover.window);
    if (onTop_) XRaiseWindow(display, cover.window);
}

void GuardianCover::putBack(const Cover& cover) {
    Display* display = Dpy(display_);
    XMapWindow(display, cover.window);
    XMoveResizeWindow(display, cover.window, 0, 0, cover.width, cover.height);
    if (onTop_) XRaiseWindow(display, cover.window);
}

GuardianCover::Cover* GuardianCover::coverOnRoot(unsigned long root) {
    for (Cover& cover : covers_)
        if (cover.root == root) return &cover;
    return nullptr;
}

GuardianCover::Cover* GuardianCover::coverOf(unsigned long window) {
    for (Cover& cover : covers_)
        if (cover.window == window) return &cover;
    return nullptr;
}

void GuardianCover::setOnTop(bool onTop) {
    onTop_ = onTop;
    if (!onTop) return;
    for (const Cover& cover : covers_) putBack(cover);
    XFlush(Dpy(display_));
}

void GuardianCover::handleEvents() {
    Display* display = Dpy(display_);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        // Above a running show a cover is not raised: it keeps its place below.
        const auto repair = [&](const Cover& cover) {
            RepairCover(display, cover.window, cover.parent, WholeRoot(cover.width, cover.height),
                        event, onTop_);
        };
        switch (event.type) {
        case UnmapNotify:
            if (Cover* cover = coverOf(event.xunmap.window)) repair(*cover);
            break;
        case ConfigureNotify:
            if (Cover* grown = coverOnRoot(event.xconfigure.window)) {
                grown->width = event.xconfigure.width;
                grown->height = event.xconfigure.height;
                putBack(*grown);
            } else if (Cover* cover = coverOf(event.xconfigure.window)) {
                repair(*cover);
            }
            break;
        case ReparentNotify:
            if (Cover* cover = coverOf(event.xreparent.window)) repair(*cover);
            break;
        case DestroyNotify:
            if (Cover* cover = coverOf(event.xdestroywindow.window)) make(*cover);
            break;
        case VisibilityNotify:
            if (onTop_ && event.xvisibility.state != VisibilityUnobscured)
                if (Cover* cover = coverOf(event.xvisibility.window))
                    XRaiseWindow(display, cover->window);
            break;
        default:
            break;
        }
    }
    XFlush(display);
}

// Both asked before either answer is read: one round trip.
void GuardianCover::endClientsOf(const std::vector<unsigned long>& windows) {
    xcb_connection_t* c = XGetXCBConnection(Dpy(display_));
    for (unsigned long window : windows) xcb_kill_client(c, static_cast<uint32_t>(window));
}

bool GuardianCover::grab() {
    Display* display = Dpy(display_);
    xcb_connection_t* c = XGetXCBConnection(display);
    const xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display));
    const xcb_grab_keyboard_cookie_t keyboardAsked =
        xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const xcb_grab_pointer_cookie_t pointerAsked = xcb_grab_pointer(
        c, 0, root, static_cast<uint16_t>(kPointerEvents), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
        XCB_NONE, static_cast<xcb_cursor_t>(blankCursor_), XCB_CURRENT_TIME);
    // A failed grab reads as not granted, whatever stopped it.
    const auto status = [](auto* reply) {
        const int granted = reply ? int{reply->status} : int{XCB_GRAB_STATUS_NOT_VIEWABLE};
        std::free(reply);
        return granted;
    };
    const int keyboard = status(xcb_grab_keyboard_reply(c, keyboardAsked, nullptr));
    const int pointer = status(xcb_grab_pointer_reply(c, pointerAsked, nullptr));
    keyboardHeldByOther_ = keyboard == XCB_GRAB_STATUS_ALREADY_GRABBED;
    grabbed_ = keyboard == XCB_GRAB_STATUS_SUCCESS && pointer == XCB_GRAB_STATUS_SUCCESS;
    // A held key then sends presses alone, which the show tells as repeats.
    // Its round trip comes after the lock is up, before any key is handed on.
    if (grabbed_ && !repeatsDetectable_) {
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(display, True, &detectable);
        repeatsDetectable_ = true;
    }
    return grabbed_;
}

void GuardianCover::ungrab() {
    Display* display = Dpy(display_);
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    grabbed_ = false;
}

void GuardianCover::uncover() {
    Display* display = Dpy(display_);
    for (const Cover& cover : covers_) {
        XUnmapWindow(display, cover.window);
        ReleaseCoverParent(display, cover.screen, cover.parent);
    }
    XSync(display, False);
}

}  // namespace platform::x11

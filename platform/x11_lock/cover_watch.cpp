#include "platform/x11_lock/cover_watch.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xcomposite.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// For requests sent as they stand (MakeBlankCursor); last, for it defines
// min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace platform::x11 {

namespace {

// Every cover this process made, also those already gone: their errors may
// still be on the way. A handful in a whole run.
std::vector<Window> covers;
std::vector<Window> lost;

constexpr unsigned char kSetInputFocusRequest = 42;  // X_SetInputFocus

bool Remembered(XID id) { return std::find(covers.begin(), covers.end(), id) != covers.end(); }

bool IsPutInPlace(const XConfigureEvent& c, const IntRect& bounds) {
    return c.x == bounds.x && c.y == bounds.y && c.width == bounds.width &&
           c.height == bounds.height && c.border_width == 0;
}

// Asked of the server, not taken from events, which may be stale or unseen.
// True when the window had to be moved back.
bool PutUnder(Display* display, Window window, Window parent, const IntRect& bounds) {
    Window root = 0, now = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &now, &children, &count)) return false;
    if (children) XFree(children);
    if (now == parent || now == 0) return false;
    // A mapped window is unmapped for the move and mapped again after it.
    XReparentWindow(display, window, parent, bounds.x, bounds.y);
    return true;
}

}  // namespace

void RememberCover(Window window) {
    if (!Remembered(window)) covers.push_back(window);
}

bool IsCoverError(const XErrorEvent& error) {
    // The focus is refused a window that another client has just unmapped;
    // the unmap is answered, and the focus taken again, as its event comes.
    if (error.error_code == BadMatch && error.request_code == kSetInputFocusRequest) return true;
    if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
    if (!Remembered(error.resourceid)) return false;
    if (std::find(lost.begin(), lost.end(), error.resourceid) == lost.end())
        lost.push_back(static_cast<Window>(error.resourceid));
    return true;
}

bool AnyCoverLost() { return !lost.empty(); }

bool TakeCoverLoss(Window window) {
    auto it = std::find(lost.begin(), lost.end(), window);
    if (it == lost.end()) return false;
    lost.erase(it);
    return true;
}

Window CoverParent(Display* display, int screen) {
    int event = 0, error = 0, major = 0, minor = 2;
    const Window root = RootWindow(display, screen);
    // The overlay came with version 0.3.
    if (!XCompositeQueryExtension(display, &event, &error) ||
        !XCompositeQueryVersion(display, &major, &minor) || (major == 0 && minor < 3))
        return root;
    const Window overlay = XCompositeGetOverlayWindow(display, root);
    return overlay ? overlay : root;
}

void ReleaseCoverParent(Display* display, int screen, Window parent) {
    if (parent != RootWindow(display, screen)) XCompositeReleaseOverlayWindow(display, parent);
}

CoverRepair RepairCover(Display* display, Window window, Window parent, const IntRect& bounds,
                        const XEvent& event, bool raise) {
    const auto map = raise ? XMapRaised : XMapWindow;
    switch (event.type) {
    case DestroyNotify:
        return event.xdestroywindow.window == window ? CoverRepair::Destroyed
                                                     : CoverRepair::Unharmed;
    case UnmapNotify:
        if (event.xunmap.window != window) return CoverRepair::Unharmed;
        // The unmap may be the first half of a reparent, whose other events
        // may never be seen: the parent is asked of the server.
        PutUnder(display, window, parent, bounds);
        map(display, window);
        break;
    case ReparentNotify:
        if (event.xreparent.window != window || event.xreparent.parent == parent)
            return CoverRepair::Unharmed;
        if (!PutUnder(display, window, parent, bounds)) return CoverRepair::Unharmed;
        map(display, window);
        break;
    case ConfigureNotify:
        if (event.xconfigure.window != window || IsPutInPlace(event.xconfigure, bounds))
            return CoverRepair::Unharmed;
        XSetWindowBorderWidth(display, window, 0);
        XMoveResizeWindow(display, window, bounds.x, bounds.y, static_cast<unsigned>(bounds.width),
                          static_cast<unsigned>(bounds.height));
        if (raise) XRaiseWindow(display, window);
        break;
    default:
        return CoverRepair::Unharmed;
    }
    XFlush(display);
    return CoverRepair::PutBack;
}

bool RootSize(Display* display, int screen, int& width, int& height) {
    Window root;
    int x, y;
    unsigned w, h, border, depth;
    // Asked of the server: the numbers Xlib took at connection time go stale
    // when the screen is resized.
    if (!XGetGeometry(display, RootWindow(display, screen), &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return width > 0 && height > 0;
}

void WatchRoot(Display* display, int screen) {
    const Window root = RootWindow(display, screen);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return;
    XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
    XFlush(display);
}

bool IsRootResize(const XEvent& event, Window root, int& width, int& height) {
    if (event.type != ConfigureNotify || event.xconfigure.window != root) return false;
    width = event.xconfigure.width;
    height = event.xconfigure.height;
    return true;
}

// Xlib tells libXcursor of every bitmap and cursor it makes, loading it for
// that, and libXcursor reads the user's resources and cursor themes:
// milliseconds of the lock's start for a cursor nobody sees. So the bitmap
// and the cursor are asked for as the requests stand.
Cursor MakeBlankCursor(Display* display, Window root) {
    Display* dpy = display;  // the name Xlib's request macros use
    LockDisplay(dpy);
    xCreatePixmapReq* bitmap;
    GetReq(CreatePixmap, bitmap);
    const Pixmap blank = XAllocID(dpy);
    bitmap->depth = 1;
    bitmap->pid = static_cast<CARD32>(blank);
    bitmap->drawable = static_cast<CARD32>(root);
    bitmap->width = bitmap->height = 1;
    UnlockDisplay(dpy);
    SyncHandle();
    // A new pixmap may hold anything; its one pixel cleared shows nothing.
    GC clear = XCreateGC(display, blank, 0, nullptr);
    XFillRectangle(display, blank, clear, 0, 0, 1, 1);
    XFreeGC(display, clear);
    LockDisplay(dpy);
    xCreateCursorReq* cursorRequest;
    GetReq(CreateCursor, cursorRequest);
    const Cursor cursor = XAllocID(dpy);
    cursorRequest->cid = static_cast<CARD32>(cursor);
    cursorRequest->source = cursorRequest->mask = static_cast<CARD32>(blank);
    cursorRequest->foreRed = cursorRequest->foreGreen = cursorRequest->foreBlue = 0;
    cursorRequest->backRed = cursorRequest->backGreen = cursorRequest->backBlue = 0;
    cursorRequest->x = cursorRequest->y = 0;
    UnlockDisplay(dpy);
    SyncHandle();
    XFreePixmap(display, blank);
    return cursor;
}

Window CreateBlackCover(Display* display, int screen, Window parent, const IntRect& bounds,
                        Cursor cursor, Atom pidProperty) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask;
    attributes.cursor = cursor;
    const Window window = XCreateWindow(
        display, parent, bounds.x, bounds.y, static_cast<unsigned>(bounds.width),
        static_cast<unsigned>(bounds.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel | CWEventMask | CWCursor, &attributes);
    // As every window of ours is marked: tools find the covers by the process.
    const long pid = getpid();
    if (pidProperty == None) pidProperty = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, pidProperty, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    RememberCover(window);
    return window;
}

Window OpenScreenCover(Display* display, int screen, Window parent, const IntRect& bounds) {
    const Cursor cursor = MakeBlankCursor(display, RootWindow(display, screen));
    const Window window = CreateBlackCover(display, screen, parent, bounds, cursor);
    XFreeCursor(display, cursor);
    XMapRaised(display, window);
    XFlush(display);
    return window;
}

void CloseScreenCover(Display* display, Window window) {
    XDestroyWindow(display, window);
    XFlush(display);
}

}  // namespace platform::x11

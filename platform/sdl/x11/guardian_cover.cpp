#include "platform/sdl/x11/guardian_cover.h"

#include "platform/sdl/x11/cover_watch.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::sdl {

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

}  // namespace

GuardianCover::~GuardianCover() {
    if (!display_) return;
    // Xlib cannot close a connection it lost; only its socket is let go.
    if (lost_)
        close(ConnectionNumber(Dpy(display_)));
    else
        XCloseDisplay(Dpy(display_));
}

bool GuardianCover::open(bool onTop) {
    onTop_ = onTop;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    display_ = display;
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(IgnoreErrors);
    XSetIOErrorHandler(QuietIOError);
    XSetIOErrorExitHandler(display, MarkLost, &lost_);
    blankCursor_ = MakeBlankCursor(display, DefaultRootWindow(display));
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        Cover cover;
        cover.screen = screen;
        cover.root = RootWindow(display, screen);
        cover.width = DisplayWidth(display, screen);
        cover.height = DisplayHeight(display, screen);
        // The root's own changes of size (monitors added, xrandr) are reported to us.
        XSelectInput(display, cover.root, StructureNotifyMask);
        covers_.push_back(cover);
        make(covers_.back());
    }
    XSync(display, False);
    return true;
}

int GuardianCover::connection() const { return ConnectionNumber(Dpy(display_)); }

void GuardianCover::make(Cover& cover) {
    Display* display = Dpy(display_);
    cover.window =
        CreateBlackCover(display, cover.screen, WholeRoot(cover.width, cover.height), blankCursor_);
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
            RepairCover(display, cover.window, cover.root, WholeRoot(cover.width, cover.height),
                        event, onTop_);
        };
        switch (event.type) {
        case UnmapNotify:
            if (Cover* cover = coverOf(event.xunmap.window)) {
                // The grabs went with the cover's visibility.
                if (cover->window == grabWindow()) grabbed_ = false;
                repair(*cover);
            }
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
            if (Cover* cover = coverOf(event.xdestroywindow.window)) {
                if (cover->window == grabWindow()) grabbed_ = false;
                make(*cover);
            }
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

unsigned long GuardianCover::grabWindow() const {
    for (const Cover& cover : covers_)
        if (cover.screen == DefaultScreen(Dpy(display_))) return cover.window;
    return 0;
}

bool GuardianCover::grab() {
    Display* display = Dpy(display_);
    const Window window = grabWindow();
    const int keyboard =
        XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const int pointer = XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask,
                                     GrabModeAsync, GrabModeAsync, None, blankCursor_, CurrentTime);
    // Half a grab is kept: what we hold, no other client can take meanwhile.
    grabbed_ = keyboard == GrabSuccess && pointer == GrabSuccess;
    return grabbed_;
}

void GuardianCover::ungrab() {
    Display* display = Dpy(display_);
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    grabbed_ = false;
}

}  // namespace platform::sdl

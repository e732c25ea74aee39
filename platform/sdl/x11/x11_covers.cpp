// The covers of the X11 window system: the show's covering window held
// against other X clients, and the plain black covers of the other screens.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/x11_lock/cover_watch.h"
#include "platform/sdl/x11/guardian_link.h"
#include "platform/x11_lock/sleep_lock.h"
#include "platform/sdl/x11/x11_native.h"
#include "platform/sdl/x11/x11_window_system.h"

namespace platform::sdl {

namespace {

bool IsObscuredNotice(const XEvent& event, Window window) {
    return event.type == VisibilityNotify && event.xvisibility.window == window &&
           event.xvisibility.state != VisibilityUnobscured;
}

// Nothing of ours takes input there: put back is enough.
void AnswerScreenCoverEvent(Display* display, Window& cover, int screen, Window parent,
                            const IntRect& bounds, const XEvent& event) {
    if (IsObscuredNotice(event, cover)) {
        XRaiseWindow(display, cover);
        XFlush(display);
        return;
    }
    if (RepairCover(display, cover, parent, bounds, event) != CoverRepair::Destroyed) return;
    TakeCoverLoss(cover);
    cover = OpenScreenCover(display, screen, parent, bounds);
}

}  // namespace

// Only a lock goes into the overlay: a show without protection stays where
// the desktop's tools find it.
unsigned long X11WindowSystem::coverParent(Display* display, int screen) {
    if (!RunsUnderGuardian()) return RootWindow(display, screen);
    auto known = coverParents_.find(screen);
    if (known != coverParents_.end()) return known->second;
    return coverParents_[screen] = CoverParent(display, screen);
}

int X11WindowSystem::screenOf(SDL_Window* cover) {
    const Shown* shown = find(cover);
    return shown ? shown->screen : 0;
}

bool X11WindowSystem::watchCover(SDL_Window* cover, int& screenWidth, int& screenHeight) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(cover, display, xwindow)) return false;
    RememberCover(xwindow);
    X11Session::watchVisibility(cover);
    const int screen = ScreenOf(display, xwindow);
    windows_[cover].screen = screen;
    WatchRoot(display, screen);
    // SDL makes its windows on the root; into the overlay goes the cover, on
    // top of what lies there (the guardian's cover).
    const Window parent = coverParent(display, screen);
    if (parent != RootWindow(display, screen)) XReparentWindow(display, xwindow, parent, 0, 0);
    // The size measured was the default screen's; SDL may have put the window on another.
    return RootSize(display, screen, screenWidth, screenHeight);
}

CoverNews X11WindowSystem::readCoverEvent(const SDL_SysWMmsg* message, SDL_Window* cover) {
    CoverNews news;
    const XEvent* event = X11EventOf(message);
    Display* display;
    Window xwindow;
    if (!event || !X11NativeOf(cover, display, xwindow)) return news;
    news.read = true;
    if (IsRootResize(*event, RootWindow(display, screenOf(cover)), news.width, news.height)) {
        news.screenGrew = true;
        return news;
    }
    news.obscured = IsObscuredNotice(*event, xwindow);
    const int type = event->type;
    // SDL passes over the focus events that a grab makes, ours among them:
    // answering those with a grab again made more of them, a dozen grabs and
    // as many looks at the keyboard's state before the first frame.
    const bool focusMoved = (type == FocusIn || type == FocusOut) &&
                            event->xfocus.mode != NotifyGrab && event->xfocus.mode != NotifyUngrab;
    news.sdlGrabsAgain = (focusMoved || type == MapNotify || type == ConfigureNotify) &&
                         event->xany.window == xwindow;
    return news;
}

CoverHarm X11WindowSystem::repairCover(const SDL_SysWMmsg* message, SDL_Window* cover,
                                       const IntRect& bounds) {
    const XEvent* event = X11EventOf(message);
    Display* display;
    Window xwindow;
    if (!event || !X11NativeOf(cover, display, xwindow)) return CoverHarm::Unharmed;
    const CoverRepair repair =
        RepairCover(display, xwindow, coverParent(display, screenOf(cover)), bounds, *event);
    for (ScreenCover& other : screenCovers_)
        AnswerScreenCoverEvent(display, other.window, other.screen,
                               coverParent(display, other.screen), other.bounds, *event);
    switch (repair) {
    case CoverRepair::PutBack:
        return CoverHarm::PutBack;
    case CoverRepair::Destroyed:
        return CoverHarm::Destroyed;
    default:
        return CoverHarm::Unharmed;
    }
}

void X11WindowSystem::resizeCover(SDL_Window* cover, const IntRect& bounds) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(cover, display, xwindow)) return;
    XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.width),
                      static_cast<unsigned>(bounds.height));
}

bool X11WindowSystem::coverLost(SDL_Window* cover) {
    Display* display;
    Window xwindow;
    if (!AnyCoverLost() || !X11NativeOf(cover, display, xwindow)) return false;
    const bool lost = TakeCoverLoss(xwindow);
    for (ScreenCover& other : screenCovers_)
        if (TakeCoverLoss(other.window))
            other.window = OpenScreenCover(display, other.screen,
                                           coverParent(display, other.screen), other.bounds);
    return lost;
}

// SDL's requests for the window that is gone fail; those errors are dropped.
// SDL may also wait for the window's unmap, which never comes for a window
// destroyed with its parent, or whose unmap SDL did not see: it finds one waiting.
void X11WindowSystem::coverDestroyed(SDL_Window* cover) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(cover, display, xwindow)) return;
    TakeCoverLoss(xwindow);  // known now, from an event or an error, whichever came first
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = display;
    unmapped.xunmap.event = xwindow;
    unmapped.xunmap.window = xwindow;
    XPutBackEvent(display, &unmapped);
}

void X11WindowSystem::coverOtherScreens(SDL_Window* cover) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(cover, display, xwindow)) return;
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (screen == screenOf(cover)) continue;
        ScreenCover other;
        other.screen = screen;
        if (!RootSize(display, screen, other.bounds.width, other.bounds.height)) continue;
        other.window = OpenScreenCover(display, screen, coverParent(display, screen), other.bounds);
        screenCovers_.push_back(other);
    }
}

void X11WindowSystem::uncoverOtherScreens(SDL_Window* cover) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(cover, display, xwindow)) return;
    for (const ScreenCover& other : screenCovers_) CloseScreenCover(display, other.window);
    screenCovers_.clear();
}

void X11WindowSystem::coverPresented(SDL_Window* cover) {
    Display* display;
    Window xwindow;
    if (X11NativeOf(cover, display, xwindow)) ReleaseSleepLock(display);
}

}  // namespace platform::sdl

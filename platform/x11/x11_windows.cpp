// The backend's windows: made, moved, described to the window manager, and
// their pixels presented.
#include <poll.h>

#include <algorithm>
#include <cstdio>

#include "platform/x11/clip_rects.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11_lock/sleep_lock.h"

namespace platform::x11 {

namespace {

constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | FocusChangeMask |
                               ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               KeyPressMask | KeyReleaseMask;

// A window manager maps a managed window when it has framed it; a cover is
// mapped at once. One that is starting may lose the request (openbox does,
// in its first moments), which is then made again.
constexpr int kLongestMapWait = 1000;
constexpr int kMapRequestAgainAfter = 200;

Bool IsMapOf(Display*, XEvent* event, XPointer window) {
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(window);
}

}  // namespace

X11Backend::Native* X11Backend::find(NativeId id) {
    // Asked for on every drawing call, nearly always for the window asked last.
    if (id != 0 && id == lastFound_) return lastNative_;
    auto it = windows_.find(id);
    if (it == windows_.end()) return nullptr;
    lastFound_ = id;
    lastNative_ = &it->second;
    return lastNative_;
}

NativeId X11Backend::idOf(Window window) const {
    for (const auto& [id, native] : windows_)
        if (native.window == window) return id;
    return 0;
}

void X11Backend::nameWindowsForKeys() {
    std::map<unsigned long, NativeId> ours;
    for (const auto& [id, native] : windows_)
        if (native.window) ours[native.window] = id;
    keyboard_.nameWindows(std::move(ours));
}

void X11Backend::attachPixels(Native& native) {
    native.blank = false;
    const int width = native.bounds.width, height = native.bounds.height;
    // Tiles go on a quiet connection: what the server says of them waits
    // there for the next present, and never wakes the show.
    if (static_cast<size_t>(width) * height * sizeof(uint32_t) > kLargestFlatBuffer && !quiet_)
        quiet_ = XOpenDisplay(DisplayString(display_));
    native.pixels.attachAnyVisual(display_, native.window, width, height,
                                  program_invocation_short_name, quiet_);
}

// The map is waited for: what is put into a window before it is mapped is lost.
void X11Backend::waitUntilMapped(Native& native) {
    const uint32_t start = MillisecondsSinceBoot();
    int askedAt = 0;
    XEvent mapped;
    XMapRaised(display_, native.window);
    XFlush(display_);
    while (!XCheckIfEvent(display_, &mapped, IsMapOf, reinterpret_cast<XPointer>(&native.window))) {
        const int spent = static_cast<int>(MillisecondsSinceBoot() - start);
        if (spent >= kLongestMapWait) return;
        if (spent - askedAt >= kMapRequestAgainAfter) {
            askedAt = spent;
            XMapRaised(display_, native.window);
            XFlush(display_);
        }
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, std::min(kLongestMapWait, askedAt + kMapRequestAgainAfter) - spent);
        XEventsQueued(display_, QueuedAfterReading);
    }
    native.mapped = true;
}

bool X11Backend::openNative(Native& native) {
    const int screen = DefaultScreen(display_);
    // A copy that covers the screen is a show: a lock started from now on
    // does not start over it.
    if (native.coversScreen) copies_.nowCoversScreen();
    XSetWindowAttributes attributes{};
    unsigned long given = CWBorderPixel | CWEventMask | CWCursor | CWOverrideRedirect;
    // A cover lies above every other client, managed by no window manager,
    // and black until it is drawn on: the server clears it, and no black
    // pixel need be written or sent. Another window keeps what lay below
    // until its first picture, so that nothing flickers.
    attributes.override_redirect = native.coversScreen;
    if (native.coversScreen) {
        attributes.background_pixel = 0;  // black in every true-colour visual
        given |= CWBackPixel;
    } else {
        attributes.background_pixmap = None;
        given |= CWBackPixmap;
    }
    attributes.event_mask = kWindowEvents | (native.coversScreen ? VisibilityChangeMask : 0);
    attributes.cursor = cursorShown_ ? None : cursorForWindows();
    const IntRect& b = native.bounds;
    native.window =
        XCreateWindow(display_, RootWindow(display_, screen), b.x, b.y,
                      static_cast<unsigned>(b.width), static_cast<unsigned>(b.height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, given, &attributes);
    if (!native.window) return false;
    native.screen = screen;
    native.mapped = false;
    DescribeWindow(display_, atoms_, native.window, b, native.coversScreen);
    SetWindowTitle(display_, atoms_, native.window, native.title);
    attachPixels(native);
    if (native.coversScreen) watchCover(native);
    waitUntilMapped(native);
    // Without a window manager nobody else gives a new window the keyboard.
    giveFocus(native);
    return true;
}

void X11Backend::closeNative(Native& native) {
    // Before the window goes: the server must not be left reading its pixels.
    native.pixels.release();
    if (native.window) XDestroyWindow(display_, native.window);
    XFlush(display_);
    native.window = 0;
    native.mapped = false;
}

void X11Backend::giveFocus(Native& native) {
    if (!native.mapped) return;
    XSetInputFocus(display_, native.window, RevertToParent, CurrentTime);
    XFlush(display_);
}

// Shows every pixel again, as when the server has lost what the window showed;
// false when nothing was lost, the window having shown only its black background.
bool X11Backend::presentAll(Native& native) {
    if (native.blank && !native.presented) return false;
    const PixelBuffer drawn = native.pixels.pixels();
    if (!HasPixels(drawn)) return false;
    const IntRect whole{0, 0, drawn.width, drawn.height};
    native.pixels.present(&whole, 1);
    return true;
}

NativeId X11Backend::createWindow(const NativeWindowSpec& spec) {
    const NativeId id = nextId_;
    Native& native = windows_[id];
    native.coversScreen = spec.coversScreen;
    native.bounds = spec.coversScreen ? IntRect{0, 0, screenWidth(), screenHeight()} : spec.bounds;
    native.title = spec.titleUtf8;
    if (native.bounds.width <= 0 || native.bounds.height <= 0 || !openNative(native)) {
        closeNative(native);
        windows_.erase(id);
        lastFound_ = 0;
        return 0;
    }
    ++nextId_;
    native.blank = native.coversScreen && native.pixels.attached();
    if (native.coversScreen) coverOtherScreens(native.screen);
    nameWindowsForKeys();
    return id;
}

void X11Backend::destroyWindow(NativeId window) {
    Native* native = find(window);
    if (!native) return;
    if (native->coversScreen) uncoverOtherScreens();
    closeNative(*native);
    if (window == lastFound_) lastFound_ = 0;
    windows_.erase(window);
    if (grabbing_ == window) grabbing_ = 0;
    if (grabWanted_ == window) grabWanted_ = 0;
    nameWindowsForKeys();
}

void X11Backend::moveWindow(NativeId window, const IntRect& bounds) {
    Native* native = find(window);
    if (!native || native->coversScreen || bounds.width <= 0 || bounds.height <= 0) return;
    const bool resized =
        bounds.width != native->bounds.width || bounds.height != native->bounds.height;
    native->bounds = bounds;
    // The size hints first: they hold the window manager to the size.
    SetPlacement(display_, native->window, bounds);
    XMoveResizeWindow(display_, native->window, bounds.x, bounds.y,
                      static_cast<unsigned>(bounds.width), static_cast<unsigned>(bounds.height));
    if (resized) attachPixels(*native);
    XFlush(display_);
}

void X11Backend::setTitle(NativeId window, const std::string& utf8) {
    Native* native = find(window);
    if (!native) return;
    native->title = utf8;
    SetWindowTitle(display_, atoms_, native->window, utf8);
    XFlush(display_);
}

void X11Backend::raiseWindow(NativeId window) {
    Native* native = find(window);
    if (!native) return;
    XRaiseWindow(display_, native->window);
    if (native->mapped && !native->coversScreen) AskToActivate(display_, atoms_, native->window);
    giveFocus(*native);
}

PixelBuffer X11Backend::pixels(NativeId window) {
    Native* native = find(window);
    if (!native) return PixelBuffer{};
    PixelBuffer buffer = native->pixels.pixels();
    buffer.blank = native->blank;
    return buffer;
}

void X11Backend::present(NativeId window, const IntRect* rects, int count) {
    Native* native = find(window);
    if (!native || count <= 0) return;
    const PixelBuffer drawn = native->pixels.pixels();
    if (!HasPixels(drawn)) return;
    ClipToBuffer(rects, count, drawn, shownRects_);
    if (shownRects_.empty()) return;
    native->presented = true;
    native->pixels.present(shownRects_.data(), static_cast<int>(shownRects_.size()));
    // The screen is covered now: a sleep waiting for the lock may go on.
    if (native->coversScreen) ReleaseSleepLock(display_);
    if (bench_ && !firstPresentDone_) {
        firstPresentDone_ = true;
        std::fprintf(stderr, "quorin-bench: first present %.1f ms after start (wall clock %.1f)\n",
                     MillisecondsSinceStart(), WallClockMilliseconds());
    }
}

}  // namespace platform::x11

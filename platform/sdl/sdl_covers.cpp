// The covering windows held against other X clients. Each harm another client
// does them is undone as its event comes, and the focus and the grabs are
// taken again; a cover destroyed under us is made anew, showing what it showed.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/x11/cover_watch.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

namespace {

struct Snapshot {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

Snapshot TakeSnapshot(const PixelBuffer& from) {
    Snapshot shot;
    if (!from.pixels) return shot;
    shot.width = from.width;
    shot.height = from.height;
    shot.pixels.resize(static_cast<size_t>(from.width) * from.height);
    for (int y = 0; y < from.height; ++y)
        std::copy_n(from.pixels + static_cast<size_t>(y) * from.pitch, from.width,
                    shot.pixels.begin() + static_cast<long>(y) * from.width);
    return shot;
}

// What lies outside the snapshot stays as the new buffer has it: black.
void PutSnapshot(const Snapshot& shot, const PixelBuffer& to) {
    if (!to.pixels) return;
    const int width = std::min(shot.width, to.width), height = std::min(shot.height, to.height);
    for (int y = 0; y < height; ++y)
        std::copy_n(shot.pixels.begin() + static_cast<long>(y) * shot.width, width,
                    to.pixels + static_cast<size_t>(y) * to.pitch);
}

}  // namespace

void SdlBackend::watchCover(Native& native) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(native.window, display, xwindow)) return;
    RememberCover(xwindow);
    X11Session::watchVisibility(native.window);
    native.xScreen = ScreenOf(display, xwindow);
    WatchRoot(display, native.xScreen);
    // The size measured was the default screen's; SDL may have put the window on another.
    int width, height;
    if (RootSize(display, native.xScreen, width, height)) growCover(native, width, height);
}

void SdlBackend::answerCoverEvent(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    notePointerOnRoot(event);
    for (auto& [id, native] : windows_) {
        Display* display;
        Window xwindow;
        if (!native.coversScreen || !X11NativeOf(native.window, display, xwindow)) continue;
        int width, height;
        if (IsRootResize(event, RootWindow(display, native.xScreen), width, height)) {
            growCover(native, width, height);
            return;
        }
        // A client that maps a window later lands above the saver: push it back
        // down, unless the window is one of ours.
        if (windows_.size() == 1 && X11Session::isObscuredNotice(message, native.window))
            SDL_RaiseWindow(native.window);
        const bool sdlRegrabs = event.type == FocusIn || event.type == FocusOut ||
                                event.type == MapNotify || event.type == ConfigureNotify;
        if (sdlRegrabs && event.xany.window == xwindow && grabbing_ == id) keepPointerFree(native);
        repairCover(id, native, event);
        for (ScreenCover& cover : screenCovers_) answerScreenCoverEvent(display, cover, event);
        return;
    }
}

void SdlBackend::notePointerOnRoot(const XEvent& event) {
    switch (event.type) {
    case MotionNotify:
        rootPointerX_ = event.xmotion.x_root;
        rootPointerY_ = event.xmotion.y_root;
        break;
    case ButtonPress:
    case ButtonRelease:
        rootPointerX_ = event.xbutton.x_root;
        rootPointerY_ = event.xbutton.y_root;
        break;
    case EnterNotify:
    case LeaveNotify:
        rootPointerX_ = event.xcrossing.x_root;
        rootPointerY_ = event.xcrossing.y_root;
        break;
    default:
        // SDL may take the pointer's motion from XInput 2, whose events it
        // does not pass on: its place in the window is all there is then.
        rootPointerKnown_ = false;
        return;
    }
    rootPointerKnown_ = true;
}

void SdlBackend::repairCover(NativeId id, Native& native, const XEvent& event) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(native.window, display, xwindow)) return;
    switch (
        RepairCover(display, xwindow, RootWindow(display, native.xScreen), native.bounds, event)) {
    case CoverHarm::Unharmed:
        return;
    case CoverHarm::PutBack:
        retakeInput(id, native);
        return;
    case CoverHarm::Destroyed:
        replaceCover(id, native);
        return;
    }
}

void SdlBackend::retakeInput(NativeId id, Native& native) {
    SDL_RaiseWindow(native.window);
    SDL_SetWindowInputFocus(native.window);
    if (grabWanted_ != id) return;
    // The server drops a grab whose window stops being viewable, without a
    // word. One that is not viewable yet (its parent is being changed) is
    // grabbed when the next event about it has been answered.
    if (grabbing_ == id) grabbing_ = 0;
    takeGrab(id, native);
}

void SdlBackend::replaceCover(NativeId id, Native& native) {
    const Snapshot shown = TakeSnapshot(bufferOf(native));
    const std::string title = SDL_GetWindowTitle(native.window);
    releaseSurface(native);
    // SDL's requests for the window that is gone fail; those errors are
    // dropped. SDL may also wait for the window's unmap, which never comes for
    // a window destroyed with its parent, or whose unmap SDL did not see: it
    // finds one waiting.
    Display* display;
    Window xwindow;
    if (X11NativeOf(native.window, display, xwindow)) {
        TakeCoverLoss(xwindow);  // known now, from an event or an error, whichever came first
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = xwindow;
        unmapped.xunmap.window = xwindow;
        XPutBackEvent(display, &unmapped);
    }
    SDL_DestroyWindow(native.window);
    native.window = nullptr;
    native.surface = nullptr;
    native.own.clear();
    if (grabbing_ == id) grabbing_ = 0;
    if (!openNative(native, title.c_str())) {
        std::fprintf(stderr, "quorin: cannot cover the screen again: %s\n", SDL_GetError());
        return;
    }
    PutSnapshot(shown, bufferOf(native));
    presentAll(native);
    retakeInput(id, native);
}

void SdlBackend::replaceLostCovers() {
    if (!AnyCoverLost()) return;
    for (auto& [id, native] : windows_) {
        Display* display;
        Window xwindow;
        if (!native.coversScreen || !X11NativeOf(native.window, display, xwindow)) continue;
        if (TakeCoverLoss(xwindow)) replaceCover(id, native);
        for (ScreenCover& cover : screenCovers_)
            if (TakeCoverLoss(cover.window))
                cover.window = OpenScreenCover(display, cover.screen, cover.bounds);
    }
}

// The show goes on at the size it started with; only the cover grows, so that
// no part of a larger screen shows what lies below.
void SdlBackend::growCover(Native& native, int width, int height) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(native.window, display, xwindow)) return;
    if (width <= native.bounds.width && height <= native.bounds.height) return;
    native.bounds.width = std::max(width, native.bounds.width);
    native.bounds.height = std::max(height, native.bounds.height);
    XMoveResizeWindow(display, xwindow, native.bounds.x, native.bounds.y,
                      static_cast<unsigned>(native.bounds.width),
                      static_cast<unsigned>(native.bounds.height));
    reattachKeepingPixels(native);
}

void SdlBackend::reattachKeepingPixels(Native& native) {
    const Snapshot shown = TakeSnapshot(bufferOf(native));
    releaseSurface(native);
    attachSurface(native);
    PutSnapshot(shown, bufferOf(native));
    presentAll(native);
}

void SdlBackend::coverOtherScreens(Native& native) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(native.window, display, xwindow)) return;
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (screen == native.xScreen) continue;
        ScreenCover cover;
        cover.screen = screen;
        if (!RootSize(display, screen, cover.bounds.width, cover.bounds.height)) continue;
        cover.window = OpenScreenCover(display, screen, cover.bounds);
        screenCovers_.push_back(cover);
    }
}

void SdlBackend::answerScreenCoverEvent(Display* display, ScreenCover& cover, const XEvent& event) {
    if (event.type == VisibilityNotify && event.xvisibility.window == cover.window &&
        event.xvisibility.state != VisibilityUnobscured) {
        XRaiseWindow(display, cover.window);
        XFlush(display);
        return;
    }
    // Nothing of ours takes input there: put back is enough.
    if (RepairCover(display, cover.window, RootWindow(display, cover.screen), cover.bounds,
                    event) != CoverHarm::Destroyed)
        return;
    TakeCoverLoss(cover.window);
    cover.window = OpenScreenCover(display, cover.screen, cover.bounds);
}

void SdlBackend::uncoverOtherScreens(Native& native) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(native.window, display, xwindow)) return;
    for (const ScreenCover& cover : screenCovers_) CloseScreenCover(display, cover.window);
    screenCovers_.clear();
}

}  // namespace platform::sdl

// The covering windows held against other clients. Each harm another client
// does them is undone as its event comes, and the focus and the grabs are
// taken again; a cover destroyed under us is made anew, showing what it
// showed. Also the plain black covers of the screens the show is not on.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/pixel_tiles.h"
#include "platform/x11/guardian_link.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11_lock/cover_watch.h"

namespace platform::x11 {

namespace {

struct Snapshot {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

Snapshot TakeSnapshot(const PixelBuffer& from) {
    Snapshot shot;
    if (!HasPixels(from)) return shot;
    shot.width = from.width;
    shot.height = from.height;
    shot.pixels.resize(static_cast<size_t>(from.width) * from.height);
    for (int y = 0; y < from.height; ++y)
        ReadRow(from, 0, y, from.width, shot.pixels.data() + static_cast<size_t>(y) * from.width);
    return shot;
}

// What lies outside the snapshot stays as the new buffer has it: black.
void PutSnapshot(const Snapshot& shot, const PixelBuffer& to) {
    if (!HasPixels(to)) return;
    const int width = std::min(shot.width, to.width), height = std::min(shot.height, to.height);
    for (int y = 0; y < height; ++y)
        WriteRow(to, 0, y, width, shot.pixels.data() + static_cast<size_t>(y) * shot.width);
}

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
Window X11Backend::coverParent(int screen) {
    if (!RunsUnderGuardian()) return RootWindow(display_, screen);
    auto known = coverParents_.find(screen);
    if (known != coverParents_.end()) return known->second;
    return coverParents_[screen] = CoverParent(display_, screen);
}

void X11Backend::watchCover(Native& native) {
    RememberCover(native.window);
    WatchRoot(display_, native.screen);
    // Into the overlay goes the cover, on top of what lies there (the guardian's cover).
    const Window parent = coverParent(native.screen);
    if (parent != RootWindow(display_, native.screen))
        XReparentWindow(display_, native.window, parent, 0, 0);
    // The size measured was the default screen's, and it may have grown since.
    int width = 0, height = 0;
    if (RootSize(display_, native.screen, width, height)) growCover(native, width, height);
}

void X11Backend::answerCoverEvent(const XEvent& event) {
    for (auto& [id, native] : windows_) {
        if (!native.coversScreen) continue;
        int width = 0, height = 0;
        if (IsRootResize(event, RootWindow(display_, native.screen), width, height)) {
            growCover(native, width, height);
            return;
        }
        // A client that maps a window later lands above the saver: push it back
        // down, unless the window is one of ours.
        if (windows_.size() == 1 && IsObscuredNotice(event, native.window)) {
            XRaiseWindow(display_, native.window);
            XFlush(display_);
        }
        const CoverRepair repair =
            RepairCover(display_, native.window, coverParent(native.screen), native.bounds, event);
        for (ScreenCover& other : screenCovers_)
            AnswerScreenCoverEvent(display_, other.window, other.screen, coverParent(other.screen),
                                   other.bounds, event);
        if (repair == CoverRepair::PutBack) retakeInput(id, native);
        if (repair == CoverRepair::Destroyed) replaceCover(id, native);
        return;
    }
}

void X11Backend::retakeInput(NativeId id, Native& native) {
    XRaiseWindow(display_, native.window);
    // Refused, and the error dropped, while the window is not mapped again yet.
    XSetInputFocus(display_, native.window, RevertToParent, CurrentTime);
    XFlush(display_);
    if (grabWanted_ != id) return;
    // The server drops a grab whose window stops being viewable, without a
    // word. One that is not viewable yet (its parent is being changed) is
    // grabbed when its map comes.
    if (grabbing_ == id) grabbing_ = 0;
    takeGrab(id, native);
}

void X11Backend::replaceCover(NativeId id, Native& native) {
    const Snapshot shown = TakeSnapshot(native.pixels.pixels());
    // Known now, from an event or an error, whichever came first.
    TakeCoverLoss(native.window);
    closeNative(native);
    if (grabbing_ == id) grabbing_ = 0;
    if (!openNative(native)) {
        std::fputs("quorin: cannot cover the screen again\n", stderr);
        return;
    }
    nameWindowsForKeys();
    PutSnapshot(shown, native.pixels.pixels());
    presentAll(native);
    retakeInput(id, native);
}

void X11Backend::replaceLostCovers() {
    if (!AnyCoverLost()) return;
    for (auto& [id, native] : windows_)
        if (native.coversScreen && TakeCoverLoss(native.window)) replaceCover(id, native);
    for (ScreenCover& other : screenCovers_)
        if (TakeCoverLoss(other.window))
            other.window =
                OpenScreenCover(display_, other.screen, coverParent(other.screen), other.bounds);
}

// The show goes on at the size it started with; only the cover grows, so that
// no part of a larger screen shows what lies below.
void X11Backend::growCover(Native& native, int width, int height) {
    if (width <= native.bounds.width && height <= native.bounds.height) return;
    native.bounds.width = std::max(width, native.bounds.width);
    native.bounds.height = std::max(height, native.bounds.height);
    XMoveResizeWindow(display_, native.window, native.bounds.x, native.bounds.y,
                      static_cast<unsigned>(native.bounds.width),
                      static_cast<unsigned>(native.bounds.height));
    reattachKeepingPixels(native);
}

void X11Backend::reattachKeepingPixels(Native& native) {
    const Snapshot shown = TakeSnapshot(native.pixels.pixels());
    native.pixels.release();
    attachPixels(native);
    PutSnapshot(shown, native.pixels.pixels());
    presentAll(native);
}

void X11Backend::coverOtherScreens(int screen) {
    for (int other = 0; other < ScreenCount(display_); ++other) {
        if (other == screen) continue;
        ScreenCover cover;
        cover.screen = other;
        if (!RootSize(display_, other, cover.bounds.width, cover.bounds.height)) continue;
        cover.window = OpenScreenCover(display_, other, coverParent(other), cover.bounds);
        screenCovers_.push_back(cover);
    }
}

void X11Backend::uncoverOtherScreens() {
    for (const ScreenCover& other : screenCovers_) CloseScreenCover(display_, other.window);
    screenCovers_.clear();
}

}  // namespace platform::x11

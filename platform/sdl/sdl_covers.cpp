// The covering windows held against other clients. Each harm another client
// does them is undone as its event comes (by the window system, which sees
// it), and the focus and the grabs are taken again; a cover destroyed under
// us is made anew, showing what it showed.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pixel_tiles.h"
#include "platform/sdl/sdl_backend_state.h"

namespace platform::sdl {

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

}  // namespace

void SdlBackend::watchCover(Native& native) {
    int width, height;
    if (system_->watchCover(native.window, width, height)) growCover(native, width, height);
}

void SdlBackend::answerCoverEvent(const SDL_SysWMmsg* message) {
    for (auto& [id, native] : windows_) {
        if (!native.coversScreen) continue;
        const CoverNews news = system_->readCoverEvent(message, native.window);
        if (!news.read) continue;
        if (news.screenGrew) {
            growCover(native, news.width, news.height);
            return;
        }
        // A client that maps a window later lands above the saver: push it back
        // down, unless the window is one of ours.
        if (windows_.size() == 1 && news.obscured) SDL_RaiseWindow(native.window);
        if (news.sdlGrabsAgain && grabbing_ == id) keepPointerFree(native);
        switch (system_->repairCover(message, native.window, native.bounds)) {
        case CoverHarm::Unharmed:
            return;
        case CoverHarm::PutBack:
            retakeInput(id, native);
            return;
        case CoverHarm::Destroyed:
            replaceCover(id, native);
            return;
        }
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
    system_->coverDestroyed(native.window);
    closeNative(native);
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
    for (auto& [id, native] : windows_)
        if (native.coversScreen && system_->coverLost(native.window)) replaceCover(id, native);
}

// The show goes on at the size it started with; only the cover grows, so that
// no part of a larger screen shows what lies below.
void SdlBackend::growCover(Native& native, int width, int height) {
    if (width <= native.bounds.width && height <= native.bounds.height) return;
    native.bounds.width = std::max(width, native.bounds.width);
    native.bounds.height = std::max(height, native.bounds.height);
    system_->resizeCover(native.window, native.bounds);
    reattachKeepingPixels(native);
}

void SdlBackend::reattachKeepingPixels(Native& native) {
    const Snapshot shown = TakeSnapshot(bufferOf(native));
    releaseSurface(native);
    attachSurface(native);
    PutSnapshot(shown, bufferOf(native));
    presentAll(native);
}

}  // namespace platform::sdl

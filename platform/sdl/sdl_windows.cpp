#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/clip_rects.h"
#include "platform/sdl/sdl_backend_state.h"

namespace platform::sdl {

namespace {

// Taken before main() runs, so that the benchmark's first-frame time counts SDL's start-up too.
const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     kProcessStart)
        .count();
}

// Wall-clock milliseconds, so that a script can count from the moment it started us.
double WallClockMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SdlBackend::SdlBackend(std::unique_ptr<WindowSystem> system)
    : system_(std::move(system)), bench_(std::getenv("QUORIN_BENCH") != nullptr) {}

SdlBackend::~SdlBackend() {
    // The window system goes first: it reads the keys off SDL's connection,
    // and the pixels it shares must be let go of before their windows go.
    system_.reset();
    audio_.close();
    for (auto& [id, native] : windows_) SDL_DestroyWindow(native.window);
    windows_.clear();
    SDL_Quit();
}

// The whole screen, all its monitors: the first display mode would be one monitor only.
// Measured once; when the screen grows later, the covers follow it on their own.
void SdlBackend::measureScreen() {
    SDL_DisplayMode mode;
    if (system_->screenSize(screenWidth_, screenHeight_)) return;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screenWidth_ = mode.w;
        screenHeight_ = mode.h;
    } else {
        screenWidth_ = 640;
        screenHeight_ = 480;
    }
}

int SdlBackend::screenWidth() {
    if (screenWidth_ == 0) measureScreen();
    return screenWidth_;
}

int SdlBackend::screenHeight() {
    if (screenHeight_ == 0) measureScreen();
    return screenHeight_;
}

int SdlBackend::dotsPerInch() {
    // Read once: the dialogs of one run keep one size.
    if (dotsPerInch_ == 0) dotsPerInch_ = system_->dotsPerInch();
    return dotsPerInch_;
}

// Asked afresh each time: monitors come and go while the program runs.
std::vector<MonitorArea> SdlBackend::monitors() {
    std::vector<MonitorArea> found = system_->monitors();
    return found.empty() ? Backend::monitors() : found;
}

SdlBackend::Native* SdlBackend::find(NativeId id) {
    // Asked for on every drawing call, nearly always for the window asked last.
    if (id != 0 && id == lastFound_) return lastNative_;
    auto it = windows_.find(id);
    if (it == windows_.end()) return nullptr;
    lastFound_ = id;
    lastNative_ = &it->second;
    return lastNative_;
}

NativeId SdlBackend::idOfSdlWindow(Uint32 sdlId) const {
    for (const auto& [id, native] : windows_)
        if (SDL_GetWindowID(native.window) == sdlId) return id;
    return 0;
}

void SdlBackend::attachSurface(Native& native) {
    int width = 0, height = 0;
    SDL_GetWindowSize(native.window, &width, &height);
    native.blank = false;
    // Another client may have resized a cover for a moment: it is put back to its bounds.
    if (native.coversScreen) {
        width = native.bounds.width;
        height = native.bounds.height;
    }
    native.shared = system_->sharePixels(native.window, width, height);
    if (sharing(native)) {
        native.surface = nullptr;
        native.own.clear();
        native.own.shrink_to_fit();
        return;
    }
    native.surface = SDL_GetWindowSurface(native.window);
    const bool direct = native.surface && native.surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (direct) {
        native.own.clear();
        native.own.shrink_to_fit();
    } else {
        native.own.assign(static_cast<size_t>(native.bounds.width) * native.bounds.height, 0);
    }
}

void SdlBackend::releaseSurface(Native& native) {
    // Before the window goes: the server must not be left copying into it.
    system_->unsharePixels(native.window);
    native.shared = PixelBuffer{};
}

void SdlBackend::closeNative(Native& native) {
    releaseSurface(native);
    system_->forget(native.window);
    SDL_DestroyWindow(native.window);
    native.window = nullptr;
}

// Shows every pixel again, as when the server has lost what the window showed;
// false when nothing was lost, the window having shown only its black background.
bool SdlBackend::presentAll(Native& native) {
    if (native.blank && !native.presented) return false;
    if (sharing(native)) {
        const SDL_Rect whole{0, 0, native.shared.width, native.shared.height};
        system_->presentShared(native.window, &whole, 1);
    } else if (native.surface) {
        SDL_UpdateWindowSurface(native.window);
    }
    return true;
}

bool SdlBackend::openNative(Native& native, const char* titleUtf8) {
    Uint32 flags = SDL_WINDOW_BORDERLESS;
    // A cover lies above every other client, managed by no window manager: the screen is ours.
    if (native.coversScreen) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    system_->prepareWindow(native.coversScreen);
    native.window = SDL_CreateWindow(titleUtf8, native.bounds.x, native.bounds.y,
                                     native.bounds.width, native.bounds.height, flags);
    if (!native.window) return false;
    attachSurface(native);
    if (native.coversScreen) watchCover(native);
    // Without a window manager nobody else gives a new window the keyboard.
    SDL_RaiseWindow(native.window);
    SDL_SetWindowInputFocus(native.window);
    return true;
}

NativeId SdlBackend::createWindow(const NativeWindowSpec& spec) {
    Native native;
    native.coversScreen = spec.coversScreen;
    native.bounds = spec.coversScreen ? IntRect{0, 0, screenWidth(), screenHeight()} : spec.bounds;
    if (native.bounds.width <= 0 || native.bounds.height <= 0) return 0;
    if (!openNative(native, spec.titleUtf8.c_str())) return 0;
    if (spec.coversScreen && sharing(native)) {
        // The server clears the screen: no pixel of it need be written or copied.
        system_->showBlack(native.window);
        native.blank = true;
    }
    if (spec.coversScreen) system_->coverOtherScreens(native.window);
    const NativeId id = nextId_++;
    windows_.emplace(id, std::move(native));
    return id;
}

void SdlBackend::destroyWindow(NativeId window) {
    Native* native = find(window);
    if (!native) return;
    if (native->coversScreen) system_->uncoverOtherScreens(native->window);
    closeNative(*native);
    if (window == lastFound_) lastFound_ = 0;
    windows_.erase(window);
    if (grabbing_ == window) grabbing_ = 0;
    if (grabWanted_ == window) grabWanted_ = 0;
}

void SdlBackend::moveWindow(NativeId window, const IntRect& bounds) {
    Native* native = find(window);
    if (!native || native->coversScreen || bounds.width <= 0 || bounds.height <= 0) return;
    const bool resized =
        bounds.width != native->bounds.width || bounds.height != native->bounds.height;
    native->bounds = bounds;
    SDL_SetWindowPosition(native->window, bounds.x, bounds.y);
    if (resized) {
        SDL_SetWindowSize(native->window, bounds.width, bounds.height);
        attachSurface(*native);
    }
}

void SdlBackend::setTitle(NativeId window, const std::string& utf8) {
    if (Native* native = find(window)) SDL_SetWindowTitle(native->window, utf8.c_str());
}

void SdlBackend::raiseWindow(NativeId window) {
    Native* native = find(window);
    if (!native) return;
    SDL_RaiseWindow(native->window);
    SDL_SetWindowInputFocus(native->window);
}

PixelBuffer SdlBackend::bufferOf(Native& native) {
    if (!sharing(native) && !native.surface) attachSurface(native);
    if (sharing(native)) {
        PixelBuffer b = native.shared;
        b.blank = native.blank;
        return b;
    }
    if (native.own.empty() && native.surface) {
        SDL_Surface* s = native.surface;
        return PixelBuffer{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
    }
    return PixelBuffer{native.own.data(), native.bounds.width, native.bounds.height,
                       native.bounds.width};
}

PixelBuffer SdlBackend::pixels(NativeId window) {
    Native* native = find(window);
    return native ? bufferOf(*native) : PixelBuffer{};
}

void SdlBackend::presentSurface(Native& native, const std::vector<SDL_Rect>& shown) {
    SDL_Surface* s = native.surface;
    if (!native.own.empty()) {
        // A cover's surface may lag behind its bounds until SDL hears of a resize.
        const SDL_Rect whole{0, 0, std::min(native.bounds.width, s->w),
                             std::min(native.bounds.height, s->h)};
        for (const SDL_Rect& r : shown) {
            SDL_Rect part;
            if (!SDL_IntersectRect(&r, &whole, &part)) continue;
            auto* target = static_cast<uint8_t*>(s->pixels) + part.y * s->pitch +
                           part.x * s->format->BytesPerPixel;
            SDL_ConvertPixels(
                part.w, part.h, SDL_PIXELFORMAT_RGB888,
                native.own.data() + static_cast<size_t>(part.y) * native.bounds.width + part.x,
                native.bounds.width * 4, s->format->format, target, s->pitch);
        }
    }
    SDL_UpdateWindowSurfaceRects(native.window, shown.data(), static_cast<int>(shown.size()));
}

void SdlBackend::present(NativeId window, const IntRect* rects, int count) {
    Native* native = find(window);
    if (!native || count <= 0) return;
    if (!sharing(*native) && !native->surface) return;
    const PixelBuffer drawn = bufferOf(*native);
    std::vector<SDL_Rect>& shown = shownRects_;
    ClipToBuffer(rects, count, drawn, shown);
    if (shown.empty()) return;
    native->presented = true;
    if (sharing(*native)) {
        system_->presentShared(native->window, shown.data(), static_cast<int>(shown.size()));
    } else {
        presentSurface(*native, shown);
    }
    if (native->coversScreen) system_->coverPresented(native->window);
    if (bench_ && !firstPresentDone_) {
        firstPresentDone_ = true;
        std::fprintf(stderr, "quorin-bench: first present %.1f ms after start (wall clock %.1f)\n",
                     MillisecondsSinceStart(), WallClockMilliseconds());
    }
}

}  // namespace platform::sdl

#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/text_input.h"
#include "platform/sdl/x11_session.h"

namespace platform {

namespace {

// Taken before main() runs, so that the benchmark's first-frame time counts SDL's start-up too.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr uint32_t kInfinite = 0xFFFFFFFF;

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
        .count();
}

// Wall-clock milliseconds, so that a script can count from the moment it started us.
double WallClockMilliseconds() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class SdlBackend final : public Backend {
public:
    SdlBackend() : bench_(std::getenv("QUORIN_BENCH") != nullptr) {}
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    int screenWidth() override;
    int screenHeight() override;
    NativeId createWindow(const NativeWindowSpec& spec) override;
    void destroyWindow(NativeId window) override;
    void moveWindow(NativeId window, const IntRect& bounds) override;
    void setTitle(NativeId window, const std::string& utf8) override;
    void raiseWindow(NativeId window) override;
    PixelBuffer pixels(NativeId window) override;
    void present(NativeId window, const IntRect* rects, int count) override;
    bool waitEvent(BackendEvent& event, uint32_t timeoutMs) override;
    uint32_t milliseconds() override { return SDL_GetTicks(); }
    void cursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;
    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    bool grabInput(NativeId window, bool grab) override;
    bool playWave(const uint8_t* image, size_t size) override { return audio_.play(image, size); }
    void stopSound() override { audio_.stop(); }

private:
    struct Native {
        SDL_Window* window = nullptr;
        SDL_Surface* surface = nullptr;  // the window surface, re-got after every resize
        std::vector<uint32_t> own;       // used when the surface is not XRGB8888
        IntRect bounds;
        bool coversScreen = false;
    };

    Native* find(NativeId id);
    NativeId idOfSdlWindow(Uint32 sdlId) const;
    void attachSurface(Native& native);
    bool translate(const SDL_Event& in, BackendEvent& out);
    void screenPoint(Uint32 sdlWindow, int x, int y, BackendEvent& out);
    void measureScreen();

    std::map<NativeId, Native> windows_;
    NativeId nextId_ = 1;
    std::vector<SDL_Rect> shownRects_;  // kept between presents: one allocation, not one a frame
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    sdl::X11Session x11_;
    sdl::WavePlayer audio_;
    bool bench_;
    bool firstPresentDone_ = false;
    // Where the pointer is, as events and warps tell. While a grab holds, every
    // movement reaches us as an event, so this is exact and saves a round trip
    // to the X server for each message.
    int pointerX_ = 0;
    int pointerY_ = 0;
    NativeId grabbing_ = 0;
};

SdlBackend::~SdlBackend() {
    audio_.close();
    for (auto& [id, native] : windows_) SDL_DestroyWindow(native.window);
    windows_.clear();
    SDL_Quit();
}

void SdlBackend::measureScreen() {
    SDL_DisplayMode mode;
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

SdlBackend::Native* SdlBackend::find(NativeId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

NativeId SdlBackend::idOfSdlWindow(Uint32 sdlId) const {
    for (const auto& [id, native] : windows_)
        if (SDL_GetWindowID(native.window) == sdlId) return id;
    return 0;
}

void SdlBackend::attachSurface(Native& native) {
    native.surface = SDL_GetWindowSurface(native.window);
    const bool direct = native.surface && native.surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (direct) {
        native.own.clear();
        native.own.shrink_to_fit();
    } else {
        native.own.assign(static_cast<size_t>(native.bounds.width) * native.bounds.height, 0);
    }
}

NativeId SdlBackend::createWindow(const NativeWindowSpec& spec) {
    Native native;
    native.coversScreen = spec.coversScreen;
    native.bounds = spec.coversScreen ? IntRect{0, 0, screenWidth(), screenHeight()} : spec.bounds;
    if (native.bounds.width <= 0 || native.bounds.height <= 0) return 0;
    Uint32 flags = SDL_WINDOW_BORDERLESS;
    if (spec.coversScreen) {
        // Above every other client, managed by no window manager: the screen is ours.
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    }
    native.window = SDL_CreateWindow(spec.titleUtf8.c_str(), native.bounds.x, native.bounds.y,
                                     native.bounds.width, native.bounds.height, flags);
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    if (!native.window) return 0;
    attachSurface(native);
    if (spec.coversScreen) sdl::X11Session::watchVisibility(native.window);
    // Without a window manager nobody else gives a new window the keyboard.
    SDL_RaiseWindow(native.window);
    SDL_SetWindowInputFocus(native.window);
    const NativeId id = nextId_++;
    windows_.emplace(id, std::move(native));
    return id;
}

void SdlBackend::destroyWindow(NativeId window) {
    Native* native = find(window);
    if (!native) return;
    SDL_DestroyWindow(native->window);
    windows_.erase(window);
    if (grabbing_ == window) grabbing_ = 0;
}

void SdlBackend::moveWindow(NativeId window, const IntRect& bounds) {
    Native* native = find(window);
    if (!native || native->coversScreen || bounds.width <= 0 || bounds.height <= 0) return;
    const bool resized = bounds.width != native->bounds.width || bounds.height != native->bounds.height;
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

PixelBuffer SdlBackend::pixels(NativeId window) {
    Native* native = find(window);
    if (!native) return {};
    if (!native->surface) attachSurface(*native);
    if (native->own.empty() && native->surface) {
        SDL_Surface* s = native->surface;
        return PixelBuffer{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
    }
    return PixelBuffer{native->own.data(), native->bounds.width, native->bounds.height,
                       native->bounds.width};
}

void SdlBackend::present(NativeId window, const IntRect* rects, int count) {
    Native* native = find(window);
    if (!native || !native->surface || count <= 0) return;
    SDL_Surface* s = native->surface;
    std::vector<SDL_Rect>& shown = shownRects_;
    shown.clear();
    for (int i = 0; i < count; ++i) {
        const int x0 = std::max(0, rects[i].x), y0 = std::max(0, rects[i].y);
        const int x1 = std::min(s->w, rects[i].x + rects[i].width);
        const int y1 = std::min(s->h, rects[i].y + rects[i].height);
        if (x1 > x0 && y1 > y0) shown.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    if (shown.empty()) return;
    if (!native->own.empty()) {
        const SDL_Rect whole{0, 0, native->bounds.width, native->bounds.height};
        for (const SDL_Rect& r : shown) {
            SDL_Rect part;
            if (!SDL_IntersectRect(&r, &whole, &part)) continue;
            auto* target = static_cast<uint8_t*>(s->pixels) + part.y * s->pitch +
                           part.x * s->format->BytesPerPixel;
            SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888,
                              native->own.data() + static_cast<size_t>(part.y) * native->bounds.width + part.x,
                              native->bounds.width * 4, s->format->format, target, s->pitch);
        }
    }
    SDL_UpdateWindowSurfaceRects(native->window, shown.data(), static_cast<int>(shown.size()));
    if (bench_ && !firstPresentDone_) {
        firstPresentDone_ = true;
        std::fprintf(stderr, "quorin-bench: first present %.1f ms after start (wall clock %.1f)\n",
                     MillisecondsSinceStart(), WallClockMilliseconds());
    }
}

void SdlBackend::screenPoint(Uint32 sdlWindow, int x, int y, BackendEvent& out) {
    int wx = 0, wy = 0;
    out.window = idOfSdlWindow(sdlWindow);
    if (Native* native = find(out.window)) {
        wx = native->bounds.x;
        wy = native->bounds.y;
    }
    out.x = wx + x;
    out.y = wy + y;
    pointerX_ = out.x;
    pointerY_ = out.y;
}

bool SdlBackend::translate(const SDL_Event& in, BackendEvent& out) {
    out = BackendEvent{};
    switch (in.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const sdl::WindowsKey key = sdl::TranslateKey(in.key.keysym);
        if (key.vk == 0) return false;
        out.kind = in.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.window = idOfSdlWindow(in.key.windowID);
        out.vk = key.vk;
        out.scanCode = key.scanCode;
        out.extended = key.extended;
        out.repeat = in.key.repeat != 0;
        out.modifiers = sdl::TranslateModifiers(in.key.keysym.mod);
        if (in.type == SDL_KEYDOWN) {
            out.ch = sdl::TakeTypedCharacter();
            if (out.ch == 0) out.ch = sdl::ControlCharacter(key, out.modifiers);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        out.kind = EventKind::Motion;
        screenPoint(in.motion.windowID, in.motion.x, in.motion.y, out);
        out.modifiers = sdl::TranslateModifiers(SDL_GetModState());
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (in.button.button == SDL_BUTTON_LEFT) out.button = ButtonLeft;
        else if (in.button.button == SDL_BUTTON_MIDDLE) out.button = ButtonMiddle;
        else if (in.button.button == SDL_BUTTON_RIGHT) out.button = ButtonRight;
        else return false;
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        screenPoint(in.button.windowID, in.button.x, in.button.y, out);
        out.modifiers = sdl::TranslateModifiers(SDL_GetModState());
        return true;
    case SDL_WINDOWEVENT: {
        out.window = idOfSdlWindow(in.window.windowID);
        Native* native = find(out.window);
        if (!native) return false;
        switch (in.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // SDL lets go of the X grab when the focus moves, as it does when
            // another program opens a window: the screen's owner takes both back.
            if (grabbing_ == out.window) {
                SDL_SetWindowInputFocus(native->window);
                if (!sdl::X11Session::grab(native->window)) grabbing_ = 0;
            }
            out.kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::CloseRequest; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            attachSurface(*native);
            out.kind = EventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            // The surface still holds every pixel: show them all again at once.
            SDL_UpdateWindowSurface(native->window);
            out.kind = EventKind::Exposed;
            return true;
        default: return false;
        }
    }
    case SDL_SYSWMEVENT:
        // A client that maps a window later lands above the saver: push it back
        // down, unless the window is one of ours.
        for (auto& [id, native] : windows_) {
            if (native.coversScreen && windows_.size() == 1 &&
                sdl::X11Session::isObscuredNotice(in.syswm.msg, native.window))
                SDL_RaiseWindow(native.window);
        }
        return false;
    default:
        return false;
    }
}

bool SdlBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    audio_.idle();
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_Event in;
        int got;
        if (timeoutMs == kInfinite) {
            got = SDL_WaitEvent(&in);
        } else {
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent > timeoutMs) return false;
            got = SDL_WaitEventTimeout(&in, static_cast<int>(std::min<uint32_t>(timeoutMs - spent, 0x7FFFFFFF)));
        }
        if (!got) {
            if (timeoutMs == kInfinite) return false;
            if (SDL_GetTicks() - start >= timeoutMs) return false;
            continue;
        }
        if (in.type == SDL_TEXTINPUT) continue;  // taken with its key-down, or typed without one
        if (translate(in, event)) return true;
    }
}

void SdlBackend::cursorPos(int& x, int& y) {
    if (grabbing_ == 0 && x11_.pointer(x, y)) return;
    x = pointerX_;
    y = pointerY_;
}

void SdlBackend::setCursorPos(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
    pointerX_ = std::clamp(x, 0, std::max(0, screenWidth() - 1));
    pointerY_ = std::clamp(y, 0, std::max(0, screenHeight() - 1));
}

bool SdlBackend::grabInput(NativeId window, bool grab) {
    Native* native = find(window);
    if (!native) return false;
    if (!grab) {
        SDL_SetWindowKeyboardGrab(native->window, SDL_FALSE);
        SDL_SetWindowGrab(native->window, SDL_FALSE);
        sdl::X11Session::ungrab(native->window);
        if (grabbing_ == window) grabbing_ = 0;
        return true;
    }
    SDL_RaiseWindow(native->window);
    // Asked of the server first: SDL says nothing of the result, and it keeps
    // trying for seconds while another client holds the pointer, which would
    // freeze the show. Once we hold both, SDL's own grab is granted at once.
    if (!sdl::X11Session::grab(native->window)) return false;
    SDL_SetWindowGrab(native->window, SDL_TRUE);
    SDL_SetWindowKeyboardGrab(native->window, SDL_TRUE);
    x11_.pointer(pointerX_, pointerY_);
    grabbing_ = window;
    return true;
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // We are the screen saver: SDL must not hold the system's one off meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGINT and SIGTERM end the program as they end any other; SDL would turn them into events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    SDL_StartTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (std::getenv("QUORIN_BENCH"))
        std::fprintf(stderr, "quorin-bench: display open %.1f ms after start\n", MillisecondsSinceStart());
    return std::make_unique<SdlBackend>();
}

}  // namespace platform

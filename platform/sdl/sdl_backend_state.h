// The SDL backend's state, shared by the files that implement it: windows
// and presenting, input events, pointer and grab, covers, and the factory.
// What SDL does not do is asked of the window system below it.
#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/pixel_tiles.h"
#include "platform/boot_clock.h"
#include "platform/audio/wave_player.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

// Milliseconds since the process started, and on the wall clock, for the benchmark.
double MillisecondsSinceStart();
double WallClockMilliseconds();

constexpr uint32_t kInfinite = 0xFFFFFFFF;

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(std::unique_ptr<WindowSystem> system);
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    int screenWidth() override;
    int screenHeight() override;
    int dotsPerInch() override;
    std::vector<MonitorArea> monitors() override;
    NativeId createWindow(const NativeWindowSpec& spec) override;
    void destroyWindow(NativeId window) override;
    void moveWindow(NativeId window, const IntRect& bounds) override;
    void setTitle(NativeId window, const std::string& utf8) override;
    void raiseWindow(NativeId window) override;
    PixelBuffer pixels(NativeId window) override;
    void present(NativeId window, const IntRect* rects, int count) override;
    bool waitEvent(BackendEvent& event, uint32_t timeoutMs) override;
    uint32_t milliseconds() override { return MillisecondsSinceBoot(); }
    void cursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;
    void showCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    bool grabInput(NativeId window, bool grab) override;
    bool playWave(const uint8_t* image, size_t size) override { return audio_.play(image, size); }
    void stopSound() override { audio_.stop(); }
    bool joinRunningCopies() override { return system_->joinRunningCopies(); }
    void leaveRunningCopies() override { system_->leaveRunningCopies(); }

private:
    struct Native {
        SDL_Window* window = nullptr;
        PixelBuffer shared;  // the pixels, when the window system shares them with its server
        SDL_Surface* surface = nullptr;  // else the window surface, re-got after every resize
        std::vector<uint32_t> own;       // used when the surface is not XRGB8888
        IntRect bounds;
        bool coversScreen = false;
        bool blank = false;      // the shared buffer as attached at creation, the window black
        bool presented = false;  // anything shown from the buffer since
        bool grabAsked = false;
    };

    Native* find(NativeId id);
    NativeId idOfSdlWindow(Uint32 sdlId) const;
    static bool sharing(const Native& native) { return HasPixels(native.shared); }
    void attachSurface(Native& native);
    PixelBuffer bufferOf(Native& native);
    void releaseSurface(Native& native);
    void closeNative(Native& native);
    bool presentAll(Native& native);
    void presentSurface(Native& native, const std::vector<SDL_Rect>& shown);
    bool translate(const SDL_Event& in, BackendEvent& out);
    bool takeQueued(BackendEvent& event);
    bool takeReady(BackendEvent& event);
    bool takeSystemInput(BackendEvent& event);
    void watchKeys();
    void screenPoint(Uint32 sdlWindow, int x, int y, BackendEvent& out);
    void measureScreen();
    bool openNative(Native& native, const char* titleUtf8);
    bool takeGrab(NativeId window, Native& native, bool waitForMap = false);
    void keepPointerFree(Native& native);

    // Covers held against other clients (sdl_covers.cpp).
    void watchCover(Native& native);
    void answerCoverEvent(const SDL_SysWMmsg* message);
    void retakeInput(NativeId id, Native& native);
    void replaceCover(NativeId id, Native& native);
    void replaceLostCovers();
    void growCover(Native& native, int width, int height);
    void reattachKeepingPixels(Native& native);

    std::map<NativeId, Native> windows_;
    NativeId lastFound_ = 0;  // find()'s last answer; a map's entries stay where they are
    Native* lastNative_ = nullptr;
    NativeId nextId_ = 1;
    std::vector<SDL_Rect> shownRects_;  // kept between presents: one allocation, not one a frame
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int dotsPerInch_ = 0;
    std::unique_ptr<WindowSystem> system_;
    audio::WavePlayer audio_;
    bool bench_;
    bool firstPresentDone_ = false;
    // Where the pointer is, as events and warps tell. While a grab holds, every
    // movement reaches us as an event, so this is exact and saves a round trip
    // to the server for each message.
    int pointerX_ = 0;
    int pointerY_ = 0;
    PointerOnScreen rootPointer_;
    NativeId grabbing_ = 0;
    NativeId grabWanted_ = 0;      // asked for, held or not
    bool waitingForGrab_ = false;  // told on stderr once while another client holds it
    NativeId watchedUpTo_ = 0;     // nextId_ and the number of windows when the
    size_t watchedCount_ = 0;      // window system last learnt them for the keys
};

}  // namespace platform::sdl

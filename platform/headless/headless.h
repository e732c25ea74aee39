// The headless backend: an in-memory screen of a chosen size, a virtual
// millisecond clock that moves only while the core waits (so timers fire at
// exact times), scripted input and a record of what was played.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/pixel_tiles.h"
#include "platform/running_copies.h"

namespace platform::headless {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int screenWidth, int screenHeight, uint32_t clockStart);

    // ---- scripted input: delivered in order, each once the clock reaches `at` ----
    void push(const BackendEvent& event, uint32_t at = 0);
    void keyDown(uint16_t vk, uint8_t ch = 0, uint16_t modifiers = 0, uint32_t at = 0);
    void keyUp(uint16_t vk, uint16_t modifiers = 0, uint32_t at = 0);
    void keyPress(uint16_t vk, uint8_t ch = 0, uint16_t modifiers = 0, uint32_t at = 0);
    void typeText(const std::string& cp1252, uint32_t at = 0);  // a key press per character
    void moveMouse(int x, int y, uint32_t at = 0);
    void buttonDown(int button, int x, int y, uint32_t at = 0);
    void buttonUp(int button, int x, int y, uint32_t at = 0);
    void click(int button, int x, int y, uint32_t at = 0);
    void wheel(int notches, int x, int y, uint32_t at = 0);  // positive away from the user
    bool inputPending() const;
    // Called when the core would wait and no scripted event is left; a test may
    // push more input here. When it pushes nothing and no timeout was given,
    // the wait fails the test rather than hang.
    std::function<void()> onIdle;

    // ---- what the program did ----
    uint32_t now() const;
    uint32_t screenPixel(int x, int y) const;  // 0x00RRGGBB of the composed screen
    size_t tilesInUse(NativeId window) const;  // the window's pixels' tiles that are not black
    std::vector<uint32_t> composeScreen() const;
    bool writeBmp(const std::string& path) const;
    bool writePng(const std::string& path) const;
    std::vector<std::vector<uint8_t>> played;  // every wave image handed to playWave
    int stops = 0;
    int presents = 0;             // rectangles handed to present
    int64_t presentedPixels = 0;  // their total area
    // Told of every present, for a recorder of what a run shows.
    std::function<void(NativeId window, const IntRect* rects, int count)> onPresent;
    bool grabbed = false;
    bool cursorVisible = true;
    int dpi = 96;                           // what dotsPerInch() reports
    std::vector<MonitorArea> monitorAreas;  // what monitors() reports; none: the whole screen
    int nativeWindowCount() const;

    // ---- Backend ----
    const char* name() const override { return "headless"; }
    int screenWidth() override;
    int screenHeight() override;
    int dotsPerInch() override { return dpi; }
    std::vector<MonitorArea> monitors() override;
    NativeId createWindow(const NativeWindowSpec& spec) override;
    void destroyWindow(NativeId window) override;
    void moveWindow(NativeId window, const IntRect& bounds) override;
    void setTitle(NativeId window, const std::string& utf8) override;
    void raiseWindow(NativeId window) override;
    PixelBuffer pixels(NativeId window) override;
    void present(NativeId window, const IntRect* rects, int count) override;
    bool waitEvent(BackendEvent& event, uint32_t timeoutMs) override;
    uint32_t milliseconds() override;
    void cursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;
    void showCursor(bool visible) override;
    bool grabInput(NativeId window, bool grab) override;
    bool playWave(const uint8_t* image, size_t size) override;
    void stopSound() override;
    bool joinRunningCopies() override { return copies_.join(); }
    void leaveRunningCopies() override { copies_.leave(); }

private:
    RunningCopyFiles copies_;
    void pushButton(EventKind kind, int button, int x, int y, uint32_t at);
    struct Native {
        IntRect bounds;
        bool coversScreen = false;
        std::string title;
        std::unique_ptr<PixelTiles> pixels;
        bool blank = true;  // all 0 as made; a resize keeps what was drawn
    };
    static PixelBuffer bufferOf(const Native& native);
    struct Scheduled {
        uint32_t at;
        BackendEvent event;
    };
    int width_;
    int height_;
    uint64_t clock_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    NativeId nextId_ = 1;
    std::map<NativeId, Native> windows_;
    std::vector<NativeId> zOrder_;  // topmost first
    std::deque<Scheduled> input_;
};

// Installs a fresh headless backend, resets the core's state, and returns the backend.
HeadlessBackend& InstallHeadless(int screenWidth = 640, int screenHeight = 480,
                                 uint32_t clockStart = 0);

}  // namespace platform::headless

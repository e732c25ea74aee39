// The X11 backend, on Xlib alone: one connection for the windows, their
// pixels (shared with the server), the keys, the pointer and the copy claim;
// a second, quiet one only for the tiles of a large window. Covers of the
// screen are held against other clients (x11_cover_repair.cpp).
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/wave_player.h"
#include "platform/backend.h"
#include "platform/boot_clock.h"
#include "platform/x11/x11_framebuffer.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_window_properties.h"
#include "platform/x11_lock/x11_copy_claim.h"

namespace platform::x11 {

constexpr uint32_t kInfinite = 0xFFFFFFFF;

// Milliseconds since the process started, and on the wall clock, for the benchmark.
double MillisecondsSinceStart();
double WallClockMilliseconds();

class X11Backend final : public Backend {
public:
    // Null, with the reason on stderr, when the display cannot be opened.
    static std::unique_ptr<Backend> Open();
    explicit X11Backend(Display* display);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    const char* name() const override { return "x11"; }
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
    void showCursor(bool visible) override;
    bool grabInput(NativeId window, bool grab) override;
    bool playWave(const uint8_t* image, size_t size) override { return audio_.play(image, size); }
    void stopSound() override { audio_.stop(); }
    bool joinRunningCopies() override;
    void leaveRunningCopies() override { copies_.leave(); }

private:
    struct Native {
        Window window = 0;
        X11Framebuffer pixels;
        IntRect bounds;
        std::string title;
        int screen = 0;  // of a cover: the X screen it lies on
        bool coversScreen = false;
        bool mapped = false;
        bool blank = false;      // as attached at creation, the window black
        bool presented = false;  // anything shown from the buffer since
        bool grabAsked = false;
    };
    // A black window over a screen that the show does not run on.
    struct ScreenCover {
        int screen = 0;
        Window window = 0;
        IntRect bounds;
    };

    // Windows (x11_windows.cpp).
    Native* find(NativeId id);
    NativeId idOf(Window window) const;
    bool openNative(Native& native);
    void closeNative(Native& native);
    void attachPixels(Native& native);
    bool presentAll(Native& native);
    void giveFocus(Native& native);
    void waitUntilMapped(Native& native);
    void nameWindowsForKeys();
    void measureScreen();

    // Input (x11_events.cpp).
    bool waitForConnection(int timeoutMs);
    bool takeReady(BackendEvent& event);
    bool takeQueuedEvent(BackendEvent& event);
    bool takeKeyOrForwarded(BackendEvent& event);
    bool translate(const XEvent& in, BackendEvent& out);
    bool translateWindowEvent(const XEvent& in, NativeId id, Native& native, BackendEvent& out);
    void pointerAt(const Native& native, int x, int y, int rootX, int rootY, BackendEvent& out);

    // Pointer and grabs (x11_pointer.cpp).
    bool takeGrab(NativeId id, Native& native, bool waitForMap = false);
    Cursor cursorForWindows();

    // Covers held against other clients (x11_cover_repair.cpp).
    Window coverParent(int screen);
    void watchCover(Native& native);
    void answerCoverEvent(const XEvent& event);
    void retakeInput(NativeId id, Native& native);
    void replaceCover(NativeId id, Native& native);
    void replaceLostCovers();
    void growCover(Native& native, int width, int height);
    void reattachKeepingPixels(Native& native);
    void coverOtherScreens(int screen);
    void uncoverOtherScreens();

    Display* display_;
    Display* quiet_ = nullptr;  // for tiles: what the server says there waits for the next present
    WindowAtoms atoms_;
    Cursor blankCursor_ = None;
    bool cursorShown_ = true;
    std::map<NativeId, Native> windows_;
    NativeId lastFound_ = 0;  // find()'s last answer; a map's entries stay where they are
    Native* lastNative_ = nullptr;
    NativeId nextId_ = 1;
    std::vector<IntRect> shownRects_;  // kept between presents: one allocation, not one a frame
    std::vector<ScreenCover> screenCovers_;
    std::map<int, Window> coverParents_;  // by screen
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int dotsPerInch_ = 0;
    X11CopyClaim copies_;
    audio::WavePlayer audio_;
    bool bench_;
    bool firstPresentDone_ = false;
    // Where the pointer is, as events and warps tell. While a grab holds, every
    // movement reaches us as an event, so this is exact and saves a round trip
    // to the server for each message.
    int pointerX_ = 0;
    int pointerY_ = 0;
    NativeId grabbing_ = 0;
    NativeId grabWanted_ = 0;      // asked for, held or not
    bool waitingForGrab_ = false;  // told on stderr once while another client holds it
    // Last, so that it closes first: it reads the connection.
    X11Keyboard keyboard_;
};

}  // namespace platform::x11

// The one interface a backend implements. A backend moves pixels, input
// events, the cursor, the clock and audio; windows, z-order, clipping,
// messages, dialogs and GDI live in the core above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using NativeId = uint32_t;  // 0 is no native window

struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PixelTiles;

// A native window's pixels: 0x00RRGGBB, row by row, `pitch` pixels a row;
// or, where `tiles` is set, in tiles (platform/pixel_tiles.h), black where
// no tile is, and `pixels` null.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    // Handed out untouched: every pixel 0, and the window already shows black
    // there. Until the core draws on it, black needs neither writing nor presenting.
    bool blank = false;
    PixelTiles* tiles = nullptr;
};

// One monitor of the screen, as the display system has it.
struct MonitorArea {
    IntRect bounds;  // screen coordinates
    bool primary = false;
};

struct NativeWindowSpec {
    IntRect bounds;             // screen coordinates
    bool coversScreen = false;  // borderless, always on top, full screen
    std::string titleUtf8;
};

enum class EventKind {
    KeyDown,       // vk, scanCode, repeat, ch
    KeyUp,         // vk, scanCode
    ButtonDown,    // button, x, y
    ButtonUp,      // button, x, y
    Motion,        // x, y
    Wheel,         // wheel, x, y
    FocusGained,   // window
    FocusLost,     // window
    CloseRequest,  // window: the window manager asked to close it
    Exposed,       // window: its pixels must be presented again
};

enum MouseButton { ButtonLeft = 1, ButtonMiddle = 2, ButtonRight = 3 };

enum Modifier : uint16_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct BackendEvent {
    EventKind kind = EventKind::Motion;
    NativeId window = 0;
    uint16_t vk = 0;       // Windows virtual-key code
    uint8_t scanCode = 0;  // PC scan code set 1, 0 when unknown
    bool repeat = false;
    bool extended = false;   // cursor block, right Ctrl and Alt, ...
    uint8_t ch = 0;          // the cp1252 character the key press types, 0 for none
    uint16_t modifiers = 0;  // Modifier bits held at the event
    int button = 0;          // MouseButton
    int wheel = 0;           // notches turned, positive away from the user
    int x = 0;               // pointer, screen coordinates
    int y = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // The screen's resolution as the desktop sets it for fonts (96 unless told otherwise).
    virtual int dotsPerInch() { return 96; }
    // The monitors that show the screen, as they stand now; by default one,
    // the whole screen. They may overlap, and leave parts of the screen out.
    virtual std::vector<MonitorArea> monitors() {
        return {MonitorArea{IntRect{0, 0, screenWidth(), screenHeight()}, true}};
    }

    virtual NativeId createWindow(const NativeWindowSpec& spec) = 0;  // 0 on failure
    virtual void destroyWindow(NativeId window) = 0;
    virtual void moveWindow(NativeId window, const IntRect& bounds) = 0;
    virtual void setTitle(NativeId window, const std::string& utf8) = 0;
    virtual void raiseWindow(NativeId window) = 0;
    // The window's pixels; valid until the window is moved, resized or
    // destroyed. The buffer handed out stays the same until the core next
    // calls the backend for anything else (asking for the pixels again leaves
    // it in place), so the core asks again only after such a call.
    virtual PixelBuffer pixels(NativeId window) = 0;
    // Shows the given rectangles (window coordinates) of the window's pixels.
    virtual void present(NativeId window, const IntRect* rects, int count) = 0;

    // Waits at most `timeoutMs` for the next input event; false when none came.
    virtual bool waitEvent(BackendEvent& event, uint32_t timeoutMs) = 0;
    // Milliseconds since the system started (a virtual clock in tests), wrapping at 2^32.
    virtual uint32_t milliseconds() = 0;

    virtual void cursorPos(int& x, int& y) = 0;
    virtual void setCursorPos(int x, int y) = 0;
    virtual void showCursor(bool visible) = 0;
    // Keyboard and pointer go to this window alone while grabbed; true when the grab holds.
    virtual bool grabInput(NativeId window, bool grab) = 0;

    // Plays a RIFF WAVE image without waiting, cutting off what plays; false when it
    // cannot be played. The image must stay valid until stopSound or the next play.
    virtual bool playWave(const uint8_t* image, size_t size) = 0;
    virtual void stopSound() = 0;

    // Counts this copy of the program among those that run where this backend
    // shows, until leaveRunningCopies; true when another copy counts there too.
    // Every copy holds its share, so a copy that was not the first still counts.
    virtual bool joinRunningCopies() = 0;
    virtual void leaveRunningCopies() = 0;
};

// A display system's create function: null when it cannot run here.
using CreateBackendFunction = std::unique_ptr<Backend> (*)();
// The backend of the first create function in the list that can run here,
// tried in order; those after it are not tried. Null when none can run.
std::unique_ptr<Backend> CreateFirstBackend(const std::vector<CreateBackendFunction>& candidates);

// The backend that the core runs on; set once at start-up. Fills that GDI
// keeps waiting are written before it is handed out, for a call into the
// backend may present, move or free a buffer.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();
// The same without writing them, only to ask for a window's buffer.
Backend& BackendForPixels();
// How many times the core has called the backend (through CurrentBackend):
// a buffer asked for since the count last moved is still the one handed out.
uint32_t BackendCallCount();
bool HasBackend();

}  // namespace platform

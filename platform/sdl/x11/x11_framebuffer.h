// A window's pixels in memory shared with the X server, shown without
// waiting for the server to copy them: for a large window, as tiles
// (x11_tiled_pixels.h), so that black costs no memory. A small one keeps one
// buffer: its pages are all touched soon anyway, and the scattered stores
// of a starfield cost least there. SDL's own window surface waits for
// the server after every update, which costs the show a second wake-up a
// tick; drawing resumes only a tick (50 ms) later, by when the server has
// long taken the pixels. Should it ever lag that far behind, a region shows
// the newer picture one frame early, nothing worse.
//
// For a window of its own visual (16-bit colour, or without shared memory),
// the pixels are drawn in a buffer of ours and turned into the server's
// format at present time, rectangle by rectangle, as SDL's surface does it
// for the saver's windows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/sdl/x11/x11_tiled_pixels.h"

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace platform::sdl {

// Past this, a window's pixels are tiles (past 2048x2048).
constexpr size_t kLargestFlatBuffer = 16u << 20;

class X11Framebuffer {
public:
    X11Framebuffer();
    ~X11Framebuffer();
    X11Framebuffer(const X11Framebuffer&) = delete;
    X11Framebuffer& operator=(const X11Framebuffer&) = delete;

    // Shares a buffer of the window's size with the server, for a window on
    // the connection `display`; false when it cannot (a remote display, no
    // shared-memory extension, a visual that is not 32-bit XRGB), and the
    // caller keeps to SDL's surface. A large window's tiles go on `quiet`
    // where it is given, a connection the caller never waits on.
    bool attach(_XDisplay* display, unsigned long xwindow, int width, int height,
                _XDisplay* quiet = nullptr);
    // As attach, and failing that, a buffer of ours converted at present time
    // into an image of the window's true-colour visual (sent through shared
    // memory where the server offers it). False, with the reason on stderr
    // under `who`, for a window of no true-colour visual.
    bool attachAnyVisual(_XDisplay* display, unsigned long xwindow, int width, int height,
                         const char* who);
    void release();
    bool attached() const { return shared_ != nullptr || tiled_ != nullptr; }
    // Has the server paint the window black, now and wherever it is exposed
    // later: a buffer just attached (all 0) then shows without being copied.
    void showBlack();
    PixelBuffer pixels() const { return pixels_; }
    // Hands the rectangles (window coordinates, inside the buffer) to the server.
    void present(const SDL_Rect* rects, int count);

private:
    struct Shared;  // the X side, kept out of this header
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<X11TiledPixels> tiled_;
    PixelBuffer pixels_;  // asked for on every drawing call: worked out once
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace platform::sdl

// A window's pixels in memory shared with the X server, shown without
// waiting for the server to copy them: for a large window, as tiles
// (x11_tiled_pixels.h), so that black costs no memory. A small one keeps one
// buffer: its pages are all touched soon anyway, and the scattered stores
// of a starfield cost least there. Nothing waits for the server to have
// taken the pixels, which would cost the show a second wake-up a tick;
// drawing resumes only a tick (50 ms) later, by when the server has long
// taken them. Should it ever lag that far behind, a region shows the newer
// picture one frame early, nothing worse.
//
// For a window of another visual (16-bit colour, say), or without shared
// memory (a remote display), the pixels are drawn in a buffer of ours and
// turned into the server's format at present time, rectangle by rectangle.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/x11/x11_tiled_pixels.h"

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace platform::x11 {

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
    // caller turns to attachAnyVisual. A large window's tiles go on `quiet`
    // where it is given, a connection the caller never waits on.
    bool attach(_XDisplay* display, unsigned long xwindow, int width, int height,
                _XDisplay* quiet = nullptr);
    // As attach, and failing that, a buffer of ours converted at present time
    // into an image of the window's true-colour visual (sent through shared
    // memory where the server offers it). False, with the reason on stderr
    // under `who`, for a window of no true-colour visual.
    bool attachAnyVisual(_XDisplay* display, unsigned long xwindow, int width, int height,
                         const char* who, _XDisplay* quiet = nullptr);
    void release();
    bool attached() const { return shared_ != nullptr || tiled_ != nullptr; }
    PixelBuffer pixels() const { return pixels_; }
    // Hands the rectangles (window coordinates, inside the buffer) to the server.
    void present(const IntRect* rects, int count);

private:
    struct Shared;  // the X side, kept out of this header
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<X11TiledPixels> tiled_;
    PixelBuffer pixels_;  // asked for on every drawing call: worked out once
};

}  // namespace platform::x11

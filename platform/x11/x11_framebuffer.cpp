#include "platform/x11/x11_framebuffer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdio>
#include <vector>

#include "platform/x11/x11_flush.h"
#include "platform/x11/x11_shm_segment.h"
#include "platform/x11/visual_format.h"

namespace platform::x11 {

namespace {

// The order our own pixels lie in memory.
int NativeByteOrder() {
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

}  // namespace

struct X11Framebuffer::Shared {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};  // the image points at it: it lives as long
    bool sharedMemory = false;
    std::vector<char> plain;      // the image's pixels when they are not shared
    std::vector<uint32_t> drawn;  // what the core draws, when converted at present
    VisualFormat format;          // the image's pixel format, when converted

    ~Shared() {
        if (!image) return;
        if (gc) XFreeGC(display, gc);
        if (sharedMemory)
            UnshareSegment(display, segment);
        else
            XSync(display, False);  // the server must have let go before the memory goes
        image->data = nullptr;
        XDestroyImage(image);
    }

    // An image of the window's visual in memory shared with the server; false
    // when the server cannot share it, or (`xrgbOnly`) when the visual is not
    // the one the core draws in.
    bool makeShared(const XWindowAttributes& attributes, int width, int height, bool xrgbOnly) {
        if (!XShmQueryExtension(display)) return false;
        image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                &segment, width, height);
        if (!image) return false;
        if ((xrgbOnly && !IsXrgb32(attributes.visual, image)) ||
            !ShareSegment(display, segment, static_cast<size_t>(image->bytes_per_line) * height)) {
            forgetImage();
            return false;
        }
        image->data = segment.shmaddr;
        sharedMemory = true;
        return true;
    }

    // An image of the window's visual in our own memory, sent whole rectangles at a time.
    bool makePlain(const XWindowAttributes& attributes, int width, int height) {
        image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                             ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, 0);
        if (!image) return false;
        // Written in our own order; Xlib swaps for the server where it must.
        image->byte_order = NativeByteOrder();
        plain.assign(static_cast<size_t>(image->bytes_per_line) * height, 0);
        image->data = plain.data();
        return true;
    }

    void forgetImage() {
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }
};

X11Framebuffer::X11Framebuffer() = default;
X11Framebuffer::~X11Framebuffer() { release(); }

bool X11Framebuffer::attach(Display* display, Window xwindow, int width, int height,
                            Display* quiet) {
    release();
    if (width <= 0 || height <= 0) return false;
    if (static_cast<size_t>(width) * height * sizeof(uint32_t) > kLargestFlatBuffer) {
        auto tiled = std::make_unique<X11TiledPixels>();
        if (!tiled->make(display, quiet ? quiet : display, xwindow, width, height)) return false;
        tiled_ = std::move(tiled);
        pixels_ = tiled_->pixels();
        return true;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
    auto shared = std::make_unique<Shared>();
    shared->display = display;
    if (!shared->makeShared(attributes, width, height, true)) return false;
    shared->window = xwindow;
    shared->gc = XCreateGC(display, xwindow, 0, nullptr);
    const XImage* image = shared->image;
    pixels_ = PixelBuffer{reinterpret_cast<uint32_t*>(image->data), image->width, image->height,
                          image->bytes_per_line / 4};
    shared_ = std::move(shared);
    return true;
}

bool X11Framebuffer::attachAnyVisual(Display* display, Window xwindow, int width, int height,
                                     const char* who, Display* quiet) {
    if (attach(display, xwindow, width, height, quiet)) return true;
    if (width <= 0 || height <= 0) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
    if (attributes.visual->c_class != TrueColor) {
        std::fprintf(stderr, "%s: the window is not of a true-colour visual\n", who);
        return false;
    }
    auto shared = std::make_unique<Shared>();
    shared->display = display;
    // Shared memory holds the server's own byte order: only ours will do there.
    if (!(ImageByteOrder(display) == NativeByteOrder() &&
          shared->makeShared(attributes, width, height, false)) &&
        !shared->makePlain(attributes, width, height))
        return false;
    const Visual* v = attributes.visual;
    if (!MakeVisualFormat(shared->image->bits_per_pixel, v->red_mask, v->green_mask, v->blue_mask,
                          shared->format)) {
        std::fprintf(stderr, "%s: the window's pixel format (%d bits) is not one we can draw\n",
                     who, shared->image->bits_per_pixel);
        return false;
    }
    shared->window = xwindow;
    shared->gc = XCreateGC(display, xwindow, 0, nullptr);
    shared->drawn.assign(static_cast<size_t>(width) * height, 0);
    pixels_ = PixelBuffer{shared->drawn.data(), width, height, width};
    shared_ = std::move(shared);
    return true;
}

void X11Framebuffer::release() {
    tiled_.reset();
    shared_.reset();
    pixels_ = PixelBuffer{};
}

void X11Framebuffer::present(const IntRect* rects, int count) {
    if (tiled_) {
        tiled_->present(rects, count);
        return;
    }
    if (!shared_ || count <= 0) return;
    Shared& s = *shared_;
    for (int i = 0; i < count; ++i) {
        const IntRect& r = rects[i];
        if (!s.drawn.empty())
            WriteInFormat(s.format, s.drawn.data() + static_cast<size_t>(r.y) * pixels_.pitch + r.x,
                          pixels_.pitch,
                          s.image->data + static_cast<size_t>(r.y) * s.image->bytes_per_line +
                              static_cast<size_t>(r.x) * s.format.bytesPerPixel,
                          s.image->bytes_per_line, r.width, r.height);
        if (s.sharedMemory)
            XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y,
                         static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), False);
        else
            XPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y,
                      static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    }
    FlushRequests(s.display);
}

}  // namespace platform::x11

/*
 * Lets the caller draw straight into memory that the X server reads. Attaching builds the image,
 * the segment and the server's mapping of it, and publishes them as pixels_ once the whole chain
 * has worked; presenting then sends only rectangles, not pixel data. Releasing undoes the chain
 * and needs the display connection still open.
 */
#include "platform/sdl/x11/x11_framebuffer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/sdl/x11/x11_native.h"

namespace platform::sdl {

namespace {

// File-wide because an Xlib error handler gets no argument of the caller's.
bool attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Drawing code writes whole uint32_t pixels, so a pixel must be a little-endian 0xRRGGBB word and
// a row a whole number of them.
bool IsXrgb32(const Visual* visual, const XImage* image) {
    return visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF && image->bits_per_pixel == 32 &&
           image->byte_order == LSBFirst && image->bytes_per_line % 4 == 0;
}

}  // namespace

struct X11Framebuffer::Shared {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};  // the image points at it: it lives as long
};

X11Framebuffer::X11Framebuffer() = default;
X11Framebuffer::~X11Framebuffer() { release(); }

bool X11Framebuffer::attach(SDL_Window* window, int width, int height) {
    Display* display;
    Window xwindow;
    if (!X11NativeOf(window, display, xwindow)) {
        // The former buffer goes here too, so a false return leaves nothing attached.
        release();
        return false;
    }
    return attach(display, xwindow, width, height);
}

bool X11Framebuffer::attach(Display* display, Window xwindow, int width, int height) {
    release();
    if (width <= 0 || height <= 0) return false;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, xwindow, &attributes))
        return false;

    auto shared = std::make_unique<Shared>();
    XShmSegmentInfo& segment = shared->segment;
    // Created without data: the image is needed first for its row length, which sizes the segment.
    XImage* image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                    &segment, width, height);
    if (!image) return false;
    if (!IsXrgb32(attributes.visual, image)) {
        XDestroyImage(image);
        return false;
    }
    // A 1920x1080 image with rows of 7680 bytes takes 8294400 bytes; the cast keeps the product
    // out of int.
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    segment.readOnly = True;
    image->data = segment.shmaddr;

    // A server on another machine refuses the segment; the refusal comes as an
    // error, which must not end the program.
    attachFailed = false;
    // Errors of earlier requests are delivered to the previous handler first, so they are not
    // taken for a refused attach. The second sync waits for the server's answer while our handler
    // is still in place.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
    const bool sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    // Gone from the system once both sides let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!sent || attachFailed) {
        // The image merely borrows the segment's memory, which shmdt gives back.
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(segment.shmaddr);
        return false;
    }
    shared->display = display;
    shared->window = xwindow;
    shared->gc = XCreateGC(display, xwindow, 0, nullptr);
    shared->image = image;
    shared_ = std::move(shared);
    // The stride is counted in pixels, not bytes: a row of 7680 bytes gives 1920.
    pixels_ = PixelBuffer{reinterpret_cast<uint32_t*>(image->data), image->width, image->height,
                          image->bytes_per_line / 4};
    return true;
}

void X11Framebuffer::showBlack() {
    if (!shared_) return;
    // 0 is black in the XRGB visual that attach() insists on.
    XSetWindowBackground(shared_->display, shared_->window, 0);
    XClearWindow(shared_->display, shared_->window);
    XFlush(shared_->display);
}

void X11Framebuffer::release() {
    if (!shared_) return;
    Shared& s = *shared_;
    XShmDetach(s.display, &s.segment);
    XFreeGC(s.display, s.gc);
    // The server must have let go before the memory goes.
    XSync(s.display, False);
    s.image->data = nullptr;
    XDestroyImage(s.image);
    shmdt(s.segment.shmaddr);
    shared_.reset();
    pixels_ = PixelBuffer{};
}

void X11Framebuffer::present(const SDL_Rect* rects, int count) {
    if (!shared_ || count <= 0) return;
    Shared& s = *shared_;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // Source and destination share the same coordinates, since buffer and window coincide. The
        // final False asks for no completion event, so nothing here tells when the server has read
        // the pixels.
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
    }
    XFlush(s.display);
}

}  // namespace platform::sdl

#include "platform/x11/foreign_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/boot_clock.h"
#include "platform/x11/clip_rects.h"
#include "platform/audio/wave_player.h"
#include "platform/x11/x11_framebuffer.h"

namespace platform::x11 {

namespace {

constexpr NativeId kCover = 1;

// The window may vanish at any moment (its owner closes the preview); what
// we send it then fails, and must not end the program the way Xlib's default
// handler would. Such errors say the window is gone; any other is dropped.
bool windowErrorSeen = false;

int NoteWindowError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable ||
        error->error_code == BadMatch)
        windowErrorSeen = true;
    return 0;
}

class XlibForeignWindow final : public ForeignWindowBackend {
public:
    XlibForeignWindow(Display* display, Window window, int width, int height,
                      Atom closeRequest = None)
        : display_(display),
          window_(window),
          width_(width),
          height_(height),
          closeRequest_(closeRequest),
          rootWidth_(width),
          rootHeight_(height) {
        readRootSize();
    }

    ~XlibForeignWindow() override {
        audio_.close();
        releasePixels();
        if (closeRequest_ != None) XDestroyWindow(display_, window_);  // ours alone
        XCloseDisplay(display_);
    }

    const char* name() const override { return "foreign-window"; }
    // The show is laid out in the window, up to the size of the root window:
    // a window grown past the screen gets no larger buffer (its owner may
    // make it any size), and the part beyond is kept black.
    int screenWidth() override { return std::min(width_, rootWidth_); }
    int screenHeight() override { return std::min(height_, rootHeight_); }

    NativeId createWindow(const NativeWindowSpec& spec) override {
        // Only the show's own covering window is made here; there is room for nothing else.
        if (!spec.coversScreen || attached_ || gone_) return 0;
        if (!attachPixels()) {
            gone_ = true;  // as good as gone: the show ends at the next wait
            return 0;
        }
        attached_ = true;
        everCovered_ = true;
        madeAtWidth_ = screenWidth();
        madeAtHeight_ = screenHeight();
        blackenBeyondBuffer();
        return kCover;
    }
    void destroyWindow(NativeId window) override {
        if (window != kCover || !attached_) return;
        releasePixels();
        attached_ = false;
    }
    void moveWindow(NativeId, const IntRect&) override {}
    void setTitle(NativeId, const std::string&) override {}
    void raiseWindow(NativeId) override {}

    PixelBuffer pixels(NativeId window) override {
        if (window != kCover || !attached_) return {};
        return shared_.pixels();
    }

    void present(NativeId window, const IntRect* rects, int count) override {
        if (window != kCover || !attached_ || gone_) return;
        ClipToBuffer(rects, count, shared_.pixels(), shown_);
        if (!shown_.empty()) shared_.present(shown_.data(), static_cast<int>(shown_.size()));
    }

    bool waitEvent(BackendEvent& event, uint32_t timeoutMs) override {
        audio_.idle();
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent x;
                XNextEvent(display_, &x);
                if (translate(x, event)) return true;
            }
            reportGone();
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
            if (timeoutMs != 0xFFFFFFFF && spent >= timeoutMs) return false;
            const int wait = timeoutMs == 0xFFFFFFFF ? -1 : static_cast<int>(timeoutMs - spent);
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&connection, 1, wait) == 0) return false;
        }
    }

    uint32_t milliseconds() override { return MillisecondsSinceBoot(); }

    // The pointer belongs to whoever gave us the window: it is neither read nor moved.
    void cursorPos(int& x, int& y) override { x = y = 0; }
    void setCursorPos(int, int) override {}
    void showCursor(bool) override {}
    // The host holds keyboard and pointer for as long as it shows us.
    bool grabInput(NativeId window, bool) override { return window == kCover; }

    bool playWave(const uint8_t* image, size_t size) override { return audio_.play(image, size); }
    void stopSound() override { audio_.stop(); }
    // The program that handed the window over decides what runs in it; copies
    // in other windows (a preview beside the full screen) are none of ours.
    bool joinRunningCopies() override { return false; }
    void leaveRunningCopies() override {}

    bool windowGone() const override { return gone_; }
    bool sizeChanged() const override {
        return std::min(width_, rootWidth_) != madeAtWidth_ ||
               std::min(height_, rootHeight_) != madeAtHeight_;
    }
    bool everCovered() const override { return everCovered_; }

private:
    // Told from here, outside whatever call found it out, and once.
    void reportGone() {
        if (windowErrorSeen) gone_ = true;
        if (!gone_ || goneReported_) return;
        goneReported_ = true;
        if (onChange) onChange();
    }

    bool translate(const XEvent& x, BackendEvent& event) {
        if (x.xany.window != window_) return false;
        switch (x.type) {
        case ConfigureNotify:
            if (x.xconfigure.width == width_ && x.xconfigure.height == height_) return false;
            width_ = x.xconfigure.width;
            height_ = x.xconfigure.height;
            readRootSize();
            // Past the root's size on both sides of the change, the show stays as it is.
            if (sizeChanged() && onChange) onChange();
            if (attached_) blackenBeyondBuffer();
            return false;
        case ClientMessage:
            // The window manager's close button on a window of our own.
            if (closeRequest_ == None || static_cast<Atom>(x.xclient.data.l[0]) != closeRequest_)
                return false;
            [[fallthrough]];
        case DestroyNotify:
            gone_ = true;
            return false;
        case Expose:
            if (!attached_ || x.xexpose.count != 0) return false;
            blackenBeyondBuffer();
            event = BackendEvent{};
            event.kind = EventKind::Exposed;
            event.window = kCover;
            return true;
        default:
            return false;
        }
    }

    bool attachPixels() {
        if (!shared_.attachAnyVisual(display_, window_, screenWidth(), screenHeight(),
                                     "quorin-hack"))
            return false;
        beyond_ = XCreateGC(display_, window_, 0, nullptr);
        XSetForeground(display_, beyond_, BlackPixel(display_, DefaultScreen(display_)));
        return true;
    }

    void releasePixels() {
        shared_.release();
        if (beyond_) {
            XFreeGC(display_, beyond_);
            beyond_ = nullptr;
        }
    }

    // The root window's size now: the screen may have been resized since.
    void readRootSize() {
        Window root;
        int x, y;
        unsigned width, height, border, depth;
        if (!XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &width, &height,
                          &border, &depth))
            return;
        rootWidth_ = static_cast<int>(width);
        rootHeight_ = static_cast<int>(height);
    }

    // The part of the window right of and below the buffer, which the show never draws.
    void blackenBeyondBuffer() {
        const PixelBuffer drawn = shared_.pixels();
        if (!beyond_ || (width_ <= drawn.width && height_ <= drawn.height)) return;
        if (width_ > drawn.width)
            XFillRectangle(display_, window_, beyond_, drawn.width, 0,
                           static_cast<unsigned>(width_ - drawn.width),
                           static_cast<unsigned>(height_));
        if (height_ > drawn.height)
            XFillRectangle(display_, window_, beyond_, 0, drawn.height,
                           static_cast<unsigned>(drawn.width),
                           static_cast<unsigned>(height_ - drawn.height));
        XFlush(display_);
    }

    Display* display_;
    Window window_;
    int width_;
    int height_;
    Atom closeRequest_;  // WM_DELETE_WINDOW for a window of our own, else None
    int madeAtWidth_ = 0;
    int madeAtHeight_ = 0;
    bool attached_ = false;
    bool everCovered_ = false;
    bool gone_ = false;
    bool goneReported_ = false;
    int rootWidth_;
    int rootHeight_;
    X11Framebuffer shared_;
    GC beyond_ = nullptr;  // black, for what lies beyond the buffer
    std::vector<IntRect> shown_;
    audio::WavePlayer audio_;
};

Display* OpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quorin-hack: cannot open the display (is DISPLAY set?)\n");
        return nullptr;
    }
    XSetErrorHandler(NoteWindowError);
    return display;
}

// Resizes and the end of the window; exposures. Any number of clients may
// ask these of one window, the root window included.
constexpr long kWatched = StructureNotifyMask | ExposureMask;

}  // namespace

std::unique_ptr<ForeignWindowBackend> CreateOwnWindowBackend(int width, int height) {
    Display* display = OpenDisplay();
    if (!display) return nullptr;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, 0, BlackPixel(display, screen));
    XStoreName(display, window, "Quorin");
    Atom closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closeRequest, 1);
    XSelectInput(display, window, kWatched);
    XMapWindow(display, window);
    XSync(display, False);
    return std::make_unique<XlibForeignWindow>(display, window, width, height, closeRequest);
}

std::unique_ptr<ForeignWindowBackend> CreateForeignWindowBackend(unsigned long window) {
    Display* display = OpenDisplay();
    if (!display) return nullptr;
    const Window target = window ? window : DefaultRootWindow(display);
    XWindowAttributes attributes;
    windowErrorSeen = false;
    if (!XGetWindowAttributes(display, target, &attributes) || windowErrorSeen) {
        std::fprintf(stderr, "quorin-hack: there is no window 0x%lx\n", target);
        XCloseDisplay(display);
        return nullptr;
    }
    XSelectInput(display, target, kWatched);
    XSync(display, False);
    return std::make_unique<XlibForeignWindow>(display, target, attributes.width,
                                               attributes.height);
}

}  // namespace platform::x11

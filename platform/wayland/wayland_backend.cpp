#include "platform/wayland/wayland_backend.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/running_copies.h"
#include "platform/boot_clock.h"
#include "platform/audio/wave_player.h"
#include "platform/wayland/fullscreen_toplevel_role.h"
#include "platform/wayland/input_queue.h"
#include "platform/wayland/layer_surface_role.h"
#include "platform/wayland/output_surface.h"
#include "platform/wayland/toplevel_window.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_copies.h"
#include "platform/wayland/wayland_pointer.h"
#include "platform/wayland/window_stack.h"

namespace platform {

namespace wayland {

namespace {

// How long the compositor may take to configure the surfaces of a new cover.
constexpr uint32_t kConfigureMs = 2000;

class WaylandBackend final : public Backend {
public:
    WaylandBackend(std::unique_ptr<WaylandConnection> connection, OutputSurfaceRoleFactory roles,
                   const WaylandBackendOptions& options)
        : connection_(std::move(connection)),
          roles_(std::move(roles)),
          options_(options),
          copies_(CopiesStem(connection_->socketName())) {
        wl_seat_add_listener(connection_->seat(), &SeatListener, this);
        connection_->onOutputsChanged = [this] {
            dropSurfacesOfGoneOutputs();
            addSurfacesOfNewOutputs();
        };
        connection_->roundTrip(kAnswerMs);
    }
    ~WaylandBackend() override {
        surfaces_.clear();
        keyboard_.reset();
        pointer_.reset();
        wl_display_flush(connection_->display());
    }

    const char* name() const override { return "wayland"; }
    int screenWidth() override { return first() ? first()->width : 0; }
    int screenHeight() override { return first() ? first()->height : 0; }
    int dotsPerInch() override { return 96 * (first() ? first()->scale : 1); }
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

    void cursorPos(int& x, int& y) override {
        if (pointer_) {
            pointer_->position(x, y);
        } else {
            x = cursorX_;
            y = cursorY_;
        }
        holdOnScreen(x, y);
    }
    void setCursorPos(int x, int y) override {
        cursorX_ = x;
        cursorY_ = y;
        if (pointer_) pointer_->setPosition(x, y);
    }
    void showCursor(bool visible) override {
        cursorVisible_ = visible;
        if (pointer_) pointer_->showCursor(visible);
        wl_display_flush(connection_->display());
    }
    bool grabInput(NativeId window, bool grab) override;

    bool playWave(const uint8_t* image, size_t size) override { return audio_.play(image, size); }
    void stopSound() override { audio_.stop(); }
    bool joinRunningCopies() override {
        const bool others = copies_.join();
        return others && !options_.ignoresOtherCopies;
    }
    void leaveRunningCopies() override { copies_.leave(); }

    void capabilities(uint32_t caps);

private:
    static constexpr int kAnswerMs = 2000;
    static const wl_seat_listener SeatListener;

    struct Window {
        IntRect bounds;  // screen coordinates
        bool coversScreen = false;
        std::vector<uint32_t> pixels;
        bool blank = true;
        // Where no cover stood when it was made, a desktop window of its own;
        // else it is composed into the show's surface.
        std::unique_ptr<ToplevelWindow> toplevel;
    };

    const WaylandOutput* first() const {
        const auto outputs = connection_->outputs();
        return outputs.empty() ? nullptr : outputs.front();
    }
    OutputSurface* showSurface() const { return surfaces_.empty() ? nullptr : surfaces_[0].get(); }
    NativeId windowOf(wl_surface* surface) const;
    bool wouldStray(const BackendEvent& e) const;
    bool takeEvent(BackendEvent& event);
    NativeId makeToplevel(const NativeWindowSpec& spec);
    IntRect screenPlace(const WaylandOutput& output) const;
    std::vector<StackedWindow> stack() const;
    bool drawsStraight(NativeId window) const;
    void paintShow(const std::vector<IntRect>& rects, uint32_t* target, int pitch) const;
    bool makeSurfaces();
    bool addSurface(const WaylandOutput& output);
    void addSurfacesOfNewOutputs();
    void showAgain(const IntRect& screenRect);
    bool dispatch(uint32_t timeoutMs);
    void holdOnScreen(int& x, int& y) const;
    void dropSurfacesOfGoneOutputs();
    void askCoverToClose();

    std::unique_ptr<WaylandConnection> connection_;
    OutputSurfaceRoleFactory roles_;
    WaylandBackendOptions options_;
    RunningCopyFiles copies_;
    audio::WavePlayer audio_;
    InputQueue queue_;
    std::unique_ptr<WaylandKeyboard> keyboard_;
    std::unique_ptr<WaylandPointer> pointer_;
    std::vector<std::unique_ptr<OutputSurface>> surfaces_;  // the show's first
    std::map<NativeId, Window> windows_;
    std::vector<NativeId> zOrder_;  // topmost first; the cover last
    NativeId cover_ = 0;
    std::shared_ptr<xdg_wm_base> wmBase_;  // bound for the first desktop window
    NativeId topDesktop_ = 0;              // the desktop window last made or raised
    NativeId nextId_ = 1;
    bool closeAsked_ = false;
    bool cursorVisible_ = true;
    int cursorX_ = 0;
    int cursorY_ = 0;
};

void OnCapabilities(void* data, wl_seat*, uint32_t caps) {
    static_cast<WaylandBackend*>(data)->capabilities(caps);
}
void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener WaylandBackend::SeatListener = {OnCapabilities, OnSeatName};

void WaylandBackend::capabilities(uint32_t caps) {
    const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    if (keyboard && !keyboard_) {
        keyboard_ = std::make_unique<WaylandKeyboard>(
            connection_->seat(), queue_, [this](wl_surface* s) { return windowOf(s); });
    } else if (!keyboard && keyboard_) {
        keyboard_.reset();
    }
    if (pointer && !pointer_) {
        pointer_ = std::make_unique<WaylandPointer>(
            connection_->seat(), queue_, [this](wl_surface* surface, WaylandPointer::Place& place) {
                for (const auto& s : surfaces_) {
                    if (s->surface() != surface) continue;
                    const IntRect at = screenPlace(s->output());
                    place = WaylandPointer::Place{at.x, at.y, s->output().scale, cover_};
                    return true;
                }
                // A desktop window's surface shows the window from its bounds' origin.
                const NativeId id = windowOf(surface);
                if (!id || id == cover_) return false;
                const Window& w = windows_.at(id);
                place = WaylandPointer::Place{w.bounds.x, w.bounds.y, w.toplevel->scale(), id};
                return true;
            });
        pointer_->setPosition(cursorX_, cursorY_);
        pointer_->showCursor(cursorVisible_);
    } else if (!pointer && pointer_) {
        pointer_->position(cursorX_, cursorY_);
        pointer_.reset();
    }
}

// Keys go to the cover from the show's surface (not the other outputs'),
// and to a desktop window from its own.
NativeId WaylandBackend::windowOf(wl_surface* surface) const {
    if (!surface) return 0;
    if (cover_ && showSurface() && showSurface()->surface() == surface) return cover_;
    for (const auto& [id, w] : windows_)
        if (w.toplevel && w.toplevel->surface() == surface) return id;
    return 0;
}

// Screen coordinates are the first output's pixels: it is the screen the core sees.
IntRect WaylandBackend::screenPlace(const WaylandOutput& output) const {
    const WaylandOutput* f = first();
    const int scale = f ? f->scale : 1;
    const int x = f ? (output.x - f->x) * scale : 0;
    const int y = f ? (output.y - f->y) * scale : 0;
    return IntRect{x, y, output.width, output.height};
}

std::vector<MonitorArea> WaylandBackend::monitors() {
    std::vector<MonitorArea> areas;
    for (const WaylandOutput* output : connection_->outputs())
        areas.push_back(MonitorArea{screenPlace(*output), areas.empty()});
    return areas;
}

std::vector<StackedWindow> WaylandBackend::stack() const {
    std::vector<StackedWindow> bottomFirst;
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        const Window& w = windows_.at(*it);
        bottomFirst.push_back(StackedWindow{w.bounds, w.pixels.data(), w.bounds.width});
    }
    return bottomFirst;
}

void WaylandBackend::paintShow(const std::vector<IntRect>& rects, uint32_t* target,
                               int pitch) const {
    const OutputSurface* s = showSurface();
    ComposeRects(stack(), rects, target, s->width(), s->height(), pitch);
}

void PaintBlack(const std::vector<IntRect>& rects, uint32_t* target, int pitch) {
    for (const IntRect& rect : rects)
        ComposeRect({}, rect, target, rect.x + rect.width, rect.y + rect.height, pitch);
}

bool WaylandBackend::addSurface(const WaylandOutput& output) {
    ShmBuffers::Painter paint = PaintBlack;
    if (surfaces_.empty())
        paint = [this](const std::vector<IntRect>& rects, uint32_t* target, int pitch) {
            paintShow(rects, target, pitch);
        };
    std::unique_ptr<OutputSurface> surface = OutputSurface::make(
        connection_->compositor(), connection_->shm(), output, roles_, std::move(paint));
    if (!surface) return false;
    surfaces_.push_back(std::move(surface));
    return true;
}

// An output that comes while the cover stands is covered at once (inside a
// lock, the compositor shows its own blank surface there until then).
void WaylandBackend::addSurfacesOfNewOutputs() {
    if (!cover_ || surfaces_.empty()) return;
    for (const WaylandOutput* output : connection_->outputs()) {
        const bool covered = std::any_of(surfaces_.begin(), surfaces_.end(),
                                         [&](const auto& s) { return &s->output() == output; });
        if (!covered) addSurface(*output);
    }
    wl_display_flush(connection_->display());
}

bool WaylandBackend::makeSurfaces() {
    surfaces_.clear();
    for (const WaylandOutput* output : connection_->outputs()) {
        if (!addSurface(*output)) break;
    }
    if (surfaces_.empty()) return false;
    // The show waits for its surfaces, so that it starts at the size it is shown at.
    const uint32_t started = milliseconds();
    auto unconfigured = [this] {
        return std::any_of(surfaces_.begin(), surfaces_.end(),
                           [](const auto& s) { return !s->isConfigured() && !s->isClosed(); });
    };
    while (unconfigured()) {
        const uint32_t spent = milliseconds() - started;
        if (spent >= kConfigureMs || !dispatch(kConfigureMs - spent)) break;
    }
    return showSurface()->isConfigured() && !showSurface()->isClosed();
}

// A desktop window: the core's pixels are its surface's, from its bounds' origin.
NativeId WaylandBackend::makeToplevel(const NativeWindowSpec& spec) {
    if (!wmBase_) {
        wmBase_ = BindWmBase([this](const wl_interface* interface, uint32_t version) {
            return connection_->bind(interface, version);
        });
        if (!wmBase_) {
            std::fputs("quorin: the Wayland compositor offers no xdg-shell for a window\n", stderr);
            return 0;
        }
    }
    const NativeId id = nextId_++;
    Window w;
    w.bounds = spec.bounds;
    w.pixels.assign(static_cast<size_t>(spec.bounds.width) * spec.bounds.height, 0);
    // The rectangle lies inside the buffer, which may be larger than the
    // window by what its scale rounds up: black there.
    auto paint = [this, id](const std::vector<IntRect>& rects, uint32_t* target, int pitch) {
        const Window& shown = windows_.at(id);
        const IntRect whole{0, 0, shown.bounds.width, shown.bounds.height};
        const std::vector<StackedWindow> window{
            StackedWindow{whole, shown.pixels.data(), whole.width}};
        for (const IntRect& rect : rects)
            ComposeRect(window, rect, target, rect.x + rect.width, rect.y + rect.height, pitch);
    };
    w.toplevel = ToplevelWindow::make(connection_->compositor(), connection_->shm(), wmBase_,
                                      spec.bounds.width, spec.bounds.height,
                                      first() ? first()->scale : 1, spec.titleUtf8, paint);
    if (!w.toplevel) return 0;
    w.toplevel->onClose = [this, id] {
        BackendEvent close;
        close.kind = EventKind::CloseRequest;
        close.window = id;
        queue_.push(close);
    };
    windows_.emplace(id, std::move(w));
    topDesktop_ = id;
    wl_display_flush(connection_->display());
    return id;
}

NativeId WaylandBackend::createWindow(const NativeWindowSpec& spec) {
    if (spec.bounds.width <= 0 || spec.bounds.height <= 0) return 0;
    // Without a cover a window is the desktop's; with one it is drawn inside it.
    if (!spec.coversScreen && !cover_) return makeToplevel(spec);
    if (spec.coversScreen && cover_) return 0;
    const NativeId id = nextId_++;
    Window w;
    w.bounds = spec.bounds;
    w.coversScreen = spec.coversScreen;
    w.pixels.assign(static_cast<size_t>(spec.bounds.width) * spec.bounds.height, 0);
    windows_.emplace(id, std::move(w));
    if (spec.coversScreen) {
        cover_ = id;
        zOrder_.push_back(id);
        if (!makeSurfaces()) {
            surfaces_.clear();
            destroyWindow(id);
            return 0;
        }
        return id;
    }
    zOrder_.insert(zOrder_.begin(), id);
    return id;
}

void WaylandBackend::destroyWindow(NativeId window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return;
    const IntRect bounds = found->second.bounds;
    const bool desktop = found->second.toplevel != nullptr;
    if (window == cover_ && showSurface()) showSurface()->forgetOwner();
    windows_.erase(found);
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    if (window == cover_) {
        cover_ = 0;
        closeAsked_ = false;
        if (!options_.surfacesOutliveTheCover) surfaces_.clear();
        wl_display_flush(connection_->display());
        return;
    }
    if (desktop)
        wl_display_flush(connection_->display());
    else
        showAgain(bounds);
}

void WaylandBackend::moveWindow(NativeId window, const IntRect& bounds) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || bounds.width <= 0 || bounds.height <= 0) return;
    Window& w = found->second;
    const IntRect before = w.bounds;
    const bool resized = before.width != bounds.width || before.height != bounds.height;
    if (window == cover_ && showSurface()) showSurface()->endDirect();
    if (resized) {
        w.pixels.assign(static_cast<size_t>(bounds.width) * bounds.height, 0);
        w.blank = true;
    }
    w.bounds = bounds;
    // The compositor places a desktop window; only a new size reaches it.
    if (w.toplevel) {
        if (resized) w.toplevel->resize(bounds.width, bounds.height);
        wl_display_flush(connection_->display());
        return;
    }
    showAgain(before);
    showAgain(bounds);
}

void WaylandBackend::setTitle(NativeId window, const std::string& utf8) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || !found->second.toplevel) return;
    found->second.toplevel->setTitle(utf8);
    wl_display_flush(connection_->display());
}

// A desktop window is raised by the compositor alone; the core's order is kept for input.
void WaylandBackend::raiseWindow(NativeId window) {
    if (!windows_.count(window) || window == cover_) return;
    if (windows_.at(window).toplevel) {
        topDesktop_ = window;
        return;
    }
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    zOrder_.insert(zOrder_.begin(), window);
    showAgain(windows_.at(window).bounds);
}

// The cover alone over the whole show's surface is drawn straight into the
// buffer that surface commits next; anything composed over it needs its own copy.
bool WaylandBackend::drawsStraight(NativeId window) const {
    const OutputSurface* s = showSurface();
    if (window != cover_ || zOrder_.size() != 1 || !s) return false;
    const IntRect& b = windows_.at(window).bounds;
    return b.x == 0 && b.y == 0 && b.width == s->width() && b.height == s->height();
}

PixelBuffer WaylandBackend::pixels(NativeId window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return {};
    Window& w = found->second;
    if (window == cover_ && showSurface()) {
        if (drawsStraight(window))
            if (uint32_t* straight = showSurface()->drawable(w.pixels.data())) {
                w.blank = false;
                return PixelBuffer{straight, w.bounds.width, w.bounds.height, w.bounds.width};
            }
        showSurface()->endDirect();
    }
    PixelBuffer buffer{w.pixels.data(), w.bounds.width, w.bounds.height, w.bounds.width, w.blank};
    w.blank = false;
    return buffer;
}

// Recomposes a rectangle of the screen on the show's surface.
void WaylandBackend::showAgain(const IntRect& screenRect) {
    OutputSurface* s = showSurface();
    if (!s) return;
    s->show(&screenRect, 1);
    wl_display_flush(connection_->display());
}

void WaylandBackend::present(NativeId window, const IntRect* rects, int count) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || count <= 0) return;
    if (found->second.toplevel) {
        found->second.toplevel->show(rects, count);
        wl_display_flush(connection_->display());
        return;
    }
    OutputSurface* s = showSurface();
    if (!s) return;
    const IntRect& b = found->second.bounds;
    std::vector<IntRect> onScreen;
    onScreen.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const IntRect inside = Intersection(
            IntRect{rects[i].x + b.x, rects[i].y + b.y, rects[i].width, rects[i].height}, b);
        if (inside.width > 0 && inside.height > 0) onScreen.push_back(inside);
    }
    if (drawsStraight(window))
        s->showDrawn(onScreen.data(), static_cast<int>(onScreen.size()));
    else
        s->show(onScreen.data(), static_cast<int>(onScreen.size()));
    wl_display_flush(connection_->display());
}

bool WaylandBackend::grabInput(NativeId window, bool grab) {
    if (!grab) return true;
    const OutputSurface* s = showSurface();
    if (window != cover_ || !s || s->isClosed()) return false;
    if (keyboard_ && keyboard_->focus() == s->surface()) return true;
    // A layer or lock surface is given every keyboard the seat has or gets.
    return s->takesTheKeyboard();
}

// Once, as a window manager asks: the show has nowhere left to be seen.
void WaylandBackend::askCoverToClose() {
    if (!cover_ || closeAsked_) return;
    closeAsked_ = true;
    BackendEvent close;
    close.kind = EventKind::CloseRequest;
    close.window = cover_;
    queue_.push(close);
}

// A surface goes before its output does. Without the show's output the
// show has nowhere to be: its surfaces all go, and the cover is asked to close.
void WaylandBackend::dropSurfacesOfGoneOutputs() {
    const auto outputs = connection_->outputs();
    auto gone = [&](const std::unique_ptr<OutputSurface>& s) {
        return std::find(outputs.begin(), outputs.end(), &s->output()) == outputs.end();
    };
    if (!surfaces_.empty() && gone(surfaces_.front())) {
        surfaces_.clear();
        if (options_.onShowOutputGone)
            options_.onShowOutputGone();
        else
            askCoverToClose();
        return;
    }
    std::erase_if(surfaces_, gone);
}

// Reads and dispatches what the compositor sent, waiting at most `timeoutMs`
// for it; false when the connection is lost.
bool WaylandBackend::dispatch(uint32_t timeoutMs) {
    wl_display* display = connection_->display();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) return false;
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd ready[2] = {{wl_display_get_fd(display), POLLIN, 0}, {options_.watched, POLLIN, 0}};
    const int timeout = timeoutMs > INT32_MAX ? -1 : static_cast<int>(timeoutMs);
    const int got = poll(ready, options_.watched >= 0 ? 2 : 1, timeout);
    if (got > 0 && (ready[1].revents & (POLLIN | POLLHUP)) && options_.onWatchedReadable)
        options_.onWatchedReadable();
    if (got <= 0 || !(ready[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        wl_display_cancel_read(display);
        return got >= 0 || errno == EINTR;
    }
    if (wl_display_read_events(display) < 0) return false;
    return wl_display_dispatch_pending(display) >= 0;
}

// The screen is the show's output, and the pointer stays on it, as Windows
// held it on its screen: over another output it is held at the show's edge.
void WaylandBackend::holdOnScreen(int& x, int& y) const {
    const WaylandOutput* f = first();
    if (!cover_ || !f) return;
    x = std::clamp(x, 0, std::max(0, f->width - 1));
    y = std::clamp(y, 0, std::max(0, f->height - 1));
}

// The core finds a pointer event's window by its point in the core's
// bounds, while the compositor placed the desktop windows as it liked: a
// point of one that lies in another's bounds would reach that other one,
// unless this one is above it in the core (the last made or raised).
bool WaylandBackend::wouldStray(const BackendEvent& e) const {
    const bool pointer = e.kind == EventKind::Motion || e.kind == EventKind::ButtonDown ||
                         e.kind == EventKind::ButtonUp || e.kind == EventKind::Wheel;
    if (!pointer || e.window == topDesktop_) return false;
    const auto found = windows_.find(e.window);
    if (found == windows_.end() || !found->second.toplevel) return false;
    for (const auto& [id, w] : windows_) {
        if (id == e.window || !w.toplevel) continue;
        const IntRect& b = w.bounds;
        if (e.x >= b.x && e.x < b.x + b.width && e.y >= b.y && e.y < b.y + b.height) return true;
    }
    return false;
}

// The next event for the core; input that would stray is left out rather
// than sent to a window the user did not point at.
bool WaylandBackend::takeEvent(BackendEvent& event) {
    while (queue_.pop(event)) {
        if (wouldStray(event)) continue;
        if (event.kind == EventKind::Motion || event.kind == EventKind::ButtonDown ||
            event.kind == EventKind::ButtonUp || event.kind == EventKind::Wheel)
            holdOnScreen(event.x, event.y);
        if (keyboard_ && event.kind != EventKind::KeyDown && event.kind != EventKind::KeyUp)
            event.modifiers = keyboard_->modifiers();
        return true;
    }
    return false;
}

bool WaylandBackend::waitEvent(BackendEvent& event, uint32_t timeoutMs) {
    const uint32_t started = milliseconds();
    for (;;) {
        if (keyboard_) keyboard_->repeatDue(milliseconds());
        if (takeEvent(event)) return true;
        const uint32_t spent = milliseconds() - started;
        if (spent >= timeoutMs) {
            // A compositor that sent something meanwhile is still read.
            if (!dispatch(0)) return false;
            return takeEvent(event);
        }
        uint32_t wait = timeoutMs - spent;
        if (keyboard_) wait = std::min(wait, keyboard_->msUntilRepeat(milliseconds()));
        if (options_.beforeWait) {
            const int most = options_.beforeWait();
            if (most >= 0) wait = std::min(wait, static_cast<uint32_t>(most));
        }
        if (!dispatch(wait)) {
            // At once: what exit() would tear down still talks to the dead connection.
            std::fputs("quorin: the Wayland compositor closed the connection\n", stderr);
            std::fflush(stderr);
            _exit(1);
        }
        // The compositor took the show's surface away: asked to close, as a window manager asks.
        if (showSurface() && showSurface()->isClosed()) askCoverToClose();
    }
}

}  // namespace

}  // namespace wayland

std::unique_ptr<Backend> CreateWaylandBackendWith(const WaylandBackendOptions& options) {
    std::unique_ptr<wayland::WaylandConnection> connection = wayland::WaylandConnection::open();
    if (!connection || connection->outputs().empty()) return nullptr;
    wayland::WaylandConnection* c = connection.get();
    const wayland::BindGlobal bind = [c](const wl_interface* interface, uint32_t version) {
        return c->bind(interface, version);
    };
    wayland::OutputSurfaceRoleFactory factory;
    if (options.roles) {
        factory = options.roles(c->display(), bind);
    } else {
        factory = wayland::LayerSurfaceRoles()(c->display(), bind);
        if (!factory) factory = wayland::FullscreenToplevelRoles()(c->display(), bind);
    }
    if (!factory) return nullptr;
    return std::make_unique<wayland::WaylandBackend>(std::move(connection), std::move(factory),
                                                     options);
}

std::unique_ptr<Backend> CreateWaylandBackend() { return CreateWaylandBackendWith({}); }

}  // namespace platform

#include "platform/wayland/toplevel_window.h"

#include <wayland-client.h>

#include <algorithm>

#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

namespace {

constexpr uint32_t kWmBaseVersion = 1;

void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener WmBaseListener = {OnPing};

ToplevelWindow* Of(void* data) { return static_cast<ToplevelWindow*>(data); }

// The size the compositor suggests is not taken: the window's size is the core's.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnClose(void* data, xdg_toplevel*) { Of(data)->closeAsked(); }
void OnSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) { Of(data)->configured(serial); }

const xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnClose};
const xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

// Surface units of `pixels` at `scale`, rounded up: a buffer's sides must be
// whole multiples of its scale.
int Units(int pixels, int scale) { return (std::max(pixels, 1) + scale - 1) / scale; }

}  // namespace

std::shared_ptr<xdg_wm_base> BindWmBase(const BindGlobal& bind) {
    auto* base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
    if (!base) return nullptr;
    // A client that leaves a ping unanswered is taken for hung.
    xdg_wm_base_add_listener(base, &WmBaseListener, nullptr);
    return std::shared_ptr<xdg_wm_base>(base, xdg_wm_base_destroy);
}

std::unique_ptr<ToplevelWindow> ToplevelWindow::make(wl_compositor* compositor, wl_shm* shm,
                                                     std::shared_ptr<xdg_wm_base> base, int width,
                                                     int height, int scale,
                                                     const std::string& titleUtf8,
                                                     ShmBuffers::Painter paint) {
    if (!base) return nullptr;
    wl_surface* surface = wl_compositor_create_surface(compositor);
    if (!surface) return nullptr;
    std::unique_ptr<ToplevelWindow> made(
        new ToplevelWindow(surface, shm, std::move(base), std::max(scale, 1), std::move(paint)));
    ToplevelWindow& w = *made;
    wl_surface_set_buffer_scale(surface, w.scale_);
    w.xdgSurface_ = xdg_wm_base_get_xdg_surface(w.base_.get(), surface);
    xdg_surface_add_listener(w.xdgSurface_, &SurfaceListener, &w);
    w.toplevel_ = xdg_surface_get_toplevel(w.xdgSurface_);
    xdg_toplevel_add_listener(w.toplevel_, &ToplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel_, titleUtf8.c_str());
    xdg_toplevel_set_app_id(w.toplevel_, "quorin");
    w.fixSize(width, height);
    // Bare, so that the compositor sends the first configure; the window
    // is mapped by the first buffer, which waits for it.
    wl_surface_commit(surface);
    return made;
}

ToplevelWindow::ToplevelWindow(wl_surface* surface, wl_shm* shm, std::shared_ptr<xdg_wm_base> base,
                               int scale, ShmBuffers::Painter paint)
    : surface_(surface),
      base_(std::move(base)),
      scale_(scale),
      buffers_(shm, surface, std::move(paint)) {}

ToplevelWindow::~ToplevelWindow() {
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
}

// A window whose least and largest sizes are its own is a dialog to the
// compositor: a tiling one floats it rather than stretch it over a tile.
void ToplevelWindow::fixSize(int width, int height) {
    const int w = Units(width, scale_), h = Units(height, scale_);
    xdg_toplevel_set_min_size(toplevel_, w, h);
    xdg_toplevel_set_max_size(toplevel_, w, h);
    buffers_.resize(w * scale_, h * scale_);
}

void ToplevelWindow::setTitle(const std::string& utf8) {
    xdg_toplevel_set_title(toplevel_, utf8.c_str());
}

void ToplevelWindow::resize(int width, int height) {
    fixSize(width, height);
    if (configured_) buffers_.flush();
}

void ToplevelWindow::show(const IntRect* rects, int count) {
    buffers_.damage(rects, count);
    if (configured_) buffers_.flush();
}

void ToplevelWindow::configured(uint32_t serial) {
    xdg_surface_ack_configure(xdgSurface_, serial);
    configured_ = true;
    // The ack counts with the next commit; one with nothing new keeps the buffer shown.
    if (buffers_.pending())
        buffers_.flush();
    else
        wl_surface_commit(surface_);
}

}  // namespace platform::wayland

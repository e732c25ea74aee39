// A native window of the core on the desktop, where no cover stands: an
// xdg_toplevel of its own at the window's fixed size. A Wayland client
// cannot place its windows, so the compositor puts it where it likes; the
// core's bounds stay what input coordinates and damage are counted in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/wayland/output_surface_role.h"
#include "platform/wayland/shm_buffers.h"

struct wl_compositor;
struct wl_shm;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;

namespace platform::wayland {

// The compositor's xdg_wm_base, its pings answered; null when it is not offered.
std::shared_ptr<xdg_wm_base> BindWmBase(const BindGlobal& bind);

class ToplevelWindow {
public:
    // `width` x `height` are the window's pixels; `scale` is how many of them
    // make one unit of the surface (the first output's scale, as the core's
    // resolution has it). Null when the surface cannot be had.
    static std::unique_ptr<ToplevelWindow> make(wl_compositor* compositor, wl_shm* shm,
                                                std::shared_ptr<xdg_wm_base> base, int width,
                                                int height, int scale, const std::string& titleUtf8,
                                                ShmBuffers::Painter paint);
    ~ToplevelWindow();
    ToplevelWindow(const ToplevelWindow&) = delete;
    ToplevelWindow& operator=(const ToplevelWindow&) = delete;

    wl_surface* surface() const { return surface_; }
    int scale() const { return scale_; }
    void setTitle(const std::string& utf8);
    // The window's new size in pixels: shown anew at once, black until painted.
    void resize(int width, int height);
    // Shows these rectangles (window pixels) as the painter now paints them;
    // before the compositor's first configure they wait for it.
    void show(const IntRect* rects, int count);
    // The compositor asks the window to close (its close button, a key binding).
    std::function<void()> onClose;

    // For the listeners.
    void configured(uint32_t serial);
    void closeAsked() {
        if (onClose) onClose();
    }

private:
    ToplevelWindow(wl_surface* surface, wl_shm* shm, std::shared_ptr<xdg_wm_base> base, int scale,
                   ShmBuffers::Painter paint);
    void fixSize(int width, int height);

    wl_surface* surface_;
    std::shared_ptr<xdg_wm_base> base_;  // outlives the toplevel made from it
    int scale_;
    ShmBuffers buffers_;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    bool configured_ = false;
};

}  // namespace platform::wayland

/*
 * Turns an output's surface into a screen through xdg-shell. The maker binds the xdg_wm_base and
 * returns a factory holding it; each call of the factory builds a role, which creates the
 * xdg_surface and toplevel and asks for fullscreen. The compositor's configure events then come
 * back through static listeners, which pass the size and the closing on to the surface's
 * OutputSurfaceRoleEvents.
 */
#include "platform/wayland/fullscreen_toplevel_role.h"

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

namespace {

constexpr uint32_t kWmBaseVersion = 1;

// A compositor may treat a client that leaves pings unanswered as hung, so the pong goes out
// within the same dispatch.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }

const xdg_wm_base_listener WmBaseListener = {OnPing};

class FullscreenToplevelRole final : public OutputSurfaceRole {
public:
    FullscreenToplevelRole(xdg_wm_base* base, wl_surface* surface, wl_output* output,
                           OutputSurfaceRoleEvents& events)
        : events_(events) {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(base, surface);
        xdg_surface_add_listener(xdgSurface_, &SurfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &ToplevelListener, this);
        xdg_toplevel_set_title(toplevel_, "Quorin");
        xdg_toplevel_set_app_id(toplevel_, "quorin");
        xdg_toplevel_set_fullscreen(toplevel_, output);
        // Committed without a buffer: xdg-shell forbids attaching one before the first configure,
        // and this commit is what brings that configure.
        wl_surface_commit(surface);
    }
    // The toplevel goes first, as xdg-shell makes it an error to destroy an xdg_surface before its
    // role object.
    ~FullscreenToplevelRole() override {
        xdg_toplevel_destroy(toplevel_);
        xdg_surface_destroy(xdgSurface_);
    }

private:
    static void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                    wl_array*) {
        auto* role = static_cast<FullscreenToplevelRole*>(data);
        // Only stored, until OnSurfaceConfigure reports it. The compositor may send 0 for a side,
        // which is passed on as it is; OutputSurface puts the output's size in its place.
        role->width_ = width;
        role->height_ = height;
    }
    static void OnClose(void* data, xdg_toplevel*) {
        static_cast<FullscreenToplevelRole*>(data)->events_.closed();
    }
    // The toplevel's size comes first; the surface's configure makes it count.
    static void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
        auto* role = static_cast<FullscreenToplevelRole*>(data);
        // Acked before the event is passed on, because OutputSurface flushes its buffers inside
        // configured(), and the ack must precede the commit that answers the configure.
        xdg_surface_ack_configure(surface, serial);
        role->events_.configured(role->width_, role->height_);
    }
    static constexpr xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnClose};
    static constexpr xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

    OutputSurfaceRoleEvents& events_;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

OutputSurfaceRoleFactoryMaker FullscreenToplevelRoles() {
    return [](wl_display*, const BindGlobal& bind) -> OutputSurfaceRoleFactory {
        auto* base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
        if (!base) return {};
        xdg_wm_base_add_listener(base, &WmBaseListener, nullptr);
        // Copies of the factory share the base, and the last one destroys it. A role gets only the
        // raw pointer and keeps no share, so the factory has to outlive the roles it made.
        std::shared_ptr<xdg_wm_base> held(base, xdg_wm_base_destroy);
        return [held](wl_surface* surface, wl_output* output,
                      OutputSurfaceRoleEvents& events) -> std::unique_ptr<OutputSurfaceRole> {
            return std::make_unique<FullscreenToplevelRole>(held.get(), surface, output, events);
        };
    };
}

}  // namespace platform::wayland

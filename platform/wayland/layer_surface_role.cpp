/*
 * Turns an output's surface into an overlay through the layer shell. The maker binds the shell and
 * returns a factory; each role made by it sets up its layer surface in the constructor and commits
 * once without a buffer. From then on the compositor drives it: configure events are acked and
 * passed on with their size, and a closed event is passed on, both to the OutputSurfaceRoleEvents
 * given at construction.
 */
#include "platform/wayland/layer_surface_role.h"

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace platform::wayland {

namespace {

constexpr uint32_t kLayerShellVersion = 4;

class LayerSurfaceRole final : public OutputSurfaceRole {
public:
    LayerSurfaceRole(zwlr_layer_shell_v1* shell, wl_surface* surface, wl_output* output,
                     OutputSurfaceRoleEvents& events)
        : events_(events) {
        layer_ = zwlr_layer_shell_v1_get_layer_surface(shell, surface, output,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quorin");
        zwlr_layer_surface_v1_add_listener(layer_, &Listener, this);
        // No size is set, which leaves both sides at 0. The protocol allows that only with
        // opposite edges anchored, and the compositor then picks the size; dropping one of these
        // anchors would need a size set for that direction.
        zwlr_layer_surface_v1_set_anchor(
            layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // With -1 the surface also ignores the room others reserve: on an output 1080 high with a
        // 30 high panel it can still span 1080, where 0 would leave it 1050.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        // The settings above take effect with this commit. It must carry no buffer, since one may
        // be attached only after the first configure is acked.
        wl_surface_commit(surface);
    }
    ~LayerSurfaceRole() override { zwlr_layer_surface_v1_destroy(layer_); }
    // Holds because the constructor asks for exclusive keyboard interactivity; the two must change
    // together.
    bool takesTheKeyboard() const override { return true; }

private:
    static void OnConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial,
                            uint32_t width, uint32_t height) {
        // The ack has to go out before configured(), which in OutputSurface flushes a buffer of
        // the new size.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        static_cast<LayerSurfaceRole*>(data)->events_.configured(static_cast<int>(width),
                                                                 static_cast<int>(height));
    }
    static void OnClosed(void* data, zwlr_layer_surface_v1*) {
        static_cast<LayerSurfaceRole*>(data)->events_.closed();
    }
    static constexpr zwlr_layer_surface_v1_listener Listener = {OnConfigure, OnClosed};

    OutputSurfaceRoleEvents& events_;
    zwlr_layer_surface_v1* layer_ = nullptr;
};

}  // namespace

OutputSurfaceRoleFactoryMaker LayerSurfaceRoles() {
    return [](wl_display*, const BindGlobal& bind) -> OutputSurfaceRoleFactory {
        auto* shell = static_cast<zwlr_layer_shell_v1*>(
            bind(&zwlr_layer_shell_v1_interface, kLayerShellVersion));
        if (!shell) return {};
        // The shell lives as long as the factory that holds it.
        std::shared_ptr<zwlr_layer_shell_v1> held(shell, zwlr_layer_shell_v1_destroy);
        return [held](wl_surface* surface, wl_output* output,
                      OutputSurfaceRoleEvents& events) -> std::unique_ptr<OutputSurfaceRole> {
            return std::make_unique<LayerSurfaceRole>(held.get(), surface, output, events);
        };
    };
}

}  // namespace platform::wayland

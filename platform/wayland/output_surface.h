// One output's full-output surface: its wl_surface, the role that puts it
// there, and the buffers it shows. What it shows is painted by its owner;
// an output other than the show's stays black.
#pragma once

#include <functional>
#include <memory>

#include "platform/wayland/output_surface_role.h"
#include "platform/wayland/shm_buffers.h"

struct wl_compositor;
struct wl_shm;

namespace platform::wayland {

struct WaylandOutput;

class OutputSurface final : public OutputSurfaceRoleEvents {
public:
    // Null when the role cannot be had.
    static std::unique_ptr<OutputSurface> make(wl_compositor* compositor, wl_shm* shm,
                                               const WaylandOutput& output,
                                               const OutputSurfaceRoleFactory& roles,
                                               ShmBuffers::Painter paint);
    ~OutputSurface() override;

    const WaylandOutput& output() const { return output_; }
    wl_surface* surface() const { return surface_; }
    bool isConfigured() const { return configured_; }
    bool isClosed() const { return closed_; }
    bool takesTheKeyboard() const { return role_->takesTheKeyboard(); }
    // The buffer's size in pixels: the configured size at the output's scale.
    int width() const { return buffers_->width(); }
    int height() const { return buffers_->height(); }
    // Shows these rectangles (buffer pixels) anew, as the painter now paints them.
    void show(const IntRect* rects, int count);
    // Drawing straight into the buffers, for a window alone over the whole
    // surface (see ShmBuffers): its pixels to draw into, null when it cannot
    // be had now; then the rectangles drawn there, shown as they are.
    uint32_t* drawable(uint32_t* owner);
    void showDrawn(const IntRect* rects, int count);
    void endDirect() { buffers_->endDirect(); }
    void forgetOwner() { buffers_->forgetOwner(); }
    // Told after each configure, once the buffer has its new size.
    std::function<void()> onResized;

    void configured(int width, int height) override;
    void closed() override;

private:
    OutputSurface(const WaylandOutput& output, wl_surface* surface, wl_shm* shm,
                  ShmBuffers::Painter paint);

    const WaylandOutput& output_;
    wl_surface* surface_;
    std::unique_ptr<ShmBuffers> buffers_;
    std::unique_ptr<OutputSurfaceRole> role_;
    bool configured_ = false;
    bool closed_ = false;
};

}  // namespace platform::wayland

/*
 * Ties a wl_surface to its role and its shared-memory buffers. The role reports a configure, which
 * sizes the buffers, tells the owner and flushes the first content; before that, and after the
 * role is closed, requests to show or draw are dropped. Drawing goes either through the painter
 * (show) or straight into a buffer (drawable, then showDrawn).
 */
#include "platform/wayland/output_surface.h"

#include <wayland-client.h>

#include "platform/wayland/wayland_connection.h"

namespace platform::wayland {

std::unique_ptr<OutputSurface> OutputSurface::make(wl_compositor* compositor, wl_shm* shm,
                                                   const WaylandOutput& output,
                                                   const OutputSurfaceRoleFactory& roles,
                                                   ShmBuffers::Painter paint) {
    wl_surface* surface = wl_compositor_create_surface(compositor);
    if (!surface) return nullptr;
    std::unique_ptr<OutputSurface> made(new OutputSurface(output, surface, shm, std::move(paint)));
    wl_surface_set_buffer_scale(surface, output.scale);
    // The role keeps a reference to *made, so the object must stay at its address; it is on the
    // heap and only the pointer moves.
    made->role_ = roles(surface, output.output, *made);
    // Dropping made also destroys the wl_surface, which its destructor owns.
    if (!made->role_) return nullptr;
    return made;
}

OutputSurface::OutputSurface(const WaylandOutput& output, wl_surface* surface, wl_shm* shm,
                             ShmBuffers::Painter paint)
    : output_(output),
      surface_(surface),
      buffers_(std::make_unique<ShmBuffers>(shm, surface, std::move(paint))) {}

OutputSurface::~OutputSurface() {
    // The role's objects must go before their wl_surface, and the buffers, which were given the
    // surface too, are released while it still exists.
    role_.reset();
    buffers_.reset();
    wl_surface_destroy(surface_);
}

void OutputSurface::configured(int width, int height) {
    const int scale = output_.scale;
    // Configured sizes are in surface units: 1280 at scale 2 gives 2560 buffer pixels. The
    // output's own width, used for 0, is taken unscaled.
    const int w = width > 0 ? width * scale : output_.width;
    const int h = height > 0 ? height * scale : output_.height;
    configured_ = true;
    buffers_->resize(w, h);
    if (onResized) onResized();
    // The configure is answered by a commit with a buffer of its size.
    buffers_->flush();
}

// Never cleared again: from here on show, drawable and showDrawn do nothing, and the owner can ask
// isClosed().
void OutputSurface::closed() { closed_ = true; }

void OutputSurface::show(const IntRect* rects, int count) {
    if (!configured_ || closed_) return;
    buffers_->damage(rects, count);
    buffers_->flush();
}

uint32_t* OutputSurface::drawable(uint32_t* owner) {
    if (!configured_ || closed_) return nullptr;
    return buffers_->drawable(owner);
}

void OutputSurface::showDrawn(const IntRect* rects, int count) {
    if (!configured_ || closed_) return;
    buffers_->drawn(rects, count);
}

}  // namespace platform::wayland

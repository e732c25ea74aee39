// The shared-memory buffers of one surface (memfd, XRGB8888). The compositor
// reads a committed buffer until it releases it, so each present fills one
// it has released, and each buffer keeps the rectangles it still lacks of
// what later presents showed: a present copies only those and the new ones,
// and tells the compositor of the new ones alone (damage_buffer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend.h"

struct wl_buffer;
struct wl_shm;
struct wl_surface;

namespace platform::wayland {

class ShmBuffers {
public:
    // Paints rectangles of the surface's pixels into a buffer of `pitch`
    // pixels a row: all of a present's at once, so that what they share (the
    // windows' stacking) is looked up once.
    using Painter =
        std::function<void(const std::vector<IntRect>& rects, uint32_t* target, int pitch)>;

    ShmBuffers(wl_shm* shm, wl_surface* surface, Painter paint);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // The size the surface's buffers are to have from now on: the whole surface is new.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // These rectangles changed: shown at the next commit, at once where a buffer is free.
    void damage(const IntRect* rects, int count);
    // Commits what changed, if a buffer is free; false when none was (it goes out at the next
    // release).
    bool flush();
    bool pending() const { return !unsent_.empty(); }

    // Drawing straight into the buffer that is committed next, for a window
    // alone over the whole surface: saves copying each change into each
    // buffer. `owner` is that window's own copy of the surface's pixels; it is
    // brought up to date only when the owner takes it back (endDirect).
    // Returns a free buffer's pixels, up to date; null when none is free.
    uint32_t* drawable(uint32_t* owner);
    // These rectangles were drawn into the pixels drawable() handed out:
    // committed as they are, at once.
    void drawn(const IntRect* rects, int count);
    // The owner's copy holds all that was drawn, and is again what is painted.
    void endDirect();
    // The owner's copy is gone with its window: nothing is brought back to it.
    void forgetOwner();

    // For the buffers' listener.
    void released(wl_buffer* buffer);

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;
        size_t bytes = 0;
        bool busy = false;
        std::vector<IntRect> missing;  // shown since this buffer was filled
    };
    Buffer* freeBuffer();
    Buffer* drawBuffer();
    void copyFromLatest(const std::vector<IntRect>& rects, uint32_t* target) const;
    void keepDrawn(const IntRect* rects, int count);
    std::unique_ptr<Buffer> makeBuffer();
    void dropBuffers();

    wl_shm* shm_;
    wl_surface* surface_;
    Painter paint_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    std::vector<IntRect> unsent_;  // changed, not yet committed
    // While drawn straight into: the owner's copy, the buffer handed out and
    // not yet committed, the one with the newest pixels, and what the owner's
    // copy lacks of them.
    uint32_t* owner_ = nullptr;
    Buffer* drawn_ = nullptr;
    Buffer* latest_ = nullptr;
    std::vector<IntRect> ownerLacks_;
};

}  // namespace platform::wayland

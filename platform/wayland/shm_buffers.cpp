#include "platform/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>

#include "platform/wayland/damage_merge.h"
#include "platform/wayland/window_stack.h"

namespace platform::wayland {

namespace {

// Two buffers let one be drawn while the compositor reads the other; a
// third covers a compositor that holds one a frame longer.
constexpr size_t kMostBuffers = 3;
// Past this many rectangles a buffer lacks, it is filled in one piece. A
// starfield's present brings a few hundred (the core sends up to 1024), and a
// buffer lacks those of every present since it was last filled: a lower limit
// turns two frames of scattered stars into a copy of the whole screen.
constexpr size_t kMostMissing = 4096;
// Unchanged pixels one joined damage rectangle may add, as a share of the
// surface. A rectangle costs the compositor far more than the pixels it
// repaints: on sway's pixman renderer a starfield's 150 rectangles cost it a
// quarter more than 50 that cover a quarter of the screen, and each is a
// request for the show. At this share a starfield's frame is about 50 near
// the stars, whatever the size of the screen.
constexpr long kSurfacePerExtraDamage = 256;

void OnRelease(void* data, wl_buffer* buffer) { static_cast<ShmBuffers*>(data)->released(buffer); }

const wl_buffer_listener BufferListener = {OnRelease};

IntRect Bounding(const std::vector<IntRect>& rects) {
    IntRect box = rects[0];
    for (const IntRect& r : rects) box = BoundingBox(box, r);
    return box;
}

void Keep(std::vector<IntRect>& rects, const IntRect& r) {
    rects.push_back(r);
    if (rects.size() > kMostMissing) rects.assign(1, Bounding(rects));
}

// The compositor read these rows last, from another processor: asking for
// them all first lets their cache misses overlap rather than come one by one
// (a starfield's copy is hundreds of rows of a few pixels each).
void Prefetch(const std::vector<IntRect>& rects, const uint32_t* pixels, int pitch) {
    for (const IntRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            __builtin_prefetch(pixels + static_cast<size_t>(y) * pitch + r.x, 1);
}

}  // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, wl_surface* surface, Painter paint)
    : shm_(shm), surface_(surface), paint_(std::move(paint)) {}

ShmBuffers::~ShmBuffers() { dropBuffers(); }

void ShmBuffers::dropBuffers() {
    drawn_ = latest_ = nullptr;
    for (auto& b : buffers_) {
        wl_buffer_destroy(b->buffer);
        munmap(b->pixels, b->bytes);
    }
    buffers_.clear();
}

void ShmBuffers::resize(int width, int height) {
    if (width == width_ && height == height_ && !buffers_.empty()) return;
    endDirect();
    dropBuffers();
    width_ = width;
    height_ = height;
    unsent_.assign(1, IntRect{0, 0, width, height});
}

void ShmBuffers::damage(const IntRect* rects, int count) {
    // Painted from the owner's copy: it must hold what was drawn straight.
    endDirect();
    for (int i = 0; i < count; ++i) {
        const IntRect r = Intersection(rects[i], IntRect{0, 0, width_, height_});
        if (r.width == 0 || r.height == 0) continue;
        Keep(unsent_, r);
        for (auto& b : buffers_) Keep(b->missing, r);
    }
}

std::unique_ptr<ShmBuffers::Buffer> ShmBuffers::makeBuffer() {
    const int stride = width_ * 4;
    const size_t bytes = static_cast<size_t>(stride) * height_;
    const int fd = memfd_create("quorin-surface", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    close(fd);
    auto b = std::make_unique<Buffer>();
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(b->buffer, &BufferListener, this);
    b->pixels = static_cast<uint32_t*>(pixels);
    b->bytes = bytes;
    b->missing.assign(1, IntRect{0, 0, width_, height_});
    return b;
}

ShmBuffers::Buffer* ShmBuffers::freeBuffer() {
    for (auto& b : buffers_)
        if (!b->busy) return b.get();
    if (buffers_.size() == kMostBuffers) return nullptr;
    std::unique_ptr<Buffer> made = makeBuffer();
    if (!made) {
        std::fprintf(stderr, "quorin: no shared memory for a %dx%d surface\n", width_, height_);
        return nullptr;
    }
    buffers_.push_back(std::move(made));
    return buffers_.back().get();
}

bool ShmBuffers::flush() {
    if (unsent_.empty() || width_ <= 0 || height_ <= 0) return true;
    Buffer* b = owner_ ? drawBuffer() : freeBuffer();
    if (!b) return false;
    if (owner_) {
        drawn_ = nullptr;
    } else {
        Prefetch(b->missing, b->pixels, width_);
        paint_(b->missing, b->pixels, width_);
        b->missing.clear();
    }
    wl_surface_attach(surface_, b->buffer, 0, 0);
    const long extra = static_cast<long>(width_) * height_ / kSurfacePerExtraDamage;
    for (const IntRect& r : MergeNearby(unsent_, static_cast<int>(extra)))
        wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
    unsent_.clear();
    wl_surface_commit(surface_);
    b->busy = true;
    return true;
}

void ShmBuffers::copyFromLatest(const std::vector<IntRect>& rects, uint32_t* target) const {
    const IntRect whole{0, 0, width_, height_};
    ComposeRects({StackedWindow{whole, latest_->pixels, width_}}, rects, target, width_, height_,
                 width_);
}

// The buffer drawn into: the one handed out, else a free one given what it
// lacks from the newest (which the compositor may hold: it only reads it).
ShmBuffers::Buffer* ShmBuffers::drawBuffer() {
    if (drawn_) return drawn_;
    Buffer* b = freeBuffer();
    if (!b) return nullptr;
    if (b != latest_) {
        Prefetch(b->missing, latest_->pixels, width_);
        Prefetch(b->missing, b->pixels, width_);
        copyFromLatest(b->missing, b->pixels);
    }
    b->missing.clear();
    drawn_ = latest_ = b;
    return b;
}

uint32_t* ShmBuffers::drawable(uint32_t* owner) {
    if (width_ <= 0 || height_ <= 0) return nullptr;
    if (owner_ && owner_ != owner) endDirect();
    if (owner_) {
        Buffer* b = drawBuffer();
        return b ? b->pixels : nullptr;
    }
    Buffer* b = freeBuffer();
    if (!b) return nullptr;
    // What the owner drew and has not yet presented is in its copy alone: all of it is taken.
    const IntRect whole{0, 0, width_, height_};
    ComposeRects({StackedWindow{whole, owner, width_}}, {whole}, b->pixels, width_, height_,
                 width_);
    b->missing.clear();
    owner_ = owner;
    ownerLacks_.clear();
    drawn_ = latest_ = b;
    return b->pixels;
}

void ShmBuffers::keepDrawn(const IntRect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const IntRect r = Intersection(rects[i], IntRect{0, 0, width_, height_});
        if (r.width == 0 || r.height == 0) continue;
        Keep(unsent_, r);
        Keep(ownerLacks_, r);
        for (auto& b : buffers_)
            if (b.get() != drawn_) Keep(b->missing, r);
    }
}

void ShmBuffers::drawn(const IntRect* rects, int count) {
    if (owner_ && drawn_)
        keepDrawn(rects, count);
    else
        damage(rects, count);
    flush();
}

void ShmBuffers::endDirect() {
    if (!owner_) return;
    const IntRect whole{0, 0, width_, height_};
    // A buffer handed out may hold drawing not yet presented, not in the lists.
    if (drawn_) {
        latest_ = drawn_;
        copyFromLatest({whole}, owner_);
    } else if (latest_) {
        copyFromLatest(ownerLacks_, owner_);
    }
    owner_ = nullptr;
    drawn_ = nullptr;
    ownerLacks_.clear();
}

void ShmBuffers::forgetOwner() {
    owner_ = nullptr;
    drawn_ = nullptr;
    ownerLacks_.clear();
}

// While drawn straight, a buffer the compositor gives back is brought up to
// date at once, from the one just committed: its rows are still in this
// processor's cache, as they will not be at the next frame.
void ShmBuffers::released(wl_buffer* buffer) {
    for (auto& b : buffers_) {
        if (b->buffer != buffer) continue;
        b->busy = false;
        if (owner_ && !drawn_ && latest_ && b.get() != latest_ && !b->missing.empty()) {
            copyFromLatest(b->missing, b->pixels);
            b->missing.clear();
        }
    }
    flush();
}

}  // namespace platform::wayland

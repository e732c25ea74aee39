#include "platform/x11/x11_tiled_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>

#include "platform/x11/x11_shm_segment.h"

namespace platform::x11 {

namespace {

// An image is at most 65535 rows high to the protocol: so many tiles, one
// above the other, fit in one.
constexpr uint32_t kTilesPerImage = 65535 / kTileSide;

}  // namespace

struct X11TiledPixels::Segment {
    Display* display = nullptr;
    XShmSegmentInfo info{};

    ~Segment() {
        if (info.shmaddr) UnshareSegment(display, info);
    }
};

struct X11TiledPixels::Requests {
    struct Put {
        size_t cell;
        int x, y, width, height;
    };
    std::vector<Put> puts;
    std::vector<XRectangle> black;
};

X11TiledPixels::X11TiledPixels() : requests_(std::make_unique<Requests>()) {}

X11TiledPixels::~X11TiledPixels() {
    if (!display_) return;
    if (copy_) XFreeGC(display_, copy_);
    if (black_) XFreeGC(display_, black_);
    segment_.reset();
    for (XImage* image : images_) {
        image->data = nullptr;
        XDestroyImage(image);
    }
}

bool X11TiledPixels::make(Display* owner, Display* display, Window window, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Once the window's own connection is answered, the server has made the
    // window, and requests on the other connection can name it.
    if (owner != display) XSync(owner, False);
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes))
        return false;
    display_ = display;
    window_ = window;
    const size_t tiles = PixelTiles::TilesFor(width, height);
    for (size_t first = 0; first < tiles; first += kTilesPerImage) {
        const size_t count = std::min<size_t>(kTilesPerImage, tiles - first);
        XImage* image =
            XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, nullptr,
                            kTileSide, static_cast<unsigned>(count * kTileSide));
        if (!image) return false;
        images_.push_back(image);
        if (!IsXrgb32(attributes.visual, image) || image->bytes_per_line != kTileSide * 4)
            return false;
    }

    segment_ = std::make_unique<Segment>();
    Segment& s = *segment_;
    s.display = display;
    if (!ShareSegment(display, s.info, tiles * kTilePixels * sizeof(uint32_t))) return false;

    for (size_t i = 0; i < images_.size(); ++i) {
        images_[i]->obdata = reinterpret_cast<char*>(&s.info);
        images_[i]->data = s.info.shmaddr + i * kTilesPerImage * kTilePixels * sizeof(uint32_t);
    }
    copy_ = XCreateGC(display, window, 0, nullptr);
    XGCValues black{};
    black.foreground = 0;  // black in every true-colour visual
    black_ = XCreateGC(display, window, GCForeground, &black);
    tiles_ =
        std::make_unique<PixelTiles>(width, height, reinterpret_cast<uint32_t*>(s.info.shmaddr));
    return true;
}

void X11TiledPixels::putTile(size_t cell, int x, int y, int width, int height, bool lastPut) {
    const uint32_t slot = tiles_->slot(cell);
    XShmPutImage(display_, window_, copy_, images_[slot / kTilesPerImage], x & kTileMask,
                 static_cast<int>(slot % kTilesPerImage) * kTileSide + (y & kTileMask), x, y,
                 static_cast<unsigned>(width), static_cast<unsigned>(height), lastPut);
}

void X11TiledPixels::present(const IntRect* rects, int count) {
    if (!tiles_ || count <= 0) return;
    PixelTiles& tiles = *tiles_;
    // Hears the puts done since, in one read; Xlib keeps the last request it
    // knows done. Nothing else sent on this connection is of use (a
    // MappingNotify, which every client gets), and none of it is kept.
    XEventsQueued(display_, QueuedAfterReading);
    XEvent done;
    while (XEventsQueued(display_, QueuedAlready) > 0) XNextEvent(display_, &done);
    tiles.recycle(LastKnownRequestProcessed(display_));
    std::vector<Requests::Put>& puts = requests_->puts;
    std::vector<XRectangle>& black = requests_->black;
    puts.clear();
    black.clear();
    for (int i = 0; i < count; ++i) {
        const IntRect& r = rects[i];
        for (int top = r.y; top < r.y + r.height;) {
            const int bottom = std::min(r.y + r.height, (top | kTileMask) + 1);
            for (int left = r.x; left < r.x + r.width;) {
                const int right = std::min(r.x + r.width, (left | kTileMask) + 1);
                const size_t cell = tiles.cell(left >> kTileShift, top >> kTileShift);
                if (tiles.slot(cell) == PixelTiles::kNoTile || tiles.lit(cell) == 0)
                    black.push_back(XRectangle{static_cast<short>(left), static_cast<short>(top),
                                               static_cast<unsigned short>(right - left),
                                               static_cast<unsigned short>(bottom - top)});
                else
                    puts.push_back(Requests::Put{cell, left, top, right - left, bottom - top});
                left = right;
            }
            top = bottom;
        }
    }
    if (!black.empty())
        XFillRectangles(display_, window_, black_, black.data(), static_cast<int>(black.size()));
    // The last put asks to be told when it is done, when tiles are to be given
    // back: all requests before it are done too.
    const bool givesBack = tiles.givingBack();
    for (size_t i = 0; i < puts.size(); ++i) {
        const Requests::Put& p = puts[i];
        putTile(p.cell, p.x, p.y, p.width, p.height, givesBack && i + 1 == puts.size());
    }
    tiles.sweep(NextRequest(display_) - 1);
    XFlush(display_);
}

}  // namespace platform::x11

// A window's pixels as tiles in memory shared with the X server: one
// segment with room for every tile, of which only the tiles in use are
// ever touched, so a black screen of any size costs no memory. Each tile
// goes to the server straight from the segment; where a window is black
// the server fills it.
//
// A tile given back is handed out again only once the server has told that
// a put made after it was given back is done: until then it may still be
// reading the tile's old pixels for an earlier put. The server tells it on
// the connection the pixels go on, which is read at the next present.
#pragma once

#include <memory>
#include <vector>

#include "platform/pixel_tiles.h"

struct _XDisplay;
struct _XImage;
struct _XGC;

namespace platform::x11 {

class X11TiledPixels {
public:
    X11TiledPixels();
    ~X11TiledPixels();
    X11TiledPixels(const X11TiledPixels&) = delete;
    X11TiledPixels& operator=(const X11TiledPixels&) = delete;
    // For a window made on the connection `owner`, its pixels sent on
    // `display`; false when the server cannot share memory with us or the
    // visual is not 32-bit XRGB.
    bool make(_XDisplay* owner, _XDisplay* display, unsigned long window, int width, int height);
    PixelBuffer pixels() { return TiledBuffer(*tiles_); }
    void present(const IntRect* rects, int count);

private:
    struct Segment;
    struct Requests;  // what a present sends, kept from one present to the next
    void putTile(size_t cell, int x, int y, int width, int height, bool lastPut);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    _XGC* copy_ = nullptr;   // puts the tiles
    _XGC* black_ = nullptr;  // fills where no tile is
    std::unique_ptr<Segment> segment_;
    std::vector<_XImage*> images_;  // the segment, as images the protocol can address
    std::unique_ptr<PixelTiles> tiles_;
    std::unique_ptr<Requests> requests_;
};

}  // namespace platform::x11

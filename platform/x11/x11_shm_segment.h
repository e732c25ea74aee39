// A segment of memory shared with the X server (MIT-SHM), attached on one
// connection. A server on another machine refuses it, which is a false
// return, never an error that ends the program.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

namespace platform::x11 {

// Whether an image of the visual holds pixels as the core draws them:
// 32-bit XRGB, least significant byte first.
bool IsXrgb32(const Visual* visual, const XImage* image);

// Makes a segment of `bytes` (all 0, and no memory until touched) and
// attaches it; on false nothing is left over.
bool ShareSegment(Display* display, XShmSegmentInfo& segment, size_t bytes);
// Detaches and frees it, once the server has let go.
void UnshareSegment(Display* display, XShmSegmentInfo& segment);

}  // namespace platform::x11

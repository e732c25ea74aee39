#include "platform/x11/x11_flush.h"

#include <X11/Xlib.h>

namespace platform::x11 {

namespace {

// The show flushes one connection; another one is simply flushed.
Display* FlushedDisplay = nullptr;
unsigned long NextRequestWhenFlushed = 0;

}  // namespace

void FlushRequests(Display* display) {
    XFlush(display);
    FlushedDisplay = display;
    NextRequestWhenFlushed = XNextRequest(display);
}

void FlushRequestsIfAny(Display* display) {
    if (display == FlushedDisplay && XNextRequest(display) == NextRequestWhenFlushed) return;
    FlushRequests(display);
}

}  // namespace platform::x11

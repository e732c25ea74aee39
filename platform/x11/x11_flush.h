// Flushing the show's requests to the X server. Xlib reads the connection
// each time it flushes (two system calls for nothing on a quiet one), and a
// tick flushed once when it presented and again before it slept.
#pragma once

struct _XDisplay;

namespace platform::x11 {

// Sends what Xlib holds for the server, as XFlush does.
void FlushRequests(_XDisplay* display);
// The same, unless no request was made on `display` since its last
// FlushRequests.
void FlushRequestsIfAny(_XDisplay* display);

}  // namespace platform::x11

/*
 * Makes a lost X connection end the process at once, with one line on stderr.
 */
#include "platform/x11/x11_lost_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

int EndNow(Display*) {
    static const char kMessage[] = "quorin: the connection to the X server is lost\n";
    (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    // Unlike exit, runs no atexit handlers or static destructors, which could call Xlib on the
    // dead connection.
    _exit(1);
}

}  // namespace

void EndAtOnceWhenTheDisplayIsLost() { XSetIOErrorHandler(EndNow); }

}  // namespace platform::x11

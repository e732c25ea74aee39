/*
 * Shares System V memory with the X server and tells which images can be drawn into directly. The
 * server refuses an attach through an error that arrives later, so a temporary error handler notes
 * it in a file-wide flag. A null shmaddr means that nothing is attached, which the owner of a
 * segment can test before undoing it.
 */
#include "platform/x11/x11_shm_segment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::x11 {

namespace {

bool attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

}  // namespace

bool IsXrgb32(const Visual* visual, const XImage* image) {
    return visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
           visual->blue_mask == 0x0000FF && image->bits_per_pixel == 32 &&
           image->byte_order == LSBFirst && image->bytes_per_line % 4 == 0;
}

bool ShareSegment(Display* display, XShmSegmentInfo& segment, size_t bytes) {
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        segment.shmaddr = nullptr;
        return false;
    }
    attachFailed = false;
    // Errors of earlier requests still reach the old handler. The second XSync waits for the
    // server's verdict on the attach, before that handler returns.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
    const bool sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    // Gone from the system once both sides let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // XShmAttach itself gives 0 only when the request could not be sent.
    if (!sent || attachFailed) {
        shmdt(segment.shmaddr);
        segment.shmaddr = nullptr;
        return false;
    }
    return true;
}

void UnshareSegment(Display* display, XShmSegmentInfo& segment) {
    XShmDetach(display, &segment);
    // The server must have let go before the memory goes.
    XSync(display, False);
    shmdt(segment.shmaddr);
    segment.shmaddr = nullptr;
}

}  // namespace platform::x11

/*
 * Passes the show's calls on to the guard link, and reads forwarded input from its socket without
 * waiting.
 */
#include "platform/x11/guardian_link.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/show_guard/show_link.h"

namespace platform::x11 {

bool AdoptGuardianLink() { return guard::AdoptLink(kGuardianLinkVariable); }

bool RunsUnderGuardian() { return guard::HasLink(); }

int GuardianLinkDescriptor() { return guard::LinkDescriptor(); }

int HeartbeatIfDue() { return guard::HeartbeatIfDue(); }

bool TakeForwardedInput(ForwardedInput& input) {
    const int link = guard::LinkDescriptor();
    if (link < 0) return false;
    for (;;) {
        const ssize_t got = recv(link, &input, sizeof input, MSG_DONTWAIT);
        if (got == sizeof input) return true;
        if (got > 0) continue;  // not one of ours: passed over
        // No data yet or an interrupted call only ends this try; a closed socket or any other
        // error means the guardian is gone.
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) guard::GuardGone();
        return false;
    }
}

}  // namespace platform::x11

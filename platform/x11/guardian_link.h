// The show's side of the guardian (see guardian.h): a show that the guardian
// started finds a socket to it in its environment. It grabs nothing: its
// input comes over that socket, and it says there that it still answers.
#pragma once

#include "platform/x11_lock/guardian_channel.h"

namespace platform::x11 {

// Called first thing in the program, by the lock's guard step
// (x11_display.h): takes the link from the environment (and out of it, so
// nothing the show starts inherits it). True when this process is a show
// under a guardian: the socket's other end is the parent process.
bool AdoptGuardianLink();
bool RunsUnderGuardian();
// The socket, for a wait that must wake when input comes; -1 without one.
int GuardianLinkDescriptor();

// Tells the guardian that the show still answers, when it is time to.
// Called from every wait for input; gives how long the wait may last, in
// milliseconds, before it must be called again.
int HeartbeatIfDue();

// The next input event the guardian forwarded; false when none is waiting.
// A show whose guardian is gone ends: nobody holds its input any more.
bool TakeForwardedInput(ForwardedInput& input);

}  // namespace platform::x11

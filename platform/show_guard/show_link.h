// The show's side of its guard (show_guard.h): a show that a guard started
// finds a socket to it in its environment, and says there, at least every
// kHeartbeatMs, that it still answers.
#pragma once

namespace platform::guard {

// Show to guard: one byte, from the show's wait for input, so that a show
// stuck in a tick, or stopped, goes silent.
inline constexpr char kHeartbeat = 'H';
inline constexpr long kHeartbeatMs = 500;
// A show silent this long after it first spoke is killed and started again;
// before it first spoke (fonts, the connection, the first window) it gets longer.
inline constexpr long kSilenceMs = 2000;
inline constexpr long kStartSilenceMs = 10000;

// Takes the link named in `variable` out of the environment (so that nothing
// the show starts inherits it); true when it is a socket to the parent
// process, that is when this process is a show under a guard.
bool AdoptLink(const char* variable);
bool HasLink();
// The socket, for a wait that must wake when the guard speaks; -1 without one.
int LinkDescriptor();

// Sends the heartbeat when it is due; gives how long the caller's wait may
// last, in milliseconds, before it must call again. -1 without a link.
int HeartbeatIfDue();
// One message to the guard; false when the socket is full for the moment.
bool Tell(char message);
// A show whose guard is gone ends: nobody holds its screen any more.
[[noreturn]] void GuardGone();
// Where the show holds its screen itself (a compositor's lock), it goes on
// without its guard instead: the link then falls silent for good (its
// descriptor stays valid, and is never readable again).
void OutliveTheGuard();
void LetTheGuardGo();

}  // namespace platform::guard

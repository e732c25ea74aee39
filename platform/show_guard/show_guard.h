// What every lock's guard process does, whatever display system it guards:
// it outlives the show it starts, hears the show's heartbeat over a socket
// pair, starts a show that ended or went silent again, and is not ended by
// what a terminal or a stray kill sends. Each display system adds only what
// holds its screen (the X11 guardian's covers and grabs; on Wayland the
// compositor's own lock).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform::guard {

// A show that ends sooner than this after its start, before it ever spoke,
// is started again only after a pause, which doubles with each such show in
// a row: a show that cannot start does not spin.
inline constexpr long kShortLifeMs = 1000;
inline constexpr long kFirstPauseMs = 250;
inline constexpr long kLongestPauseMs = 8000;
// How long a show asked to end with the session may take before it is killed.
inline constexpr long kEndWaitMs = 2000;

// SIGCHLD and SIGTERM wake the guard's loop (through WakeDescriptor); the
// signals of a terminal, a hang-up or a stray kill are ignored. False when
// the wake-up pipe cannot be made.
bool InstallGuardSignals();
int WakeDescriptor();
// Empties the wake-up pipe; true when SIGTERM came since the start.
bool DrainWakeUps();

// One line on stderr, or none when it cannot be written at once: stderr may
// be a pipe that nobody reads, and a guard never waits on it.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "signal 11 (Segmentation fault)" or "exit code 3", for a waitpid status.
void DescribeEnd(int status, char* text, size_t size);

long NowMs();  // a monotonic clock
// `timeout` for poll, shortened to `ms` from now at the latest.
int Sooner(int timeout, long ms);
// The pause before the next start, after a show that ended after `life` ms,
// having spoken or not; `pause` is the one before it.
long NextPause(long pause, long life, bool spoke);

// The same executable, also when its file has been replaced meanwhile.
inline constexpr const char* kThisProgram = "/proc/self/exe";

struct StartedShow {
    pid_t pid = -1;
    int link = -1;  // the guard's end of their socket pair (SOCK_SEQPACKET)
};
// Starts `program` (this executable unless another is named) with `argv`, in
// a session of its own, with the other end of a new socket pair named in
// `linkVariable`; killed when the guard dies if `diesWithGuard`. pid -1 when
// it could not be started.
StartedShow StartShow(char** argv, const char* linkVariable, bool diesWithGuard,
                      const char* program = kThisProgram);
// Ends the show: SIGTERM, then SIGKILL after kEndWaitMs.
void EndShow(pid_t show);

// Lists this process (in ps and top) under the last part of `command`, its
// argv[0]: a show that its guard started through a path of no name of its
// own (/proc/self/exe, a descriptor) would be listed as "exe" or a number.
// Every exec on the way passes argv on, so the shows bear the name of the
// command that started the lock.
void NameAfterCommand(const char* command);

}  // namespace platform::guard

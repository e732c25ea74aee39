// The show's side of the guardian (see guardian.h): a show that the guardian
// started finds a socket to it in its environment, and asks it for the
// keyboard and the pointer before its first grab.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The environment entry that names the show's end of the socket.
inline constexpr const char* kGuardianLinkVariable = "QUORIN_GUARDIAN_LINK";
// Show to guardian: "my window is up, let go of the input". Answer: "done".
inline constexpr char kAskForInput = 'R';
inline constexpr char kInputReleased = 'G';

// Called first thing in main: takes the link from the environment (and out
// of it, so nothing the show starts inherits it). True when this process is
// a show under a guardian: the socket's other end is the parent process.
bool AdoptGuardianLink();
bool RunsUnderGuardian();

// Before the show's first grab: waits until the show's window can be grabbed,
// asks the guardian to let go of the input and waits a moment for its answer.
// Does nothing after the first time, or without a guardian.
void TakeInputFromGuardian(SDL_Window* window);

}  // namespace platform::sdl

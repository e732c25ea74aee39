// The show's side of the guardian (see guardian.h): a show that the guardian
// started finds a socket to it in its environment, and asks it for the
// keyboard and the pointer before its first grab.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The environment entry that names the show's end of the socket.
inline constexpr const char* kGuardianLinkVariable = "QUORIN_GUARDIAN_LINK";
// The hand-over of the input. Show to guardian: "my window is up" ('R').
// Guardian to show: the cover window that carries the guardian's grabs, as
// 'G', its number in decimal and a line end. The show then, with the X
// server to itself, unmaps and maps that cover again, which ends the
// guardian's grabs, and takes its own; no other client gets a turn between.
// Show to guardian: "taken" ('T'), after which the guardian lets go of
// whatever it may still hold.
inline constexpr char kAskForInput = 'R';
inline constexpr char kCoverFollows = 'G';
inline constexpr char kInputTaken = 'T';

// Called first thing in the program, by the lock's guard step
// (x11_display.h): takes the link from the environment (and out of it, so
// nothing the show starts inherits it). True when this process is a show
// under a guardian: the socket's other end is the parent process.
bool AdoptGuardianLink();
bool RunsUnderGuardian();

// Before the show's first grab: waits until the show's window can be grabbed,
// then takes keyboard and pointer over from the guardian for it. Does nothing
// after the first time, or without a guardian; the caller grabs as usual
// afterwards, which then finds the grabs ours already.
void TakeInputFromGuardian(SDL_Window* window);

}  // namespace platform::sdl

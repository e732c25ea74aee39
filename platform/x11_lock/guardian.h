// `quorin /s` with password protection on runs the show in a child process
// under a guardian, so that no crash of the show opens the screen. The
// guardian is the same executable, started before SDL and before anything of
// the show: it keeps a black cover over every X screen below the show's
// window, and when the show ends with anything but exit code 0 it raises the
// cover, grabs keyboard and pointer and starts a new show, which takes the
// input over (see guardian_link.h). Exit code 0 from a show ends it with 0;
// SIGTERM or SIGINT end both.
#pragma once

#include <optional>

namespace platform::sdl {

// Runs the guardian to its end and gives its exit code. Nothing when there is
// nothing to guard (another copy runs) or no display: the caller then runs
// the program itself, which finds out the same and answers as it always does.
std::optional<int> RunGuardian(char** argv);

}  // namespace platform::sdl

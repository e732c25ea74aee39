// `quorin /s` with password protection on runs the show in a child process
// under a guardian, so that no crash of the show opens the screen. The
// guardian is `quorin` itself, a small program on Xlib alone, before anything
// of the show (or the show program, when that is started
// straight away, which guards itself the same way): it keeps black covers
// over every X screen (in the Composite overlay where the server has one)
// and holds keyboard and pointer on the root window for the whole lock,
// handing the show its input over their link (guardian_channel.h). A show
// that ends with anything but exit code 0, or stops answering, is replaced;
// exit code 0 ends the lock with 0, covers off first, then the grabs.
// SIGTERM ends both; the other signals a terminal or a stray kill sends are
// ignored. A connection another client killed is opened again; the end of
// the X server itself ends both, with exit code 1.
#pragma once

#include <optional>

namespace platform::x11 {

// Runs the guardian to its end and gives its exit code; 0 at once, with a
// line on stderr, when a show or lock of ours already covers the display.
// Nothing when the guardian cannot start (no display): the caller then runs
// the program itself, which finds out the same and answers as it always does.
// Each show is `showProgram` started with `argv`; by default this executable.
std::optional<int> RunGuardian(char** argv, const char* showProgram = nullptr);

}  // namespace platform::x11

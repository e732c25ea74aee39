// Idle timers and lockers (xautolock among them) may start a program with
// standard input, output or error closed. The next file or X connection it
// opens then takes that number, and a line meant for stderr lands in the X
// protocol stream. And with stderr a pipe nobody reads, writing a line would
// end the program with SIGPIPE.
#pragma once

namespace platform {

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, and
// ignores SIGPIPE, so that a failed write is only a failed write. Called
// first thing in main, before anything opens a file. False when /dev/null
// cannot be opened: the program cannot then say anything safely.
bool SecureStandardDescriptors();

}  // namespace platform

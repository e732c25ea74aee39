// When another client has the X server drop our connection (xkill), Xlib's
// default ends the program through exit(), whose clean-up then talks to the
// dead connection and spins for ever. The program must end at once instead:
// a guardian waits for that end to start the show again.
#pragma once

namespace platform::x11 {

// For every X connection of the process.
void EndAtOnceWhenTheDisplayIsLost();

}  // namespace platform::x11

// Copies of the program on one X display know of each other through the X
// server itself, so every name of the display (":43", ":43.0", "unix:43",
// "localhost/unix:43") gives the same answer. Each running copy owns one of
// a row of selections, the way X managers announce themselves; the server
// lets go of it when the copy's connection ends, whether it ended well or not.
#pragma once

namespace platform::sdl {

class X11CopyClaim {
public:
    X11CopyClaim() = default;
    ~X11CopyClaim() { leave(); }
    X11CopyClaim(const X11CopyClaim&) = delete;
    X11CopyClaim& operator=(const X11CopyClaim&) = delete;

    // Takes this copy's selection on a connection of its own; true when
    // another copy owns one. False too when the display cannot be reached.
    bool join();
    void leave();

private:
    void* display_ = nullptr;  // Display*, kept out of this header
};

}  // namespace platform::sdl

// A backend that draws into a window another program made and handed over,
// as XScreenSaver hands its display modes one (or the root window). It takes
// no input, grabs nothing and leaves the pointer alone: the program that
// gave the window does all that. Pixels, the clock and sound only.
#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"

namespace platform::x11 {

class ForeignWindowBackend : public Backend {
public:
    // Told, from inside waitEvent, when the window has changed size or is gone.
    std::function<void()> onChange;
    virtual bool windowGone() const = 0;
    // The window's size differs from the one the covering window was last made at.
    virtual bool sizeChanged() const = 0;
    // The show's covering window was made on it at least once.
    virtual bool everCovered() const = 0;
};

// `window` is an X window id on $DISPLAY, or 0 for the root window. Null,
// with the reason on stderr, when it cannot be drawn into.
std::unique_ptr<ForeignWindowBackend> CreateForeignWindowBackend(unsigned long window);
// The same in an ordinary window of our own, as a display mode started by
// hand shows itself; closing the window ends it.
std::unique_ptr<ForeignWindowBackend> CreateOwnWindowBackend(int width, int height);

}  // namespace platform::x11

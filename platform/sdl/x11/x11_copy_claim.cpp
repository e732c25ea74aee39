#include "platform/sdl/x11/x11_copy_claim.h"

#include <X11/Xlib.h>
#include <fcntl.h>

#include <string>
#include <vector>

namespace platform::sdl {

namespace {

// More copies than this at once (configure dialogs left open) still see each
// other; only the ones beyond it hold no share.
constexpr int kSlots = 32;

}  // namespace

bool X11CopyClaim::join() {
    leave();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    display_ = display;
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const Window owner = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0,
                                       CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    std::vector<std::string> names;
    std::vector<char*> pointers;
    for (int slot = 0; slot < kSlots; ++slot)
        names.push_back("_QUORIN_COPY_" + std::to_string(slot));
    for (std::string& name : names) pointers.push_back(name.data());
    Atom slots[kSlots];
    XInternAtoms(display, pointers.data(), kSlots, False, slots);
    // Looking and taking happen with the server to ourselves, so two copies
    // that start together cannot both find every slot free.
    XGrabServer(display);
    bool others = false;
    int free = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (XGetSelectionOwner(display, slots[slot]) != None)
            others = true;
        else if (free < 0)
            free = slot;
    }
    if (free >= 0) XSetSelectionOwner(display, slots[free], owner, CurrentTime);
    XUngrabServer(display);
    XSync(display, False);
    return others;
}

void X11CopyClaim::leave() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    display_ = nullptr;
}

}  // namespace platform::sdl

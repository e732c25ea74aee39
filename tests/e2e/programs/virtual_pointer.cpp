// A mouse on the compositor of WAYLAND_DISPLAY, through the wlroots virtual
// pointer protocol: a headless compositor has none, and no packaged tool
// moves one. It does what the arguments say, in order, each as one frame:
//
//   virtual_pointer absolute X Y W H   to X/W, Y/H of the whole layout
//                   move DX DY         by so many pixels
//                   click [left|middle|right]
//
// e.g.  virtual_pointer absolute 100 100 1280 1024 move 3 0 click
// Exit 0 when all was sent; 2 with a line on stderr when the compositor lacks
// the protocol or an argument is wrong.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/programs/virtual_seat.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "virtual_pointer: %s\n", why.c_str());
    return 2;
}

// The next argument as a whole number; false when there is none or it is not one.
bool TakeNumber(int argc, char** argv, int& at, long& value) {
    if (at >= argc) return false;
    char* end = nullptr;
    value = std::strtol(argv[at], &end, 10);
    if (end == argv[at] || *end != '\0') return false;
    ++at;
    return true;
}

int ButtonCode(const std::string& name) {
    if (name == "left") return BTN_LEFT;
    if (name == "middle") return BTN_MIDDLE;
    if (name == "right") return BTN_RIGHT;
    return 0;
}

// Sends what the arguments say; 0, or the exit code of the first wrong one.
int Perform(zwlr_virtual_pointer_v1* pointer, wl_display* display, int argc, char** argv) {
    for (int at = 1; at < argc;) {
        const std::string verb = argv[at++];
        long n[4] = {};
        if (verb == "absolute") {
            for (long& value : n) {
                if (!TakeNumber(argc, argv, at, value)) return Fail("absolute wants X Y W H");
            }
            if (n[0] < 0 || n[1] < 0 || n[2] <= 0 || n[3] <= 0)
                return Fail("absolute wants a place within a positive extent");
            zwlr_virtual_pointer_v1_motion_absolute(
                pointer, VirtualSeat::nowMs(), static_cast<uint32_t>(n[0]),
                static_cast<uint32_t>(n[1]), static_cast<uint32_t>(n[2]),
                static_cast<uint32_t>(n[3]));
        } else if (verb == "move") {
            if (!TakeNumber(argc, argv, at, n[0]) || !TakeNumber(argc, argv, at, n[1]))
                return Fail("move wants DX DY");
            zwlr_virtual_pointer_v1_motion(pointer, VirtualSeat::nowMs(),
                                           wl_fixed_from_int(static_cast<int>(n[0])),
                                           wl_fixed_from_int(static_cast<int>(n[1])));
        } else if (verb == "click") {
            const std::string name = at < argc && ButtonCode(argv[at]) != 0 ? argv[at++] : "left";
            const auto code = static_cast<uint32_t>(ButtonCode(name));
            zwlr_virtual_pointer_v1_button(pointer, VirtualSeat::nowMs(), code,
                                           WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, VirtualSeat::nowMs(), code,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            return Fail("no such step: " + verb);
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        // Each step reaches the compositor as a mouse's would, one after another.
        wl_display_roundtrip(display);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    VirtualSeat seat;
    if (!seat.connect(&zwlr_virtual_pointer_manager_v1_interface))
        return Fail(
            "no compositor at WAYLAND_DISPLAY, or it offers no seat or no "
            "zwlr_virtual_pointer_manager_v1");
    auto* manager = seat.manager<zwlr_virtual_pointer_manager_v1>();
    const bool seatHadPointer = seat.has(WL_SEAT_CAPABILITY_POINTER);
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat.seat());
    wl_display_roundtrip(seat.display());
    seat.awaitNewDevice(WL_SEAT_CAPABILITY_POINTER, seatHadPointer);

    const int result = Perform(pointer, seat.display(), argc, argv);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    // All is sent and taken before the pointer goes with the connection.
    wl_display_roundtrip(seat.display());
    return result;
}

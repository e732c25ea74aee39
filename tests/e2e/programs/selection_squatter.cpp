// A foreign client that owns every selection by which copies of quorin know
// of each other, as any client may, and shows a claim's token on its window:
//   selection_squatter made-up   a token of its own making
//   selection_squatter stolen    the token a real copy's claim shows (one must run)
// Prints "squatting=N stolen=0|1" once it owns N of them, then holds them
// until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSlots = 32;

std::string TokenOf(Display* display, Window window, Atom property) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::string token;
    if (XGetWindowProperty(display, window, property, 0, 16, False, XA_STRING, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 8)
        token.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    return token;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 ||
        (std::strcmp(argv[1], "made-up") != 0 && std::strcmp(argv[1], "stolen") != 0)) {
        std::fprintf(stderr, "usage: selection_squatter made-up|stolen\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "selection_squatter: cannot open the display\n");
        return 1;
    }
    const Atom property = XInternAtom(display, "_QUORIN_COPY_TOKEN", False);
    Atom slots[kSlots];
    for (int slot = 0; slot < kSlots; ++slot)
        slots[slot] = XInternAtom(display, ("_QUORIN_COPY_" + std::to_string(slot)).c_str(), False);
    std::string token = "0123456789abcdef0123456789abcdef";
    bool stolen = false;
    if (std::strcmp(argv[1], "stolen") == 0) {
        for (int slot = 0; slot < kSlots && !stolen; ++slot) {
            const Window owner = XGetSelectionOwner(display, slots[slot]);
            if (owner == None) continue;
            const std::string found = TokenOf(display, owner, property);
            if (!found.empty()) {
                token = found;
                stolen = true;
            }
        }
    }
    const Window window = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0,
                                        CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    XChangeProperty(display, window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(token.data()),
                    static_cast<int>(token.size()));
    int owned = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        XSetSelectionOwner(display, slots[slot], window, CurrentTime);
        owned += XGetSelectionOwner(display, slots[slot]) == window;
    }
    std::printf("squatting=%d stolen=%d\n", owned, stolen ? 1 : 0);
    std::fflush(stdout);
    for (;;) pause();
}

/*
 * Writes the properties by which a window manager and desktop tools know a window. The atoms are
 * interned first and handed to the functions that need them; a new window is then described and
 * titled before it is mapped. Nothing is kept here, and the property writers do not flush, so the
 * caller decides when the requests go out.
 */
#include "platform/x11/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "platform/text/cp1252.h"

namespace platform::x11 {

namespace {

// The Motif hints' decorations bit: the core draws every frame itself.
constexpr long kMotifDecorations = 1L << 1;

// Xlib takes format 32 data as an array of long, even where long has 64 bits; Atom is an unsigned
// long, so the array fits as it is.
void SetAtoms(Display* display, Window window, Atom property, const Atom* atoms, int count) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

// The old WM_NAME holds Latin-1, which is cp1252 but for 0x80 to 0x9F; a
// character beyond it is shown as '?'.
std::string Latin1Of(const std::string& utf8) {
    std::string text = AnsiFromUtf8(utf8);
    // The euro sign, 0x80 in cp1252, becomes '?', while an e with acute accent, 0xE9, stays. The
    // cast matters where char is signed and such bytes are negative.
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) c = '?';
    return text;
}

}  // namespace

// The names and the fields of WindowAtoms are matched by position alone: a new atom goes in the
// same place in the names, the struct and the returned list. Atoms the server does not know yet
// are created.
WindowAtoms InternWindowAtoms(Display* display) {
    char* names[] = {
        const_cast<char*>("WM_PROTOCOLS"),        const_cast<char*>("WM_DELETE_WINDOW"),
        const_cast<char*>("UTF8_STRING"),         const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("_NET_WM_PID"),         const_cast<char*>("_MOTIF_WM_HINTS"),
        const_cast<char*>("_NET_WM_STATE"),       const_cast<char*>("_NET_WM_STATE_ABOVE"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE"), const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL"),
        const_cast<char*>("_NET_ACTIVE_WINDOW")};
    Atom got[sizeof names / sizeof names[0]] = {};
    XInternAtoms(display, names, sizeof names / sizeof names[0], False, got);
    return WindowAtoms{got[0], got[1], got[2], got[3], got[4], got[5],
                       got[6], got[7], got[8], got[9], got[10]};
}

void DescribeWindow(Display* display, const WindowAtoms& atoms, Window window,
                    const IntRect& bounds, bool coversScreen) {
    XClassHint classes;
    classes.res_name = const_cast<char*>(program_invocation_short_name);
    classes.res_class = const_cast<char*>("Quorin");
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    // The null names leave the title to SetWindowTitle, and the null size hints leave the place to
    // SetPlacement. This call also sets WM_CLIENT_MACHINE, which tells on which host the process
    // id below counts.
    XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, nullptr, &hints, &classes);
    // A long, not a pid_t: Xlib reads a whole long for each format 32 item.
    const long pid = getpid();
    XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // With this the window manager asks for a close by a message, instead of cutting the
    // connection.
    XSetWMProtocols(display, window, const_cast<Atom*>(&atoms.deleteWindow), 1);
    // The first field says which others count, here the decorations in the third, whose 0 means no
    // frame.
    const long motif[5] = {kMotifDecorations, 0, 0, 0, 0};
    XChangeProperty(display, window, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    SetAtoms(display, window, atoms.netWmWindowType, &atoms.netWmWindowTypeNormal, 1);
    // Written directly, the state counts only before the window is mapped; a later change has to
    // be asked of the window manager by a message to the root window.
    if (coversScreen) SetAtoms(display, window, atoms.netWmState, &atoms.netWmStateAbove, 1);
    SetPlacement(display, window, bounds);
}

void SetWindowTitle(Display* display, const WindowAtoms& atoms, Window window,
                    const std::string& utf8) {
    // Format 8 counts bytes, so the length is that of the UTF-8 text, not its number of
    // characters.
    XChangeProperty(display, window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    const std::string latin1 = Latin1Of(utf8);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
}

// Equal least and greatest sizes keep the user from resizing: bounds of 400 by 300 allow just 400
// by 300. So a new size needs new hints before the window is resized. If the allocation fails, the
// former hints stay.
void SetPlacement(Display* display, Window window, const IntRect& bounds) {
    XSizeHints* size = XAllocSizeHints();
    if (!size) return;
    size->flags = USPosition | PPosition | PMinSize | PMaxSize;
    size->x = bounds.x;
    size->y = bounds.y;
    size->min_width = size->max_width = bounds.width;
    size->min_height = size->max_height = bounds.height;
    XSetWMNormalHints(display, window, size);
    XFree(size);
}

void AskToActivate(Display* display, const WindowAtoms& atoms, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    // Names the window to activate, though the event goes to the root window, where the window
    // manager listens for it. Without a window manager nothing comes of it, so a caller must set
    // the focus itself.
    message.xclient.window = window;
    message.xclient.message_type = atoms.netActiveWindow;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 1;  // from an application
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

}  // namespace platform::x11

// What the desktop tells its programs through the X resource database:
// Xft.dpi, the resolution that fonts are to be sized for, read on the
// session's own connection.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/x11/x11_session.h"
#include "platform/sdl/x11/x11_window_system.h"

namespace platform::sdl {

namespace {

constexpr int kDefaultDpi = 96;

// Xft.dpi of the server's resource database, or 96 when it is not set or no number.
int XftDpi(Display* display) {
    if (!display) return kDefaultDpi;
    int dpi = kDefaultDpi;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr &&
                type && std::strcmp(type, "String") == 0) {
                const std::string text(value.addr, strnlen(value.addr, value.size));
                char* end = nullptr;
                const double given = std::strtod(text.c_str(), &end);
                if (end != text.c_str() && std::isfinite(given) && given >= 1 && given <= 10000)
                    dpi = static_cast<int>(std::lround(given));
            }
            XrmDestroyDatabase(database);
        }
    }
    return dpi;
}

}  // namespace

// The database as the server held it when the session's connection opened,
// at the show's start: a connection of its own only for this cost a round
// trip of the start.
int X11Session::xftDpi() { return XftDpi(static_cast<Display*>(display_)); }

int X11WindowSystem::dotsPerInch() { return session_ ? session_->xftDpi() : kDefaultDpi; }

}  // namespace platform::sdl

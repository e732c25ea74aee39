// What the desktop tells its programs through the X resource database:
// Xft.dpi, the resolution that fonts are to be sized for.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/x11_server.h"

namespace platform::x11 {

namespace {

constexpr int kDefaultDpi = 96;

}  // namespace

// The database as the server held it when the connection opened, at the start.
int XftDpi(Display* display) {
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

}  // namespace platform::x11

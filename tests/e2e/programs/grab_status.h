// The name of an X grab's outcome, as the test programs print it.
#pragma once

#include <X11/Xlib.h>

inline const char* GrabName(int status) {
    switch (status) {
    case GrabSuccess:
        return "GrabSuccess";
    case AlreadyGrabbed:
        return "AlreadyGrabbed";
    case GrabInvalidTime:
        return "GrabInvalidTime";
    case GrabNotViewable:
        return "GrabNotViewable";
    case GrabFrozen:
        return "GrabFrozen";
    default:
        return "Unknown";
    }
}

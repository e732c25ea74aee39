// A screen of two unequal monitors side by side, for the tests of where
// windows go: 1280 x 1024 on the left and, to its right, the primary
// 1024 x 768. The screen's corner below the small one lies on neither.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"

namespace testsupport {

constexpr int TwoMonitorsWidth = 2304;
constexpr int TwoMonitorsHeight = 1024;
constexpr RECT LeftMonitor{0, 0, 1280, 1024};
constexpr RECT RightMonitor{1280, 0, 2304, 768};

inline std::vector<platform::MonitorArea> TwoMonitors() {
    return {{platform::IntRect{0, 0, 1280, 1024}, false},
            {platform::IntRect{1280, 0, 1024, 768}, true}};
}

// Where the pointer is, and the monitor a window centred for it belongs on.
struct PointerPlace {
    const char* name;
    POINT pointer;
    RECT monitor;
};

inline const PointerPlace PointerPlaces[] = {
    {"OnTheLeft", {100, 900}, LeftMonitor},
    {"OnTheRight", {2200, 100}, RightMonitor},
    {"OnNeitherIsThePrimary", {2200, 900}, RightMonitor},
};

inline void PrintTo(const PointerPlace& place, std::ostream* out) { *out << place.name; }

inline std::string PlaceName(const ::testing::TestParamInfo<PointerPlace>& place) {
    return place.param.name;
}

// The window lies wholly on the monitor, its middle on the monitor's (the
// halves truncate).
inline ::testing::AssertionResult CentredOn(const RECT& window, const RECT& monitor) {
    const bool inside = window.left >= monitor.left && window.top >= monitor.top &&
                        window.right <= monitor.right && window.bottom <= monitor.bottom;
    const int dx = (window.left + window.right) / 2 - (monitor.left + monitor.right) / 2;
    const int dy = (window.top + window.bottom) / 2 - (monitor.top + monitor.bottom) / 2;
    if (inside && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << window.left << "," << window.top << " - " << window.right << ","
           << window.bottom << " on monitor " << monitor.left << "," << monitor.top << " - "
           << monitor.right << "," << monitor.bottom;
}

}  // namespace testsupport

// The monitors of the screen as the core offers them (MonitorFromPoint,
// MonitorFromRect, GetMonitorInfo), and the desktop's client area, which is
// the monitor that holds the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/windows.h"
#include "tests/support/two_monitors.h"

namespace usertest {
namespace {

using platform::IntRect;
using platform::MonitorArea;
using testsupport::LeftMonitor;
using testsupport::RightMonitor;

// The tests give the headless backend a list of monitors, look one up by point or rectangle, and
// compare the rectangle its handle leads to, since the handle's own value says nothing. MonitorOf
// does that last step for the lookup tests, with NoMonitor as the answer for a handle that leads
// nowhere. The point lookups run as a parameterised table that may replace the fixture's two
// monitors with another list. The last test moves the pointer and checks that the desktop's client
// area follows it.
constexpr RECT NoMonitor{0, 0, 0, 0};
constexpr RECT WholeScreen{0, 0, testsupport::TwoMonitorsWidth, testsupport::TwoMonitorsHeight};

// What xrandr --setmonitor leaves: two halves over the monitor of the whole
// screen, which stays in the list.
const std::vector<MonitorArea> HalvesOverTheWhole = {
    {IntRect{0, 0, 1152, 1024}, false},
    {IntRect{1152, 0, 1152, 1024}, false},
    {IntRect{0, 0, 2304, 1024}, true},
};

// Compares field by field, as RECT has no equality operator of its own.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Monitors : public ::testing::Test {
protected:
    // The backend is installed anew for each test, so a list changed by one test does not reach
    // the next.
    void SetUp() override {
        screen = &platform::headless::InstallHeadless(testsupport::TwoMonitorsWidth,
                                                      testsupport::TwoMonitorsHeight);
        screen->monitorAreas = testsupport::TwoMonitors();
    }
    // The monitor a handle stands for; NoMonitor for none.
    static RECT MonitorOf(HMONITOR monitor, DWORD* flags = nullptr) {
        MONITORINFO info{};
        // The size has to be set before the call: GetMonitorInfo refuses a structure that claims
        // to be too small.
        info.cbSize = sizeof info;
        if (!GetMonitorInfo(monitor, &info)) return NoMonitor;
        // Checked on every successful lookup: no part of a monitor is set aside, so the work area
        // is the whole monitor.
        EXPECT_TRUE(Same(info.rcWork, info.rcMonitor));
        if (flags) *flags = info.dwFlags;
        return info.rcMonitor;
    }
    platform::headless::HeadlessBackend* screen = nullptr;
};

struct PointCase {
    const char* name;
    const std::vector<MonitorArea>* monitors;  // null: those of the fixture
    POINT point;
    DWORD flags;
    RECT expected;
};

// An empty list differs from a null `monitors`, which keeps the two monitors of the fixture.
const std::vector<MonitorArea> NoneTold;

// Right and bottom edges are exclusive: x 1279 is still the left monitor and 1280 already the
// right one. The point (1300, 768) is past the left monitor and in the first row below the right
// one, so the flags decide. The point (1200, 500) lies in the right half and in the whole screen,
// and the smaller of the two wins.
const PointCase PointCases[] = {
    {"OnTheLeft", nullptr, {1279, 1023}, MONITOR_DEFAULTTONULL, LeftMonitor},
    {"OnTheRight", nullptr, {1280, 0}, MONITOR_DEFAULTTONULL, RightMonitor},
    {"OnNeitherNull", nullptr, {1300, 768}, MONITOR_DEFAULTTONULL, NoMonitor},
    {"OnNeitherPrimary", nullptr, {1300, 768}, MONITOR_DEFAULTTOPRIMARY, RightMonitor},
    // 21 pixels right of the left monitor, 232 below the right one.
    {"OnNeitherNearest", nullptr, {1300, 1000}, MONITOR_DEFAULTTONEAREST, LeftMonitor},
    {"OffTheScreenNearest", nullptr, {-5, 2000}, MONITOR_DEFAULTTONEAREST, LeftMonitor},
    {"HalfOverTheWhole",
     &HalvesOverTheWhole,
     {1200, 500},
     MONITOR_DEFAULTTONULL,
     RECT{1152, 0, 2304, 1024}},
    {"NoneToldIsTheWholeScreen", &NoneTold, {2000, 1000}, MONITOR_DEFAULTTONULL, WholeScreen},
};

class MonitorAtPoint : public Monitors, public ::testing::WithParamInterface<PointCase> {};

TEST_P(MonitorAtPoint, IsTheSmallestThatHoldsItElseAsTheFlagsSay) {
    const PointCase& c = GetParam();
    // The list must be replaced before the lookup that reads it.
    if (c.monitors) screen->monitorAreas = *c.monitors;
    const RECT found = MonitorOf(MonitorFromPoint(c.point, c.flags));
    EXPECT_TRUE(Same(found, c.expected))
        << found.left << "," << found.top << " - " << found.right << "," << found.bottom;
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(User, MonitorAtPoint, ::testing::ValuesIn(PointCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The monitors meet at x 1280. Columns 1200 to 1400 have 80 on the left and 120 on the right;
// columns 1100 to 1300 have 180 on the left and 20 on the right. The last rectangle touches
// neither monitor, so its flags decide.
TEST_F(Monitors, RectangleGoesToTheMonitorUnderMostOfIt) {
    struct Case {
        RECT rect;
        DWORD flags;
        RECT expected;
    } cases[] = {
        {{1200, 100, 1400, 200}, MONITOR_DEFAULTTONULL, RightMonitor},  // 120 of 200 columns
        {{1100, 100, 1300, 200}, MONITOR_DEFAULTTONULL, LeftMonitor},
        {{1300, 800, 1400, 900}, MONITOR_DEFAULTTONULL, NoMonitor},
        {{1300, 800, 1400, 900}, MONITOR_DEFAULTTOPRIMARY, RightMonitor},
    };
    for (const Case& c : cases) {
        const RECT found = MonitorOf(MonitorFromRect(&c.rect, c.flags));
        EXPECT_TRUE(Same(found, c.expected)) << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(Monitors, InfoNeedsItsSizeAndAHandleOfTheLastList) {
    // Starts with bits that are not expected back, so flags left unwritten would show.
    DWORD flags = 0xFF;
    EXPECT_TRUE(Same(MonitorOf(MonitorFromPoint(POINT{2000, 10}, 0), &flags), RightMonitor));
    EXPECT_EQ(flags, (DWORD)MONITORINFOF_PRIMARY);
    EXPECT_TRUE(Same(MonitorOf(MonitorFromPoint(POINT{10, 10}, 0), &flags), LeftMonitor));
    EXPECT_EQ(flags, 0u);

    MONITORINFO small{};
    // One byte short is enough to be refused.
    small.cbSize = sizeof small - 1;
    EXPECT_FALSE(GetMonitorInfo(MonitorFromPoint(POINT{10, 10}, 0), &small));
    EXPECT_FALSE(GetMonitorInfo(MonitorFromPoint(POINT{10, 10}, 0), nullptr));
    EXPECT_TRUE(Same(MonitorOf(0), NoMonitor));
    // A monitor unplugged since its handle was given.
    const HMONITOR right = MonitorFromPoint(POINT{2000, 10}, 0);
    // Takes away the right monitor, the last in the list.
    screen->monitorAreas.pop_back();
    // Called only for its effect: this lookup brings in the shortened list, and the old handle is
    // then checked against that.
    MonitorFromPoint(POINT{10, 10}, 0);
    EXPECT_TRUE(Same(MonitorOf(right), NoMonitor));
}

TEST_F(Monitors, DesktopsClientAreaIsThePointersMonitorAndItsWindowTheScreen) {
    const HWND desktop = GetDesktopWindow();
    for (const testsupport::PointerPlace& place : testsupport::PointerPlaces) {
        SetCursorPos(place.pointer.x, place.pointer.y);
        RECT client, window;
        GetClientRect(desktop, &client);
        GetWindowRect(desktop, &window);
        POINT origin{0, 0};
        ClientToScreen(desktop, &origin);
        // A client rectangle starts at 0, 0, so its right and bottom are its size; adding the
        // mapped origin gives screen coordinates. The sums are ints, and braces do not allow
        // narrowing them to the 16-bit fields without a cast.
        const RECT onScreen{origin.x, origin.y, (int16_t)(origin.x + client.right),
                            (int16_t)(origin.y + client.bottom)};
        EXPECT_TRUE(Same(onScreen, place.monitor)) << place.name;
        EXPECT_TRUE(Same(window, WholeScreen)) << place.name;
        EXPECT_EQ(WindowFromPoint(place.pointer), desktop) << place.name;
    }
}

}  // namespace
}  // namespace usertest

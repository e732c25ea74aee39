// The pointer over our surfaces as the core sees it: in screen pixels (the
// output's place plus the surface place times the scale), its arrival always
// a sighting, since the first motion the core gets is the origin its
// dismissal measures from, and nothing once it has left.
#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/wayland/wayland_pointer.h"

namespace {

using platform::BackendEvent;
using platform::EventKind;
using platform::wayland::InputQueue;
using platform::wayland::PointerTracker;

constexpr platform::NativeId kCover = 7;

// Surfaces are only compared, never used: any distinct addresses do.
char surfaceBytes[2];
wl_surface* const kShowSurface = reinterpret_cast<wl_surface*>(&surfaceBytes[0]);
wl_surface* const kOtherSurface = reinterpret_cast<wl_surface*>(&surfaceBytes[1]);

std::vector<BackendEvent> Drain(InputQueue& queue) {
    std::vector<BackendEvent> events;
    BackendEvent e;
    while (queue.pop(e)) events.push_back(e);
    return events;
}

struct Arrival {
    const char* name;
    int assumedX, assumedY;  // where the pointer was taken to be before
    PointerTracker::Place place;
    double sx, sy;
    int x, y;  // on the screen
};

const Arrival kArrivals[] = {
    {"WhereItWasTakenToBe", 0, 0, {0, 0, 1, kCover}, 0.0, 0.0, 0, 0},
    {"ElsewhereOnTheFirstOutput", 0, 0, {0, 0, 1, kCover}, 100.0, 37.0, 100, 37},
    {"PartWayIntoAPixel", 5, 5, {0, 0, 1, kCover}, 10.75, 3.5, 10, 3},
    {"OnAScaledOutput", 0, 0, {0, 0, 2, kCover}, 10.5, 3.25, 21, 6},
    {"OnAnOutputRightOfTheFirst", 0, 0, {1920, 0, 1, kCover}, 5.0, 7.0, 1925, 7},
};

void PrintTo(const Arrival& c, std::ostream* out) { *out << c.name; }

class PointerArrival : public ::testing::TestWithParam<Arrival> {};

TEST_P(PointerArrival, IsOneMotionAtItsScreenPixel) {
    const Arrival& c = GetParam();
    InputQueue queue;
    PointerTracker tracker(queue);
    tracker.setPosition(c.assumedX, c.assumedY);
    tracker.enter(kShowSurface, c.place, c.sx, c.sy);
    const auto events = Drain(queue);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Motion);
    EXPECT_EQ(events[0].window, kCover);
    EXPECT_EQ(events[0].x, c.x);
    EXPECT_EQ(events[0].y, c.y);
    int x = -1, y = -1;
    tracker.position(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PointerArrival, ::testing::ValuesIn(kArrivals),
                         [](const auto& p) { return std::string(p.param.name); });

class PointerOverTheShow : public ::testing::Test {
protected:
    void SetUp() override {
        tracker.enter(kShowSurface, {0, 0, 1, kCover}, 100.0, 100.0);
        Drain(queue);
    }
    InputQueue queue;
    PointerTracker tracker{queue};
};

TEST_F(PointerOverTheShow, MovesAreMotionsOnlyFromPixelToPixel) {
    tracker.motion(100.5, 100.9);
    EXPECT_TRUE(Drain(queue).empty()) << "still on the same pixel";
    tracker.motion(103.0, 100.0);
    const auto events = Drain(queue);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Motion);
    EXPECT_EQ(events[0].x, 103);
    EXPECT_EQ(events[0].y, 100);
}

TEST_F(PointerOverTheShow, ButtonsAreTheCoresAtThePointer) {
    tracker.button(BTN_LEFT, true);
    tracker.button(BTN_LEFT, false);
    tracker.button(BTN_MIDDLE, true);
    tracker.button(BTN_RIGHT, true);
    tracker.button(BTN_SIDE, true);  // no such button in the core
    const auto events = Drain(queue);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, EventKind::ButtonDown);
    EXPECT_EQ(events[0].button, platform::ButtonLeft);
    EXPECT_EQ(events[1].kind, EventKind::ButtonUp);
    EXPECT_EQ(events[2].button, platform::ButtonMiddle);
    EXPECT_EQ(events[3].button, platform::ButtonRight);
    for (const BackendEvent& e : events) {
        EXPECT_EQ(e.window, kCover);
        EXPECT_EQ(e.x, 100);
        EXPECT_EQ(e.y, 100);
    }
}

TEST_F(PointerOverTheShow, NothingOnceItLeft) {
    tracker.leave(kOtherSurface);  // another surface's leave changes nothing
    tracker.motion(104.0, 100.0);
    EXPECT_EQ(Drain(queue).size(), 1u);
    tracker.leave(kShowSurface);
    tracker.motion(110.0, 100.0);
    tracker.button(BTN_LEFT, true);
    EXPECT_TRUE(Drain(queue).empty());
}

}  // namespace

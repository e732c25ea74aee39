// The virtual clock moves only while the core waits, and scripted input comes
// out in order at its time: the timer tests of the whole core rest on this.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/headless/headless.h"

using platform::BackendEvent;
using platform::EventKind;
using platform::headless::HeadlessBackend;

namespace {

// As a timeout this means to wait without limit, not to wait that many milliseconds.
constexpr uint32_t kForever = 0xFFFFFFFF;

struct WaitCase {
    const char* name;
    uint32_t clockStart;
    // The entries are clock times, not delays, and they are queued in this order even if the times
    // are not ascending.
    std::vector<uint32_t> eventTimes;  // one Motion event per entry, x = index
    uint32_t timeout;
    bool expectEvent;
    // Tells which event came out, since x is the event's index. It is compared only when an event
    // is expected.
    int expectX;
    uint32_t expectClock;
};

class WaitSemantics : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitSemantics, ReturnsDueEventOrAdvancesByTimeout) {
    const WaitCase& c = GetParam();
    HeadlessBackend backend(640, 480, c.clockStart);
    for (size_t i = 0; i < c.eventTimes.size(); ++i)
        backend.moveMouse(static_cast<int>(i), 0, c.eventTimes[i]);
    BackendEvent event;
    EXPECT_EQ(backend.waitEvent(event, c.timeout), c.expectEvent);
    if (c.expectEvent) {
        EXPECT_EQ(event.x, c.expectX);
    }
    EXPECT_EQ(backend.now(), c.expectClock);
    // Both ways of reading the clock must agree after the wait.
    EXPECT_EQ(backend.milliseconds(), c.expectClock);
}

// An event is delivered if it is due by the clock plus the timeout: from 100 with 50, one at 150
// arrives, while one at 151 stays queued and the clock stops at 150. A time already past does not
// turn the clock back. With {300, 200} the first entry is waited for, although the second is due
// earlier. From 0xFFFFFFF0 to 0x10 it is 32 milliseconds across the wrap, well within the timeout
// of 100.
INSTANTIATE_TEST_SUITE_P(
    Headless, WaitSemantics,
    testing::Values(WaitCase{"NothingScriptedAdvancesByTimeout", 100, {}, 50, false, 0, 150},
                    WaitCase{"ZeroTimeoutLeavesClock", 100, {}, 0, false, 0, 100},
                    WaitCase{"ImmediateEventKeepsClock", 100, {0}, 50, true, 0, 100},
                    WaitCase{"PastEventKeepsClock", 100, {40}, 50, true, 0, 100},
                    WaitCase{"EventBeforeTimeoutLandsOnItsTime", 100, {130}, 50, true, 0, 130},
                    WaitCase{"EventExactlyAtTimeoutIsDelivered", 100, {150}, 50, true, 0, 150},
                    WaitCase{"EventAfterTimeoutWaitsItsTurn", 100, {151}, 50, false, 0, 150},
                    WaitCase{"EndlessWaitJumpsToNextEvent", 100, {9000}, kForever, true, 0, 9000},
                    WaitCase{"FirstInOrderWinsOverEarlierTime", 100, {300, 200}, 500, true, 0, 300},
                    WaitCase{"ClockWrapsAtTwoToThe32", 0xFFFFFFF0u, {0x10}, 100, true, 0, 0x10}),
    [](const testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

TEST(HeadlessInput, ScriptedEventsArriveInOrderAndOnce) {
    HeadlessBackend backend(640, 480, 0);
    backend.keyPress('A', 'a', 0, 10);
    backend.click(platform::ButtonRight, 5, 6, 20);
    const std::vector<EventKind> expected = {EventKind::KeyDown, EventKind::KeyUp,
                                             EventKind::ButtonDown, EventKind::ButtonUp};
    std::vector<EventKind> seen;
    BackendEvent event;
    // The loop ends with a wait that finds nothing. That wait still uses up its whole timeout, so
    // the clock ends at 20 + 1000.
    while (backend.waitEvent(event, 1000)) {
        seen.push_back(event.kind);
        if (event.kind == EventKind::KeyDown) {
            EXPECT_EQ(event.vk, 'A');
            EXPECT_EQ(event.ch, 'a');
            EXPECT_EQ(event.scanCode, 0x1E);
        }
        if (event.kind == EventKind::ButtonDown) {
            EXPECT_EQ(event.button, platform::ButtonRight);
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(backend.inputPending());
    EXPECT_EQ(backend.now(), 20u + 1000u);
}

TEST(HeadlessInput, TypedTextCarriesCp1252CharactersWithShiftAround) {
    HeadlessBackend backend(640, 480, 0);
    backend.typeText("a\xDC\xDF");  // a, Ü, ß
    std::vector<std::pair<uint16_t, uint8_t>> downs;
    BackendEvent event;
    // A zero timeout takes what is due and ends the loop without moving the clock. Only key-down
    // events are kept, so the release of Shift does not appear in the list.
    while (backend.waitEvent(event, 0))
        if (event.kind == EventKind::KeyDown) downs.emplace_back(event.vk, event.ch);
    // Shift (0x10) arrives as a key of its own with no character, right before the capital that
    // needs it. The last letter needs no Shift and so has no such entry.
    const std::vector<std::pair<uint16_t, uint8_t>> expected = {
        {'A', 'a'}, {0x10, 0}, {0xBA, 0xDC}, {0xDB, 0xDF}};
    EXPECT_EQ(downs, expected);
}

TEST(HeadlessInput, PointerFollowsDeliveredEventsOnly) {
    HeadlessBackend backend(640, 480, 0);
    // Both events lie in the future, so scripting them must not move the pointer yet; it stays at
    // (0, 0) until the first is delivered.
    backend.moveMouse(10, 20, 100);
    backend.buttonDown(platform::ButtonLeft, 30, 40, 200);
    int x = -1, y = -1;
    backend.cursorPos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    BackendEvent event;
    ASSERT_TRUE(backend.waitEvent(event, kForever));
    backend.cursorPos(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // A button event carries a position too, and delivering it moves the pointer just as a motion
    // does.
    ASSERT_TRUE(backend.waitEvent(event, kForever));
    backend.cursorPos(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST(HeadlessInput, SetCursorPosStopsAtScreenEdges) {
    HeadlessBackend backend(640, 480, 0);
    struct Case {
        int x, y, expectX, expectY;
    };
    // The last valid position is one less than the size, so (640, 480) ends at (639, 479), and
    // negative values end at 0.
    for (const Case& c : {Case{5, 6, 5, 6}, Case{640, 480, 639, 479}, Case{-3, -1, 0, 0}}) {
        backend.setCursorPos(c.x, c.y);
        int x, y;
        backend.cursorPos(x, y);
        EXPECT_EQ(x, c.expectX) << c.x;
        EXPECT_EQ(y, c.expectY) << c.y;
    }
}

TEST(HeadlessIdle, OnIdleMayFeedInputBeforeTheWait) {
    HeadlessBackend backend(640, 480, 0);
    int calls = 0;
    backend.onIdle = [&] {
        // Only the first idle call scripts a key, and that one call queues both the key-down and
        // the key-up. The second wait therefore finds the key-up without going idle.
        if (++calls == 1) backend.keyPress(0x1B, 0, 0, 70);
    };
    BackendEvent event;
    ASSERT_TRUE(backend.waitEvent(event, kForever));
    EXPECT_EQ(event.vk, 0x1B);
    EXPECT_EQ(backend.now(), 70u);
    ASSERT_TRUE(backend.waitEvent(event, kForever));  // the key-up: no idle call needed
    EXPECT_EQ(calls, 1);
    // Nothing is queued now, so idle runs a second time and adds nothing. The wait then runs out,
    // and the clock goes from 70 to 100.
    EXPECT_FALSE(backend.waitEvent(event, 30));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(backend.now(), 100u);
}

TEST(HeadlessIdle, EndlessWaitWithNothingLeftFailsInsteadOfHanging) {
    HeadlessBackend backend(640, 480, 0);
    // The idle function adds no input, so no event can ever end the wait. The backend must throw,
    // or the test run would hang.
    backend.onIdle = [] {};
    BackendEvent event;
    EXPECT_THROW(backend.waitEvent(event, kForever), std::logic_error);
}

}  // namespace

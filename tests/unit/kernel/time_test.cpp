/*
 * Checks that both tick functions read the headless backend's clock: installed at 123456, it
 * stands at 123456 + 250 = 123706 once a wait has timed out with no event.
 */
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/kernel.h"

namespace {

TEST(TimeTest, TickCountFollowsTheBackendClock) {
    platform::headless::HeadlessBackend& backend =
        platform::headless::InstallHeadless(640, 480, 123456);
    EXPECT_EQ(GetTickCount(), 123456u);
    EXPECT_EQ(GetCurrentTime(), 123456u);
    platform::BackendEvent event;
    backend.waitEvent(event, 250);  // nothing scripted: the clock runs on by the timeout
    EXPECT_EQ(GetTickCount(), 123706u);
    EXPECT_EQ(GetCurrentTime(), GetTickCount());
}

}  // namespace

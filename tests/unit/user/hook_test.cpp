// The WH_MSGFILTER chain: newest first, passing on through DefHookProc,
// and a nonzero answer swallowing the message.
#include "user_fixture.h"

namespace usertest {
namespace {

// Both hooks write here, so the order of the entries shows the order in which the chain ran.
std::vector<std::string> calls;
// Each hook keeps the procedure that was installed before it, as returned by `SetWindowsHook`.
// These are globals because a hook procedure receives no context of its own through which to find
// its successor.
HOOKPROC nextOfFirst = nullptr;
HOOKPROC nextOfSecond = nullptr;
bool secondSwallows = false;

LRESULT FirstHook(int16_t code, WPARAM wParam, LPARAM lParam) {
    calls.push_back("first " + std::to_string(code));
    return DefHookProc(code, wParam, lParam, &nextOfFirst);
}

LRESULT SecondHook(int16_t code, WPARAM wParam, LPARAM lParam) {
    // For a message filter, `lParam` carries the address of the message being offered.
    const MSG* msg = (const MSG*)lParam;
    calls.push_back("second " + std::to_string(code) + " " + std::to_string(msg->message));
    // Returning without calling `DefHookProc` ends the chain here, so the older hook never sees
    // the message.
    if (secondSwallows) return 1;
    return DefHookProc(code, wParam, lParam, &nextOfSecond);
}

class HookTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // The log and the switch are globals and would otherwise carry over from the test before.
        calls.clear();
        secondSwallows = false;
    }
};

TEST_F(HookTest, NewestHookRunsFirstAndPassesOnToTheOlderOne) {
    nextOfFirst = SetWindowsHook(WH_MSGFILTER, FirstHook);
    EXPECT_EQ(nextOfFirst, nullptr);
    nextOfSecond = SetWindowsHook(WH_MSGFILTER, SecondHook);
    EXPECT_EQ(nextOfSecond, FirstHook);

    MSG msg{0, WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    // The first number is the filter code, 0 for MSGF_DIALOGBOX, and 256 is WM_KEYDOWN (0x100).
    EXPECT_EQ(calls, (std::vector<std::string>{"second 0 256", "first 0"}));

    calls.clear();
    secondSwallows = true;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(calls, (std::vector<std::string>{"second 0 256"}));
}

TEST_F(HookTest, UnhookingLeavesTheRestAndAnEmptyChainTakesNothing) {
    nextOfFirst = SetWindowsHook(WH_MSGFILTER, FirstHook);
    nextOfSecond = SetWindowsHook(WH_MSGFILTER, SecondHook);
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
    // The hook is already gone, so a second removal reports failure and leaves the chain as it
    // was.
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
    MSG msg{0, WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_MENU));
    // The 2 is MSGF_MENU: the code given to `CallMsgFilter` reaches the hook unchanged.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2"}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
    calls.clear();
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_TRUE(calls.empty());
}

TEST_F(HookTest, DefHookProcWithoutANextHookGivesZero) {
    HOOKPROC none = nullptr;
    EXPECT_EQ(DefHookProc(0, 0, 0, &none), 0);
    // Both ways of having no successor must work: a slot that holds null, and no slot at all.
    EXPECT_EQ(DefHookProc(0, 0, 0, nullptr), 0);
}

}  // namespace
}  // namespace usertest

// The message queue: order of posted messages, quit, timers on the virtual clock.
#include "user_fixture.h"

namespace usertest {
namespace {

// The tests post messages, set timers or push keys, then take messages out and check their order
// and the virtual time at which they come. Waiting in GetMessage moves that clock on to the next
// event or timer, so no real time has to pass and times can be compared exactly. The absolute
// times assume that the clock stands at 1000 when a test begins: a 25 ms timer first fires at
// 1025.
class QueueTest : public UserTest {};

// Drops the result of GetMessage, so WM_QUIT would look like any other message; callers check
// `message` themselves.
MSG Next() {
    MSG msg{};
    GetMessage(&msg, 0, 0, 0);
    return msg;
}

TEST_F(QueueTest, PostedMessagesComeInOrderThenQuitWhenNoneIsLeft) {
    // Created hidden: a visible window could bring a WM_PAINT in among the expected messages.
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    PostMessage(w, WM_USER + 1, 1, 0);
    // Quit is asked for before the last two posts, yet must wait until these have been taken.
    PostQuitMessage(7);
    PostMessage(0, WM_USER + 2, 2, 0);  // thread message
    PostMessage(w, WM_USER + 3, 3, 0);

    struct Expected {
        HWND window;
        UINT message;
        WPARAM wParam;
    } expected[] = {{w, WM_USER + 1, 1}, {0, WM_USER + 2, 2}, {w, WM_USER + 3, 3}};
    for (const Expected& e : expected) {
        MSG msg{};
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        EXPECT_EQ(msg.hwnd, e.window);
        EXPECT_EQ(msg.message, e.message);
        EXPECT_EQ(msg.wParam, e.wParam);
    }
    MSG quit{};
    // GetMessage returns false for WM_QUIT alone, and the exit code 7 arrives in wParam.
    EXPECT_FALSE(GetMessage(&quit, 0, 0, 0));
    EXPECT_EQ(quit.message, (UINT)WM_QUIT);
    EXPECT_EQ(quit.wParam, 7);
}

TEST_F(QueueTest, PostingToAGoneWindowFailsAndDestroyingDropsItsMessages) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    HWND other = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(other, WM_USER + 1, 0, 0);
    // The message for `w` was posted first, so if it outlived its window it would come out ahead
    // of the one for `other`.
    DestroyWindow(w);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessage) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    PostMessage(w, WM_USER, 5, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    // Gets the same message again; the third peek proves that there was just one.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TimerFiresAtItsExactTimesWithItsId) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    uint32_t start = screen->now();
    ASSERT_NE(SetTimer(w, 200, 50, nullptr), 0);
    std::vector<uint32_t> times;
    for (int i = 0; i < 4; ++i) {
        MSG msg = Next();
        ASSERT_EQ(msg.message, (UINT)WM_TIMER);
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.wParam, 200);
        EXPECT_EQ(msg.time, screen->now());
        times.push_back(screen->now() - start);
    }
    // Four intervals of exactly 50 ms, with no drift between them.
    EXPECT_EQ(times, (std::vector<uint32_t>{50, 100, 150, 200}));
    EXPECT_TRUE(KillTimer(w, 200));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(w, 200));
}

TEST_F(QueueTest, DueTimerWaitsBehindInputAndPostedMessages) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    SetFocus(w);
    SetTimer(w, 1, 10, nullptr);
    // Due together with the timer; the release is still with the backend
    // when the timer could be taken.
    screen->keyDown('A', 'a', 0, 1010);
    screen->keyUp('A', 0, 1010);
    MSG msg = Next();
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(screen->now(), 1010u);
    // Posted after the release was given to the backend, but taken before it: posted messages come
    // first, then input, and the timer last. All of it happens at 1010.
    PostMessage(w, WM_USER, 0, 0);
    msg = Next();
    EXPECT_EQ(msg.message, (UINT)WM_USER);
    msg = Next();
    EXPECT_EQ(msg.message, (UINT)WM_KEYUP);
    msg = Next();
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
    EXPECT_EQ(screen->now(), 1010u);
}

TEST_F(QueueTest, ALateTimerGivesOneMessageNotABurst) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    SetTimer(w, 1, 10, nullptr);
    // The program is busy for 95 ms: nine intervals pass unasked.
    platform::BackendEvent ignored;
    // With no input waiting, the call runs the clock to 1095 and reports no event.
    ASSERT_FALSE(screen->waitEvent(ignored, 95));
    std::vector<uint32_t> times;
    for (int i = 0; i < 3; ++i) {
        MSG msg = Next();
        ASSERT_EQ(msg.message, (UINT)WM_TIMER);
        times.push_back(screen->now());
    }
    // The overdue timer fires once at 1095, and the next interval counts from there: 1105, not the
    // 1100 of the old rhythm.
    EXPECT_EQ(times, (std::vector<uint32_t>{1095, 1105, 1115}));
}

TEST_F(QueueTest, TimerProcedureIsCalledByDispatch) {
    // Static because a timer procedure is a plain function pointer, and a lambda with captures
    // does not convert to one.
    static std::vector<std::pair<UINT, DWORD>> calls;
    calls.clear();
    // With no window and an id of 0 the timer gets an id of its own, which is returned. Its
    // messages have hwnd 0, so the procedure is the only place dispatch can take them.
    UINT id = SetTimer(0, 0, 25, [](HWND, UINT message, UINT, DWORD time) {
        calls.push_back({message, time});
    });
    ASSERT_NE(id, 0);
    for (int i = 0; i < 2; ++i) {
        MSG msg = Next();
        EXPECT_EQ(msg.hwnd, 0);
        DispatchMessage(&msg);
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<UINT, DWORD>{WM_TIMER, 1025}));
    EXPECT_EQ(calls[1], (std::pair<UINT, DWORD>{WM_TIMER, 1050}));
}

TEST_F(QueueTest, SettingATimerAgainRestartsItAndDestroyingKillsIt) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    SetTimer(w, 3, 100, nullptr);
    // The same window and id replace the first timer: it fires at 1040, not at 1100.
    SetTimer(w, 3, 40, nullptr);
    MSG msg = Next();
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
    EXPECT_EQ(screen->now(), 1040u);
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 3));
}

TEST_F(QueueTest, RegisteredMessagesShareANumberAcrossCase) {
    UINT a = RegisterWindowMessage("ScreenSaver.Quorin");
    UINT b = RegisterWindowMessage("SCREENSAVER.QUORIN");
    UINT c = RegisterWindowMessage("Other");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GE(c, 0xC000u);
    // An empty name is refused with 0, which lies outside the registered range.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(QueueTest, SendMessageCallsTheProcedureAtOnce) {
    HWND w = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);
    answer = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_USER) return false;
        *result = wParam * 2;
        return true;
    };
    // The result comes straight back, 21 * 2 = 42, without a message being taken from the queue.
    EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
}

}  // namespace
}  // namespace usertest

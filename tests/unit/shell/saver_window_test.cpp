// The saver window's base behaviour through a real window on the headless screen.
#include "tests/unit/shell/saver_fixture.h"

namespace {

// Creates a window whose procedure is SaverDefaultProc itself. A decision to end the show appears
// as a posted WM_CLOSE, which most tests take from the queue without dispatching it, so the window
// survives and can be sent more input.
class SaverWindowTest : public SaverFixture {
protected:
    void SetUp() override {
        SaverFixture::SetUp();
        WNDCLASS wc = {};
        wc.lpfnWndProc = SaverDefaultProc;
        wc.hInstance = instance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "SaverDefaultProcTest";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindowEx(WS_EX_TOPMOST, "SaverDefaultProcTest", "", WS_POPUP | WS_VISIBLE, 0,
                                0, 640, 480, 0, 0, instance, nullptr);
        ASSERT_NE(window, 0);
        SaverWindow = window;
    }

    // Takes every WM_CLOSE waiting for the window; how many there were.
    int takeCloses() {
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++count;
        return count;
    }

    LRESULT moveTo(int16_t x, int16_t y, LPARAM lParam = 0) {
        // The cursor has to be in place before the message goes out, since the position is read
        // from it. SendMessage returns after the reaction is complete.
        SetCursorPos(x, y);
        return SendMessage(window, WM_MOUSEMOVE, 0, lParam);
    }

    HWND window = 0;
};

TEST_F(SaverWindowTest, FirstMoveSetsTheOriginAndFourPixelsEndTheShow) {
    moveTo(100, 100);
    EXPECT_TRUE(CursorOriginKnown);
    EXPECT_EQ(CursorOrigin.x, 100);
    EXPECT_EQ(CursorOrigin.y, 100);
    EXPECT_EQ(takeCloses(), 0);

    // The position comes from the cursor, not from lParam.
    moveTo(102, 101, MAKELPARAM(600, 400));
    EXPECT_EQ(takeCloses(), 0);
    EXPECT_FALSE(DismissInProgress);

    // From the origin (100, 100) the previous move was 2 + 1 = 3 pixels away; this one is 3 + 1 =
    // 4.
    moveTo(103, 101);
    EXPECT_EQ(takeCloses(), 1);
    EXPECT_TRUE(DismissInProgress);
}

TEST_F(SaverWindowTest, SmallMovesAddUpFromTheFirstPosition) {
    moveTo(10, 10);
    // The origin has to stay at (10, 10). Then x = 13 is 3 pixels away and the step down to (13,
    // 11) makes 4. An origin that followed the cursor would see only single pixels and never end
    // the show.
    for (int16_t x = 11; x <= 13; ++x) {
        moveTo(x, 10);
        EXPECT_EQ(takeCloses(), 0) << x;
    }
    moveTo(13, 11);
    EXPECT_EQ(takeCloses(), 1);
}

TEST_F(SaverWindowTest, LossOfActivationActsAsAMouseMove) {
    // The first loss of activation records (200, 200). The second finds the cursor 2 + 1 = 3
    // pixels away, the third 4 + 0 = 4.
    SetCursorPos(200, 200);
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(CursorOriginKnown);
    SetCursorPos(202, 201);
    SendMessage(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(takeCloses(), 0);
    SetCursorPos(204, 200);
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(takeCloses(), 1);
}

TEST_F(SaverWindowTest, OnceTheCloseIsDecidedFurtherInputStartsNothing) {
    SendMessage(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(takeCloses(), 1);
    // The first key left DismissInProgress set, so this one is swallowed. Its close was already
    // taken from the queue, so one found below would be new.
    EXPECT_EQ(SendMessage(window, WM_KEYDOWN, 'B', 0), 0);
    EXPECT_EQ(SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, 0), 0);
    EXPECT_EQ(takeCloses(), 0);
}

TEST_F(SaverWindowTest, ButtonPressNudgesTheCursorThenEndsTheShow) {
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        // The press before left the flag set, and the next attempt would be ignored.
        DismissInProgress = FALSE;
        SetCursorPos(50, 60);
        SendMessage(window, message, 0, 0);
        POINT now;
        GetCursorPos(&now);
        // The press at (50, 60) first aims at (51, 61). Nothing holds the cursor back there, so it
        // ends one above and beside the press, at (51, 59).
        EXPECT_EQ(now.x, 51) << message;
        EXPECT_EQ(now.y, 59) << message;
        EXPECT_EQ(takeCloses(), 1) << message;
    }
}

TEST_F(SaverWindowTest, RefusedCommandsLeaveTheWindowStanding) {
    EXPECT_EQ(SendMessage(window, WM_NCACTIVATE, 0, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // A close caused by these commands would be dispatched in this loop and destroy the window, so
    // IsWindow is the check that matters.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) DispatchMessage(&msg);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(takeCloses(), 0);
}

TEST_F(SaverWindowTest, SetCursorHidesTheCursor) {
    SendMessage(window, WM_SETCURSOR, window, 0);
    EXPECT_FALSE(backend->cursorVisible);
}

TEST_F(SaverWindowTest, DestroyingTheWindowPostsQuitWithCodeZero) {
    DestroyWindow(window);
    MSG msg = {};
    bool quit = false;
    // The quit message belongs to the thread, so no window filter is given. Peeking does not block
    // if it never comes, and stopping at it keeps its exit code in msg.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            quit = true;
            break;
        }
    ASSERT_TRUE(quit);
    EXPECT_EQ(msg.wParam, 0);
}

}  // namespace

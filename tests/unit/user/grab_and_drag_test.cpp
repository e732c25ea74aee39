// The input grab of the screen-covering window, the close request of the
// window manager, and moving a window by its caption.
#include <memory>

#include "platform/headless/forwarding_backend.h"
#include "platform/testing.h"
#include "platform/user/window_internal.h"
#include "user_fixture.h"

namespace usertest {
namespace {

using platform::Backend;
using platform::BackendEvent;
using platform::NativeId;

// A headless backend whose grab is held by "another program" for a while.
class ContestedGrab final : public platform::headless::ForwardingBackend {
public:
    explicit ContestedGrab(int refusals) : ForwardingBackend(640, 480), refusalsLeft(refusals) {}
    int refusalsLeft;
    int attempts = 0;
    bool held = false;

    bool grabInput(NativeId, bool grab) override {
        if (!grab) {
            held = false;
            return true;
        }
        ++attempts;
        if (refusalsLeft > 0) {
            --refusalsLeft;
            return false;
        }
        held = true;
        return true;
    }
};

int keysAtCover = 0;

LRESULT CALLBACK CountKeys(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN) ++keysAtCover;
    return DefWindowProc(w, m, wp, lp);
}

class GrabTest : public ::testing::Test {
protected:
    ContestedGrab& Install(int refusals) {
        auto backend = std::make_unique<ContestedGrab>(refusals);
        ContestedGrab& installed = *backend;
        platform::InstallBackend(std::move(backend));
        platform::ResetForTests();
        keysAtCover = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = CountKeys;
        wc.lpszClassName = "Cover";
        EXPECT_NE(RegisterClass(&wc), 0);
        return installed;
    }
    HWND Cover() {
        return CreateWindowEx(WS_EX_TOPMOST, "Cover", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0,
                              0, 0, nullptr);
    }
    // Turns the queue for `ms` of virtual time on a 50 ms timer, as the show does.
    void Run(ContestedGrab& b, uint32_t ms) {
        HWND cover = GetActiveWindow();
        SetTimer(cover, 1, 50, nullptr);
        uint32_t end = b.milliseconds() + ms;
        MSG msg;
        while ((int32_t)(b.milliseconds() - end) < 0 && GetMessage(&msg, 0, 0, 0))
            DispatchMessage(&msg);
        KillTimer(cover, 1);
    }
    void TearDown() override { platform::headless::InstallHeadless(); }
};

// Another program that keeps the input for a long time (an open menu when the
// idle timer fires) must not leave the screen without a lock.
TEST_F(GrabTest, ARefusedGrabIsAskedForEveryTenthOfASecondWithoutEnd) {
    ContestedGrab& b = Install(1000000);
    HWND cover = Cover();
    ASSERT_NE(cover, 0);
    Run(b, 10000);
    EXPECT_FALSE(b.held);
    EXPECT_GE(b.attempts, 95);
    EXPECT_LE(b.attempts, 102);
    b.refusalsLeft = 0;
    const uint32_t released = b.milliseconds();
    while (!b.held && b.milliseconds() - released < 1000) Run(b, 10);
    EXPECT_TRUE(b.held);
    EXPECT_LE(b.milliseconds() - released, 200u);
    DestroyWindow(cover);
    EXPECT_FALSE(b.held);
}

TEST_F(GrabTest, KeysThatReachTheCoverWithoutItsGrabAreDropped) {
    ContestedGrab& b = Install(3);
    ASSERT_NE(Cover(), 0);
    b.inner.keyDown('A', 'a');
    Run(b, 150);  // one refusal left
    EXPECT_FALSE(b.held);
    EXPECT_EQ(keysAtCover, 0);
    Run(b, 200);
    ASSERT_TRUE(b.held);
    b.inner.keyDown('B', 'b');
    Run(b, 100);
    EXPECT_EQ(keysAtCover, 1);
}

class DragTest : public UserTest {};

TEST_F(DragTest, DraggingTheCaptionMovesTheWindowAndItsNativeWindow) {
    HWND w = Popup(100, 100, 200, 120, 0, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    NativeId native = platform::NativeWindowOf(w);
    ASSERT_NE(native, 0u);
    // Well inside the caption bar, away from the system-menu box.
    int x = 200, y = 100 + 10;
    ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTCAPTION);
    screen->buttonDown(1, x, y);
    screen->moveMouse(x + 10, y + 5);
    screen->moveMouse(x + 30, y - 20);
    screen->buttonUp(1, x + 30, y - 20);
    screen->keyDown('A', 'a');  // arrives during the drag, handled after it
    Pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 200);
    POINT origin = platform::NativeOrigin(native);
    EXPECT_EQ(origin.x, 130);
    EXPECT_EQ(origin.y, 80);
    EXPECT_EQ(Count(w, WM_KEYDOWN), 1);
}

TEST_F(DragTest, EscapeDuringTheDragPutsTheWindowBack) {
    HWND w = Popup(100, 100, 200, 120, 0, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    int x = 200, y = 100 + 10;
    ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTCAPTION);
    screen->buttonDown(1, x, y);
    screen->moveMouse(x + 40, y + 30);
    screen->keyDown(VK_ESCAPE, 0);
    screen->moveMouse(x + 60, y + 50);  // after the drag: moves the pointer only
    screen->buttonUp(1, x + 60, y + 50);
    Pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(GetCapture(), (HWND)0);
}

TEST_F(DragTest, CloseRequestOfTheWindowManagerIsTheCloseCommand) {
    HWND w = Popup(0, 0, 100, 100);
    BackendEvent close;
    close.kind = platform::EventKind::CloseRequest;
    close.window = platform::NativeWindowOf(w);
    screen->push(close);
    Pump();
    EXPECT_FALSE(IsWindow(w));
    const Logged* command = Last(w, WM_SYSCOMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->wParam, SC_CLOSE);
}

}  // namespace
}  // namespace usertest

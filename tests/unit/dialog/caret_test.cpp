// The caret of the focused edit on the virtual clock: it shows at once,
// blinks at the blink time, never shows in an edit without the focus, waits
// while its dialog is inactive, and costs one small rectangle a half-period.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/dialog_layout.h"
#include "platform/gdi.h"
#include "platform/gdi/dc_internal.h"
#include "platform/headless/headless.h"
#include "platform/user.h"

namespace {

using namespace platform;

BOOL PlainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class CaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend_ = &headless::InstallHeadless(640, 480, 0);
        dialog_ =
            CreateDialogWindow(0, WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, "Kennwort",
                               RectOfSize(100, 100, 200, 80), 0, PlainDialog, DialogFont());
        ASSERT_TRUE(dialog_);
        DWORD style = ES_LEFT | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
        first_ =
            AddDialogControl(dialog_, EditClassName, "", style, 104, RectOfSize(10, 10, 120, 20));
        second_ =
            AddDialogControl(dialog_, EditClassName, "", style, 105, RectOfSize(10, 40, 120, 20));
        StartDialog(dialog_, 0, true);
        SetFocus(first_);
    }
    void TearDown() override { DestroyWindow(dialog_); }

    // Runs the loop until the clock has reached `ms` and nothing is left to do then.
    void runUntil(uint32_t ms) {
        // A timer of the test's own, so that the wait ends on time.
        UINT stop = backend_->now() < ms ? SetTimer(0, 0, ms - backend_->now(), nullptr) : 0;
        MSG msg;
        for (;;) {
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                if (!IsDialogMessage(dialog_, &msg)) DispatchMessage(&msg);
                continue;
            }
            if (backend_->now() >= ms) {
                if (stop) KillTimer(0, stop);
                return;
            }
            GetMessage(&msg, 0, 0, 0);
            if (!IsDialogMessage(dialog_, &msg)) DispatchMessage(&msg);
        }
    }
    // Black pixels in the edit's first text column, where its caret stands while it is empty.
    int caretPixels(HWND edit) {
        RECT r;
        GetClientRect(edit, &r);
        POINT at{2, 0};
        ClientToScreen(edit, &at);
        int black = 0;
        for (int y = 0; y < r.bottom; ++y) black += backend_->screenPixel(at.x, at.y + y) == 0;
        return black;
    }
    int lineHeight() {
        HDC dc = GetDC(first_);
        SelectObject(dc, DialogFont());
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(first_, dc);
        return tm.tmHeight;
    }

    headless::HeadlessBackend* backend_ = nullptr;
    HWND dialog_ = 0, first_ = 0, second_ = 0;
};

TEST_F(CaretTest, BlinksInTheFocusedEditOnly) {
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    const int full = lineHeight();
    struct Moment {
        uint32_t ms;
        bool on;
    } moments[] = {{0, true},    {529, true},  {530, false}, {1059, false},
                   {1060, true}, {1589, true}, {1590, false}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.ms);
        runUntil(m.ms);
        EXPECT_EQ(caretPixels(first_), m.on ? full : 0);
        EXPECT_EQ(caretPixels(second_), 0);
    }
    // The focus moves on at 1590: the caret goes with it and starts its blink afresh.
    backend_->keyPress(VK_TAB);
    runUntil(1600);
    EXPECT_EQ(GetFocus(), second_);
    EXPECT_EQ(caretPixels(first_), 0);
    EXPECT_EQ(caretPixels(second_), full);
    runUntil(1590 + 529);
    EXPECT_EQ(caretPixels(second_), full);
    runUntil(1590 + 530);
    EXPECT_EQ(caretPixels(second_), 0);
}

TEST_F(CaretTest, TypingShowsItAtOnceWhereItNowStands) {
    runUntil(600);  // off phase
    ASSERT_EQ(caretPixels(first_), 0);
    backend_->typeText("ab");
    runUntil(610);
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_GT(caret.x, 2);
    ClientToScreen(first_, &caret);
    EXPECT_EQ(backend_->screenPixel(caret.x, caret.y + 2), 0u) << "on after the key";
    // Typed at 600: on until 600 + 530.
    runUntil(600 + 529);
    EXPECT_EQ(backend_->screenPixel(caret.x, caret.y + 2), 0u);
    runUntil(600 + 530);
    EXPECT_EQ(backend_->screenPixel(caret.x, caret.y + 2), 0xFFFFFFu);
    // A repaint of the edit in its off phase leaves it off; in its on phase, on.
    InvalidateRect(first_, nullptr, TRUE);
    UpdateWindow(first_);
    EXPECT_EQ(backend_->screenPixel(caret.x, caret.y + 2), 0xFFFFFFu);
    runUntil(600 + 1060);
    InvalidateRect(first_, nullptr, TRUE);
    UpdateWindow(first_);
    EXPECT_EQ(backend_->screenPixel(caret.x, caret.y + 2), 0u);
}

TEST_F(CaretTest, WaitsWhileTheDialogIsInactive) {
    HWND other = CreateDialogWindow(0, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "Andere",
                                    RectOfSize(400, 300, 100, 60), 0, PlainDialog, DialogFont());
    StartDialog(other, 0, true);
    ASSERT_EQ(GetActiveWindow(), other);
    // The edit keeps the focus of its dialog, but shows no caret.
    for (uint32_t ms : {100u, 530u, 1060u, 1590u}) {
        runUntil(ms);
        EXPECT_EQ(caretPixels(first_), 0) << ms;
    }
    // Active again at 1590: on at once, for a whole half-period.
    SetActiveWindow(dialog_);
    EXPECT_EQ(GetFocus(), first_);
    EXPECT_EQ(caretPixels(first_), lineHeight());
    runUntil(1590 + 529);
    EXPECT_EQ(caretPixels(first_), lineHeight());
    runUntil(1590 + 530);
    EXPECT_EQ(caretPixels(first_), 0);
    DestroyWindow(other);
}

TEST_F(CaretTest, BlinksOnTheWakeUpsOfATimerThatRunsBeside) {
    // A 50 ms timer as the show's: the blink waits for its ticks rather than
    // waking the loop by itself. What the loop shows each time it falls idle:
    SetTimer(dialog_, 7, 50, nullptr);
    std::vector<std::pair<uint32_t, bool>> idle;
    backend_->onIdle = [&] { idle.push_back({backend_->now(), caretPixels(first_) > 0}); };
    runUntil(1200);
    backend_->onIdle = nullptr;
    KillTimer(dialog_, 7);
    std::vector<std::pair<uint32_t, bool>> changes;
    bool on = true;
    for (auto [ms, shown] : idle) {
        EXPECT_EQ(ms % 50, 0u) << "woken at " << ms << " for the blink alone";
        if (shown != on) changes.push_back({ms, shown});
        on = shown;
    }
    // Off at the first tick from 530, on at the first from 550 + 530.
    EXPECT_EQ(changes, (std::vector<std::pair<uint32_t, bool>>{{550, false}, {1100, true}}));
}

TEST_F(CaretTest, EachHalfPeriodPresentsOneSmallRectangle) {
    runUntil(530);
    int presents = backend_->presents;
    int64_t pixels = backend_->presentedPixels;
    runUntil(1060);
    EXPECT_EQ(backend_->presents - presents, 1);
    EXPECT_EQ(backend_->presentedPixels - pixels, lineHeight());
}

}  // namespace

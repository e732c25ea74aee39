// The decisions of the saver window's base behaviour, without the platform,
// and what a refused attempt leaves behind, through the real saver window.
#include <gtest/gtest.h>

#include "shell/dismissal.h"
#include "shell/saver_window.h"
#include "tests/unit/shell/saver_fixture.h"

namespace {

struct ClassifyCase {
    UINT message;
    WPARAM wParam;
    BOOL originKnown;
    BOOL inProgress;
    SaverReaction reaction;
};

const ClassifyCase ClassifyCases[] = {
    {WM_DESTROY, 0, FALSE, FALSE, SaverReaction::PostQuit},
    {WM_ACTIVATE, WA_ACTIVE, FALSE, FALSE, SaverReaction::PassOn},
    {WM_ACTIVATEAPP, 1, TRUE, FALSE, SaverReaction::PassOn},
    // Losing the activation counts as a mouse movement.
    {WM_ACTIVATE, WA_INACTIVE, FALSE, FALSE, SaverReaction::RecordOrigin},
    {WM_ACTIVATE, WA_INACTIVE, TRUE, FALSE, SaverReaction::MovementTest},
    {WM_ACTIVATEAPP, 0, FALSE, FALSE, SaverReaction::RecordOrigin},
    {WM_ACTIVATEAPP, 0, TRUE, TRUE, SaverReaction::MovementTest},
    {WM_SETCURSOR, 0, FALSE, FALSE, SaverReaction::HideCursor},
    // The window refuses to be deactivated, except to let the password dialog in.
    {WM_NCACTIVATE, 0, FALSE, FALSE, SaverReaction::Refuse},
    {WM_NCACTIVATE, 0, TRUE, TRUE, SaverReaction::PassOn},
    {WM_NCACTIVATE, 1, FALSE, FALSE, SaverReaction::PassOn},
    {WM_KEYDOWN, 'A', FALSE, FALSE, SaverReaction::Attempt},
    {WM_KEYDOWN, VK_F1, FALSE, TRUE, SaverReaction::Attempt},
    {WM_SYSKEYDOWN, VK_MENU, FALSE, FALSE, SaverReaction::Attempt},
    {WM_KEYUP, 'A', FALSE, FALSE, SaverReaction::PassOn},
    {WM_SYSKEYUP, 'A', FALSE, FALSE, SaverReaction::PassOn},
    {WM_CHAR, 'a', FALSE, FALSE, SaverReaction::PassOn},
    // The whole wParam is compared.
    {WM_SYSCOMMAND, SC_SCREENSAVE, FALSE, FALSE, SaverReaction::Refuse},
    {WM_SYSCOMMAND, SC_CLOSE, FALSE, FALSE, SaverReaction::Refuse},
    {WM_SYSCOMMAND, SC_CLOSE + 1, FALSE, FALSE, SaverReaction::PassOn},
    {WM_SYSCOMMAND, SC_SCREENSAVE + 2, FALSE, FALSE, SaverReaction::PassOn},
    {WM_SYSCOMMAND, SC_MOVE, FALSE, FALSE, SaverReaction::PassOn},
    {WM_MOUSEMOVE, 0, FALSE, FALSE, SaverReaction::RecordOrigin},
    {WM_MOUSEMOVE, 0, TRUE, FALSE, SaverReaction::MovementTest},
    {WM_LBUTTONDOWN, MK_LBUTTON, FALSE, FALSE, SaverReaction::NudgeThenAttempt},
    {WM_RBUTTONDOWN, MK_RBUTTON, TRUE, FALSE, SaverReaction::NudgeThenAttempt},
    {WM_MBUTTONDOWN, MK_MBUTTON, FALSE, TRUE, SaverReaction::NudgeThenAttempt},
    {WM_LBUTTONUP, 0, FALSE, FALSE, SaverReaction::PassOn},
    {WM_LBUTTONDBLCLK, MK_LBUTTON, FALSE, FALSE, SaverReaction::PassOn},
    {WM_RBUTTONDBLCLK, MK_RBUTTON, FALSE, FALSE, SaverReaction::PassOn},
    {WM_MBUTTONDBLCLK, MK_MBUTTON, FALSE, FALSE, SaverReaction::PassOn},
    {WM_CLOSE, 0, FALSE, FALSE, SaverReaction::PassOn},
    {WM_ERASEBKGND, 0, FALSE, FALSE, SaverReaction::PassOn},
    {WM_PAINT, 0, FALSE, FALSE, SaverReaction::PassOn},
};

TEST(DismissalRules, EachMessageGetsItsReaction) {
    for (const ClassifyCase& c : ClassifyCases)
        EXPECT_EQ(ClassifySaverMessage(c.message, c.wParam, c.originKnown, c.inProgress),
                  c.reaction)
            << "message 0x" << std::hex << c.message << " wParam 0x" << c.wParam;
}

struct MoveCase {
    POINT origin;
    POINT now;
    bool farEnough;
};

const MoveCase MoveCases[] = {
    {{100, 100}, {100, 100}, false},
    {{100, 100}, {103, 100}, false},
    {{100, 100}, {102, 101}, false},
    {{100, 100}, {101, 102}, false},
    {{100, 100}, {100, 97}, false},
    {{100, 100}, {104, 100}, true},
    {{100, 100}, {102, 102}, true},
    {{100, 100}, {103, 101}, true},
    {{100, 100}, {98, 98}, true},
    {{100, 100}, {100, 96}, true},
    {{0, 0}, {-1, -3}, true},
    // Distances are 16-bit: a difference that wraps to 1 is a small one.
    {{32767, 0}, {-32768, 0}, false},
};

TEST(DismissalRules, MovementNeedsFourPixelsCityBlock) {
    for (const MoveCase& c : MoveCases)
        EXPECT_EQ(MovedFarEnough(c.origin, c.now), c.farEnough)
            << "from (" << c.origin.x << "," << c.origin.y << ") to (" << c.now.x << "," << c.now.y
            << ")";
}

struct NudgeCase {
    POINT before;
    POINT after;  // read back after aiming at before + (1, 1)
    POINT target;
};

const NudgeCase NudgeCases[] = {
    {{50, 50}, {51, 51}, {51, 49}},
    {{50, 50}, {51, 50}, {51, 49}},  // held back vertically only
    {{50, 50}, {50, 51}, {51, 49}},  // held back horizontally only
    {{50, 50}, {50, 50}, {49, 49}},  // held back in both directions
    {{639, 479}, {639, 479}, {638, 478}},
};

TEST(DismissalRules, NudgeEndsOneAboveAndBesideThePress) {
    for (const NudgeCase& c : NudgeCases) {
        const POINT target = NudgeTarget(c.before, c.after);
        EXPECT_EQ(target.x, c.target.x) << c.before.x << "," << c.after.x << "," << c.after.y;
        EXPECT_EQ(target.y, c.target.y) << c.before.x << "," << c.after.x << "," << c.after.y;
    }
}

TEST(DismissalRules, OnlyARefusedMouseMovementForgetsTheOrigin) {
    EXPECT_TRUE(RefusalForgetsOrigin(WM_MOUSEMOVE));
    for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN,
                         WM_RBUTTONDOWN, WM_MBUTTONDOWN})
        EXPECT_FALSE(RefusalForgetsOrigin(message)) << message;
}

// The prompt of each attempt is cancelled; with protection then off, the
// next mouse movements show which origin counts.
struct RefusalCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    POINT cursor;  // where the cursor is when the attempt starts
    bool forgetsOrigin;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedAttempt : public SaverFixture, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Sends the message to the saver window and dispatches what it left
    // waiting, except the close; how many closes were posted.
    int send(UINT message, WPARAM wParam = 0) {
        SendMessage(SaverWindow, message, wParam, 0);
        int closes = 0;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            if (msg.message == WM_CLOSE)
                ++closes;
            else
                DispatchMessage(&msg);
        return closes;
    }
    int moveTo(int16_t x, int16_t y) {
        SetCursorPos(x, y);
        return send(WM_MOUSEMOVE);
    }
};

TEST_P(RefusedAttempt, OnlyAMoveForgetsTheOrigin) {
    const RefusalCase& c = GetParam();
    writeControlIni("[ScreenSaver.Quorin]\nPWProtected=1\n");
    ASSERT_TRUE(CreateSaverWindow(instance, 0));
    EXPECT_EQ(moveTo(300, 200), 0);
    SetCursorPos(c.cursor.x, c.cursor.y);
    const uint32_t cancelAt = backend->now() + 500;
    backend->keyPress(VK_ESCAPE, 0, 0, cancelAt);
    EXPECT_EQ(send(c.message, c.wParam), 0);
    ASSERT_GE(backend->now(), cancelAt) << "no prompt was up";

    writeControlIni("[ScreenSaver.Quorin]\nPWProtected=0\n");
    // Four pixels from the first origin, eight from where a movement attempt began.
    EXPECT_EQ(moveTo(300, 204), c.forgetsOrigin ? 0 : 1);
    if (c.forgetsOrigin) {
        // That position is the new origin.
        EXPECT_EQ(moveTo(300, 207), 0);
        EXPECT_EQ(moveTo(300, 208), 1);
    }
    DestroyWindow(SaverWindow);
}

INSTANTIATE_TEST_SUITE_P(
    DismissalRules, RefusedAttempt,
    ::testing::Values(RefusalCase{"Key", WM_KEYDOWN, 'A', {300, 200}, false},
                      RefusalCase{"SysKey", WM_SYSKEYDOWN, VK_MENU, {300, 200}, false},
                      RefusalCase{"Button", WM_LBUTTONDOWN, MK_LBUTTON, {300, 200}, false},
                      RefusalCase{"Deactivated", WM_ACTIVATE, WA_INACTIVE, {304, 200}, false},
                      RefusalCase{"AppDeactivated", WM_ACTIVATEAPP, 0, {304, 200}, false},
                      RefusalCase{"MouseMove", WM_MOUSEMOVE, 0, {304, 200}, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

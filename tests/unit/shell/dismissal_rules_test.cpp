// The decisions of the saver window's base behaviour, without the platform.
#include <gtest/gtest.h>

#include "shell/dismissal.h"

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

}  // namespace

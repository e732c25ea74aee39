// Activation and focus: the messages of a change, refusal by WM_NCACTIVATE,
// where activation goes when a window leaves, and the backend's focus events.
#include "platform/user/window_internal.h"
#include "user_fixture.h"

namespace usertest {
namespace {

class ActivationTest : public UserTest {};

// Picks the messages to look at. The expected lists below give the order of arrival, which differs
// from the order here.
const std::vector<UINT> kActivation = {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS,
                                       WM_KILLFOCUS};

TEST_F(ActivationTest, ShowingTheFirstWindowActivatesTheProgramAndFocusesIt) {
    HWND w = Popup(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    // The program is told of its activation before the window is, and the focus comes last.
    EXPECT_EQ(MessagesOf(w, kActivation),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    const Logged* a = Last(w, WM_ACTIVATE);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->wParam, WA_ACTIVE);
    // The low word of `lParam` names the other window in the change; it is 0 because no window was
    // active before.
    EXPECT_EQ(LOWORD(a->lParam), 0);
}

TEST_F(ActivationTest, ActivatingAnotherWindowDeactivatesTheFirstAndNamesEachOther) {
    HWND first = Popup(0, 0, 100, 100);
    // Drops the messages of the first window's own activation, so only those caused by the second
    // one remain.
    journal.clear();
    HWND second = Popup(50, 50, 100, 100);
    EXPECT_EQ(GetActiveWindow(), second);
    // The window that loses activation hears of it first and gives up the focus last. No
    // WM_ACTIVATEAPP is expected, since activation stays within the program.
    EXPECT_EQ(MessagesOf(first, kActivation),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(Last(first, WM_NCACTIVATE)->wParam, FALSE);
    EXPECT_EQ(Last(first, WM_ACTIVATE)->wParam, WA_INACTIVE);
    EXPECT_EQ(LOWORD(Last(first, WM_ACTIVATE)->lParam), second);
    // The program was active already: no WM_ACTIVATEAPP.
    EXPECT_EQ(MessagesOf(second, kActivation),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(LOWORD(Last(second, WM_ACTIVATE)->lParam), first);
}

TEST_F(ActivationTest, AWindowThatAnswersNcActivateWithZeroStaysActive) {
    HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
    // A static variable can be used in the lambda without a capture.
    static HWND refusing;
    refusing = saver;
    answer = [](HWND w, UINT message, WPARAM wParam, LPARAM, LRESULT* r) {
        // Only the deactivation of this one window is answered here, as a zero `wParam` means it
        // is about to become inactive. Every other message returns false.
        if (w != refusing || message != WM_NCACTIVATE || wParam) return false;
        *r = 0;
        return true;
    };
    journal.clear();
    HWND box = Popup(100, 100, 100, 50, WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), saver);
    EXPECT_EQ(GetFocus(), saver);
    // The refusal stops the change at its first step: the saver gets neither WM_ACTIVATE nor
    // WM_KILLFOCUS, and the box is never told it is active.
    EXPECT_EQ(MessagesOf(saver, kActivation), (std::vector<UINT>{WM_NCACTIVATE}));
    EXPECT_EQ(Count(box, WM_ACTIVATE), 0);
    // A refused request returns 0, while the successful one below returns the window that was
    // active before.
    EXPECT_EQ(SetActiveWindow(box), 0);
    EXPECT_EQ(GetActiveWindow(), saver);
    // Once it agrees, activation moves.
    answer = nullptr;
    EXPECT_EQ(SetActiveWindow(box), saver);
    EXPECT_EQ(GetActiveWindow(), box);
}

TEST_F(ActivationTest, DestroyingTheActiveWindowActivatesItsOwnerEvenIfItRefuses) {
    HWND owner = Popup(0, 0, 300, 300);
    // This window was activated after the owner, so picking the most recently active remaining
    // window would give this one. The test needs it to show that ownership decides.
    HWND other = Popup(400, 0, 100, 100);
    HWND dialog = Popup(50, 50, 100, 100, 0, owner);
    static HWND refusing;
    refusing = dialog;
    answer = [](HWND w, UINT message, WPARAM wParam, LPARAM, LRESULT* r) {
        if (w != refusing || message != WM_NCACTIVATE || wParam) return false;
        *r = 0;
        return true;
    };
    ASSERT_EQ(GetActiveWindow(), dialog);
    // A window being destroyed cannot keep activation, so its zero answer to WM_NCACTIVATE has no
    // effect here, unlike in the test above.
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    (void)other;
}

TEST_F(ActivationTest, HidingTheLastWindowDeactivatesTheProgram) {
    HWND w = Popup(0, 0, 100, 100);
    journal.clear();
    ShowWindow(w, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
    // With no window left to take over, the focus goes first and WM_ACTIVATEAPP comes last. When
    // another window takes over, WM_KILLFOCUS comes at the end instead.
    EXPECT_EQ(MessagesOf(w, kActivation),
              (std::vector<UINT>{WM_KILLFOCUS, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(Last(w, WM_ACTIVATEAPP)->wParam, FALSE);
}

TEST_F(ActivationTest, BackendFocusEventsDeactivateAndReactivateTheActiveWindow) {
    HWND w = Popup(0, 0, 100, 100);
    // Backend events carry the native window's id, not the HWND, so it has to be looked up first.
    platform::NativeId native = platform::NativeWindowOf(w);
    ASSERT_NE(native, 0u);
    platform::BackendEvent lost;
    lost.kind = platform::EventKind::FocusLost;
    lost.window = native;
    // The copy keeps the native window id; only the kind is changed.
    platform::BackendEvent gained = lost;
    gained.kind = platform::EventKind::FocusGained;

    journal.clear();
    screen->push(lost);
    Pump();
    EXPECT_EQ(MessagesOf(w, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}));
    // This covers the whole journal, not just the three messages above: everything sent on the
    // loss must carry a zero `wParam`.
    for (const Logged& l : journal) EXPECT_EQ(l.wParam, 0) << l.message;

    journal.clear();
    screen->push(gained);
    Pump();
    // WM_ACTIVATEAPP comes first on the way in and last on the way out, so it encloses the
    // window's own messages.
    EXPECT_EQ(MessagesOf(w, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}));
    EXPECT_EQ(Last(w, WM_ACTIVATE)->wParam, WA_ACTIVE);
}

TEST_F(ActivationTest, ClickingAnotherWindowActivatesItUnlessItIsDisabled) {
    HWND a = Popup(0, 0, 100, 100);
    HWND b = Popup(200, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), b);
    // The point (50, 50) lies in `a`, which covers 0 to 100, while 250 further down lies in `b`,
    // which starts at 200.
    screen->click(1, 50, 50);
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // Activation by mouse is told apart from activation by a call, which gives WA_ACTIVE.
    EXPECT_EQ(Last(a, WM_ACTIVATE)->wParam, WA_CLICKACTIVE);
    EnableWindow(b, FALSE);
    journal.clear();
    screen->click(1, 250, 50);
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // The click on a disabled window neither activates it nor reaches it as a button message.
    EXPECT_EQ(Count(b, WM_LBUTTONDOWN), 0);
}

TEST_F(ActivationTest, SetFocusSendsKillThenSetWithTheOtherWindow) {
    HWND top = Popup(0, 0, 200, 200);
    HWND one = Child(top, 0, 0, 10, 10, 1);
    HWND two = Child(top, 20, 0, 10, 10, 2);
    // Gives the focus a known start before the journal is cleared, so the next call must add
    // exactly two entries.
    SetFocus(one);
    journal.clear();
    EXPECT_EQ(SetFocus(two), one);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].window, one);
    EXPECT_EQ(journal[0].message, (UINT)WM_KILLFOCUS);
    // Each message names the opposite side: the loser learns who gets the focus, and the winner
    // who had it.
    EXPECT_EQ(journal[0].wParam, two);
    EXPECT_EQ(journal[1].window, two);
    EXPECT_EQ(journal[1].message, (UINT)WM_SETFOCUS);
    EXPECT_EQ(journal[1].wParam, one);
    // Disabling the focus window takes the focus away.
    EnableWindow(two, FALSE);
    // The focus is not handed on to the parent or the sibling; no window has it.
    EXPECT_EQ(GetFocus(), 0);
}

}  // namespace
}  // namespace usertest

// The modal loop: owner disabled while it runs, the message-filter hook, the
// program's other windows served, nested dialogs, and creation failures.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

// Drives dialogs through their modal loop with scripted steps and checks what the loop lets
// through, what it blocks and which result it returns. Steps run while the loop is idle and press
// keys or post messages; the scripted procedure's callbacks react, and the result of run() or
// DialogBox shows how the dialog ended. The hook and the owner's window procedure are plain
// functions without a context argument, so they report through the globals Hooked and TicksSeen,
// which a test sets before its loop starts. A result of -2 stands for a dialog that its own
// commands did not end.
struct HookRecord {
    std::vector<std::pair<int, UINT>> seen;  // code, message
    // While set, the hook claims each Esc key-down, so the dialog never acts on it.
    bool swallowEscape = false;
};
// Must point to a live record for as long as the hook is installed: RecordingHook uses it without
// a test.
HookRecord* Hooked = nullptr;

// For WH_MSGFILTER, lParam points to the message about to be handled. It is recorded before the
// decision, so swallowed messages are counted too; a nonzero return stops their further handling.
LRESULT RecordingHook(int16_t code, WPARAM, LPARAM lParam) {
    const MSG* msg = (const MSG*)lParam;
    Hooked->seen.push_back({code, msg->message});
    return Hooked->swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

// Shared by all owners made here, so a test that counts ticks resets it first.
int TicksSeen = 0;
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) ++TicksSeen;
    return DefWindowProc(window, message, wParam, lParam);
}

// The window is created enabled, which the tests rely on when they look for the dialog to disable
// it. The handle may be 0 on failure, so callers should check it.
HWND MakeOwner(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "DialogTestOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "DialogTestOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                300, 0, 0, instance, nullptr);
    return owner;
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndEnabledAfter) {
    HWND owner = MakeOwner(instance());
    ASSERT_TRUE(owner);
    // Starts as TRUE so that a step that never ran fails the test instead of passing it.
    BOOL enabledDuring = TRUE;
    int16_t result = run(MainDialog,
                         {[&] { enabledDuring = IsWindowEnabled(owner); },
                          [&] { backend->keyPress(VK_RETURN, '\r'); }},
                         owner);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog()));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, OtherWindowsKeepGettingTheirMessages) {
    HWND owner = MakeOwner(instance());
    // Without a callback the ticks arrive as WM_TIMER in OwnerProc, and only if the dialog's loop
    // dispatches messages for windows other than its own.
    SetTimer(owner, 7, 50, nullptr);
    TicksSeen = 0;
    uint32_t start = 0;
    std::vector<std::function<void()>> steps{[&] { start = backend->now(); }};
    // Half a second of steps at 20 ms each, then Esc.
    for (int i = 0; i < 25; ++i) steps.push_back([] {});
    steps.push_back([&] {
        // From the first step to this one there are 26 intervals of 20 ms, about 520 ms. That is
        // room for some 10 ticks of 50 ms, hence the bounds of 8 and 11 further down.
        EXPECT_GE(backend->now() - start, 500u);
        backend->keyPress(VK_ESCAPE, 0x1B);
    });
    int16_t result = run(MainDialog, steps, owner);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(TicksSeen, 8);
    EXPECT_LE(TicksSeen, 11);
}

TEST_F(DialogTest, EveryMessageOfTheLoopGoesThroughTheFilterHookFirst) {
    HookRecord record;
    Hooked = &record;
    SetWindowsHook(WH_MSGFILTER, RecordingHook);
    record.swallowEscape = true;
    bool stillOpen = false;
    // The same key is pressed twice: the first Esc is swallowed and the dialog must survive it,
    // the second gets through and cancels.
    int16_t result = run(MainDialog, {[&] { backend->keyPress(VK_ESCAPE, 0x1B); },
                                      [&] {
                                          stillOpen = IsWindow(dialog());
                                          record.swallowEscape = false;
                                          backend->keyPress(VK_ESCAPE, 0x1B);
                                      }});
    // The hook goes before the pointer is cleared and before the record leaves scope, so it can
    // never run with a dead record.
    UnhookWindowsHook(WH_MSGFILTER, RecordingHook);
    Hooked = nullptr;
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDCANCEL);
    // Two key-downs were seen by the hook, but only the one it let pass became a command.
    EXPECT_EQ(commandsFor(IDCANCEL), 1);
    int escapes = 0;
    for (auto [code, message] : record.seen) {
        EXPECT_EQ(code, MSGF_DIALOGBOX);
        // Adds 1 for each key-down; Esc is the only key this test presses, so no check of the key
        // is needed.
        escapes += message == WM_KEYDOWN;
    }
    EXPECT_EQ(escapes, 2);
}

TEST_F(DialogTest, NestedDialogDisablesTheOuterOneAndReturnsToIt) {
    BOOL outerEnabledDuringInner = TRUE;
    int16_t innerResult = 0;
    int innerFocusOwner = 0;
    HWND outer = 0;
    script.onCommand = [&](HWND dialog, int id, int) {
        if (id != SetButton) return false;
        outer = dialog;
        // Blocks here until the second step's Enter ends the inner dialog. The line after it
        // therefore sees the activation as it stands once the inner dialog is gone.
        innerResult =
            DialogBox(instance(), MAKEINTRESOURCE(InnerDialog), dialog, ScriptedDialogProc);
        innerFocusOwner = GetActiveWindow() == dialog;
        return true;
    };
    int16_t result = run(MainDialog, {[&] { backend->keyPress('K', 'k', platform::ModAlt); },
                                      [&] {
                                          outerEnabledDuringInner = IsWindowEnabled(outer);
                                          backend->keyPress(VK_RETURN, '\r');
                                      },
                                      [&] { backend->keyPress(VK_ESCAPE, 0x1B); }});
    EXPECT_FALSE(outerEnabledDuringInner);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_TRUE(innerFocusOwner);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(script.dialogs.size(), 2u);
    EXPECT_FALSE(IsWindow(script.dialogs[0]));
    EXPECT_FALSE(IsWindow(script.dialogs[1]));
}

TEST_F(DialogTest, EndDialogDuringInitReturnsWithoutWaiting) {
    // The result is set before the loop has waited even once. DialogBox must notice that and
    // return 42 without an idle turn, which the flag below would reveal.
    script.onInit = [](HWND dialog) -> BOOL {
        EndDialog(dialog, 42);
        return TRUE;
    };
    bool idled = false;
    int16_t result = run(MainDialog, {[&] { idled = true; }});
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(idled);
}

TEST_F(DialogTest, MissingOrBrokenTemplateGivesMinusOne) {
    // Cut to half its length, the template is found but ends in the middle of its data, while 999
    // has no template at all. Both must fail with -1 before any dialog is recorded.
    std::vector<uint8_t> broken = MainTemplate();
    broken.resize(broken.size() / 2);
    addDialog(300, broken);
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(999), 0, ScriptedDialogProc), -1);
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(300), 0, ScriptedDialogProc), -1);
    EXPECT_TRUE(script.dialogs.empty());
}

TEST_F(DialogTest, InitDialogGetsTheFirstTabStopAndTheParameter) {
    // A lambda without captures, as it has to convert to a plain dialog procedure. It therefore
    // reports through the dialog result: 1 if wParam is the edit, the first tab stop, and lParam
    // is the 1234 passed in, otherwise 0.
    auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            SetWindowText(dialog, "seen");
            EndDialog(dialog,
                      (int16_t)(wParam == (WPARAM)GetDlgItem(dialog, NameEdit) && lParam == 1234));
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParam(instance(), MAKEINTRESOURCE(MainDialog), 0, proc, 1234), 1);
}

TEST_F(DialogTest, CloseCommandBecomesCancelUnlessCancelIsDisabled) {
    int16_t result = run(MainDialog, {[&] { PostMessage(dialog(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(result, IDCANCEL);
    // Drops the first run's IDCANCEL, so that the count at the end covers the second run alone.
    script.commands.clear();
    script.onInit = [](HWND dialog) -> BOOL {
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        return TRUE;
    };
    result = run(MainDialog, {[&] { PostMessage(dialog(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(result, -2);
    EXPECT_EQ(commandsFor(IDCANCEL), 0);
}

// One message sent to the dialog: procAnswer is what the dialog procedure returns for it, expected
// is what SendMessage must give back.
struct ActivationCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    BOOL procAnswer;
    LRESULT expected;
};

class ActivationAnswers : public DialogTest,
                          public ::testing::WithParamInterface<ActivationCase> {};

// A dialog procedure's TRUE skips the default handling: for WM_NCACTIVATE
// that keeps the dialog active (the answer 0 refuses the deactivation).
TEST_P(ActivationAnswers, ProcedureSeesThemFirst) {
    const ActivationCase& c = GetParam();
    int seen = 0;
    script.onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message != c.message) return FALSE;
        ++seen;
        return c.procAnswer;
    };
    // No case expects -1, so a step that never ran cannot pass.
    LRESULT answer = -1;
    run(MainDialog, {[&] {
            // Showing the dialog may already have sent the same message; only what arrives from
            // here on counts.
            seen = 0;
            answer = SendMessage(dialog(), c.message, c.wParam, 0);
        }});
    EXPECT_GE(seen, 1);
    EXPECT_EQ(answer, c.expected);
}

// The procedure's TRUE is not itself the message's answer: it means "handled", and the sender gets
// 0. With FALSE the default handling answers, TRUE for WM_NCACTIVATE.
INSTANTIATE_TEST_SUITE_P(
    Dialog, ActivationAnswers,
    ::testing::Values(ActivationCase{"NcActivateKept", WM_NCACTIVATE, 0, TRUE, 0},
                      ActivationCase{"NcActivateDefault", WM_NCACTIVATE, 0, FALSE, TRUE},
                      ActivationCase{"SysCommandSwallowed", WM_SYSCOMMAND, SC_TASKLIST, TRUE, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DialogTest, SysCommandCloseSwallowedByTheProcedureKeepsTheDialog) {
    script.onMessage = [](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        return message == WM_SYSCOMMAND && wParam == SC_CLOSE;
    };
    // Close is tried by both routes, the message sent directly and Alt+F4 from the keyboard.
    // Neither may reach the default handling that would turn it into IDCANCEL.
    int16_t result = run(MainDialog, {[&] { SendMessage(dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                                      [&] { backend->keyPress(VK_F4, 0, platform::ModAlt); }});
    EXPECT_EQ(result, -2);
    EXPECT_EQ(commandsFor(IDCANCEL), 0);
}

// In the greyed case expected is the -2 that the test itself passes to EndDialog, as the request
// must leave the dialog open.
struct WindowManagerCloseCase {
    const char* name;
    bool closeGreyed;  // the system menu's Close disabled, as the password prompt has it
    int16_t expected;
};

class WindowManagerClose : public DialogTest,
                           public ::testing::WithParamInterface<WindowManagerCloseCase> {};

// The window manager asks the dialog's native window to close, and nothing
// else comes: the dialog ends as by Cancel without waiting for more input,
// unless its Close is disabled.
TEST_P(WindowManagerClose, IsTheCloseCommand) {
    const WindowManagerCloseCase& c = GetParam();
    HWND shown = 0;
    int idle = 0;
    script.onInit = [&](HWND dialog) -> BOOL {
        shown = dialog;
        if (c.closeGreyed)
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE,
                           MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
        // On a button no caret blinks: no timer wakes the loop.
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE because the focus was set here; TRUE would let the dialog manager move it to the
        // first tab stop.
        return FALSE;
    };
    // Set directly instead of through run(), so that idle turns are counted exactly. The first
    // turn sends the request; a second comes only if the dialog survived it.
    backend->onIdle = [&] {
        if (++idle == 1) {
            platform::BackendEvent close;
            close.kind = platform::EventKind::CloseRequest;
            close.window = platform::NativeWindowOf(shown);
            backend->push(close);
            return;
        }
        // Still open: the test ends it, and a key's release wakes the loop.
        EndDialog(shown, -2);
        backend->keyUp(VK_SHIFT);
    };
    EXPECT_EQ(DialogBox(instance(), MAKEINTRESOURCE(MainDialog), 0, ScriptedDialogProc),
              c.expected);
    EXPECT_EQ(commandsFor(IDCANCEL), c.closeGreyed ? 0 : 1);
    // One turn means the request alone ended the dialog; with Close greyed, the second turn is the
    // one that ends it.
    EXPECT_EQ(idle, c.closeGreyed ? 2 : 1) << "the loop waited for more input";
}

INSTANTIATE_TEST_SUITE_P(Dialog, WindowManagerClose,
                         ::testing::Values(WindowManagerCloseCase{"Enabled", false, IDCANCEL},
                                           WindowManagerCloseCase{"Greyed", true, -2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dialogtest

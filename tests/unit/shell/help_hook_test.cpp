// The F1 hook: which messages it takes, where the help message goes, and
// what it passes down the chain.
#include "platform/help/help_window.h"
#include "resources/exports.h"
#include "settings/change_password.h"
#include "tests/unit/settings/dialog_driver.h"

namespace {

using settingstest::DialogDriver;

// One call that reached the next hook in the chain, kept with its three arguments so that a test
// can check they went down unchanged.
struct ChainCall {
    int16_t code;
    WPARAM wParam;
    LPARAM lParam;
};
// NextHook is a plain function with no context argument, so it finds the running test's record
// through this global. SetUp points it at the fixture's own vector and TearDown clears it.
// NextHook does not check for null, so it may be reached only between the two.
std::vector<ChainCall>* ChainCalls = nullptr;

LRESULT NextHook(int16_t code, WPARAM wParam, LPARAM lParam) {
    ChainCalls->push_back({code, wParam, lParam});
    // The tests expect 1 from the hook for an F1 it takes and 0 for a call it leaves alone. A
    // third value proves that the answer came from further down the chain.
    return 77;
}

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Answers nothing but its start and Cancel, as the dialogs without help do.
BOOL QuietDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The help message gets no answer here, so F1 opens nothing and the dialog stays in front for
    // the next key of a test.
    if (message == WM_COMMAND && wParam == IDCANCEL) EndDialog(dialog, 0);
    return message == WM_INITDIALOG;
}

// Tests either call the hook function directly, with NextHook behind it, or install it and press
// keys in a real dialog. The first kind reads the posted help messages from the queue; the second
// sees them arrive in message().
class HelpHook : public DialogDriver {
protected:
    void SetUp() override {
        DialogDriver::SetUp();
        // Registering the same name again yields the same id, so this can be repeated for each
        // test.
        HelpMessageId = RegisterWindowMessage(SaverAppName);
        ASSERT_NE(HelpMessageId, 0);
        ChainCalls = &chain;
        PreviousMsgFilterHook = NextHook;
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainWindowProc;
        wc.hInstance = SaverInstance;
        wc.lpszClassName = "HookTestWindow";
        RegisterClass(&wc);
    }
    void TearDown() override {
        // Runs after the direct-call tests too, which never installed the hook.
        // PreviousMsgFilterHook is cleared before ChainCalls, so no call can find NextHook still
        // linked with its record gone.
        UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        PreviousMsgFilterHook = nullptr;
        ChainCalls = nullptr;
        platform::CloseHelpWindow();
        DialogDriver::TearDown();
    }

    HWND makeWindow(DWORD style, HWND parent) {
        return CreateWindowEx(0, "HookTestWindow", "", style | WS_VISIBLE, 0, 0, 50, 50, parent, 0,
                              SaverInstance, nullptr);
    }
    LRESULT hook(int16_t code, const MSG& msg) {
        // The 5 has no meaning of its own: it only has to turn up again in the recorded call. The
        // message goes by address, as a message filter expects it.
        return HELPMESSAGEFILTERHOOKFUNCTION(code, 5, (LPARAM)&msg);
    }
    // The windows that the help message was posted to, taken from the queue.
    std::vector<HWND> postedHelp() {
        std::vector<HWND> targets;
        MSG m;
        // With both ends of the filter set to the help message, other messages stay queued. Window
        // 0 accepts it for whichever window it was posted to.
        while (PeekMessage(&m, 0, HelpMessageId, HelpMessageId, PM_REMOVE))
            targets.push_back(m.hwnd);
        return targets;
    }

    void message(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) override {
        DialogDriver::message(window, msg, wParam, lParam);
        if (msg == HelpMessageId) helpTo.push_back(window);
        // Alt+F1 arrives as WM_SYSKEYDOWN, so both kinds of key-down are noted besides the
        // release.
        if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP) && wParam == VK_F1)
            f1Seen.push_back({window, msg});
    }

    std::vector<ChainCall> chain;
    std::vector<HWND> helpTo;
    std::vector<std::pair<HWND, UINT>> f1Seen;
};

TEST_F(HelpHook, F1KeyDownGoesToTheTopOfTheChildChain) {
    HWND top = makeWindow(WS_POPUP, 0);
    HWND child = makeWindow(WS_CHILD, top);
    HWND grandchild = makeWindow(WS_CHILD, child);
    // The climb to the top takes two steps from the grandchild, one from the child and none from
    // the popup itself, and must end at the same window.
    for (HWND from : {grandchild, child, top}) {
        EXPECT_EQ(hook(MSGF_DIALOGBOX, MSG{from, WM_KEYDOWN, VK_F1, 0x003B0001, 0, {}}), 1);
        EXPECT_EQ(postedHelp(), std::vector<HWND>{top}) << "from " << from;
    }
    // An F1 that was taken is not offered to the next hook as well.
    EXPECT_TRUE(chain.empty());
}

TEST_F(HelpHook, EverythingElseIsPassedOnOrLeftAlone) {
    HWND top = makeWindow(WS_POPUP, 0);
    struct Case {
        int16_t code;
        MSG msg;
        LRESULT result;
        bool chained;
    };
    const Case cases[] = {
        // The filter calls of menus, moving, sizing and scroll bars: 0, nothing passed on.
        {MSGF_MENU, MSG{top, WM_KEYDOWN, VK_F1, 0, 0, {}}, 0, false},
        {MSGF_MOVE, MSG{top, WM_KEYDOWN, VK_F1, 0, 0, {}}, 0, false},
        {MSGF_SCROLLBAR, MSG{top, WM_KEYDOWN, 'A', 0, 0, {}}, 0, false},
        // Codes below 0 go down the chain whatever the message.
        {-1, MSG{top, WM_KEYDOWN, VK_F1, 0, 0, {}}, 77, true},
        {-5, MSG{top, WM_CHAR, 'a', 0, 0, {}}, 77, true},
        // In a dialog: Alt+F1, the release of F1 and other keys go on.
        {MSGF_DIALOGBOX, MSG{top, WM_SYSKEYDOWN, VK_F1, 0x20000000, 0, {}}, 77, true},
        {MSGF_DIALOGBOX, MSG{top, WM_KEYUP, VK_F1, 0, 0, {}}, 77, true},
        {MSGF_DIALOGBOX, MSG{top, WM_KEYDOWN, VK_F2, 0, 0, {}}, 77, true},
        {MSGF_DIALOGBOX, MSG{top, WM_CHAR, VK_F1, 0, 0, {}}, 77, true},
        // An F1 that names no window has no dialog to help.
        {MSGF_DIALOGBOX, MSG{0, WM_KEYDOWN, VK_F1, 0, 0, {}}, 77, true},
    };
    for (const Case& c : cases) {
        chain.clear();
        // The address of this local is compared with the recorded lParam below, which shows that
        // the hook handed on the same MSG and not a copy.
        const MSG msg = c.msg;
        EXPECT_EQ(hook(c.code, msg), c.result) << "code " << c.code << " message " << msg.message;
        EXPECT_TRUE(postedHelp().empty()) << "code " << c.code << " message " << msg.message;
        ASSERT_EQ(chain.size(), c.chained ? 1u : 0u) << "code " << c.code;
        if (c.chained) {
            EXPECT_EQ(chain[0].code, c.code);
            EXPECT_EQ(chain[0].wParam, 5);
            EXPECT_EQ(chain[0].lParam, (LPARAM)&msg);
        }
    }
    // The end of the chain.
    PreviousMsgFilterHook = nullptr;
    // The same kind of message gave 77 in the table. Without a next hook the answer is 0.
    const MSG msg{top, WM_KEYUP, VK_F1, 0, 0, {}};
    EXPECT_EQ(hook(MSGF_DIALOGBOX, msg), 0);
}

TEST_F(HelpHook, F1InADialogReachesTheDialogNotTheControl) {
    // Here the dialog's own message loop calls the hook. NextHook drops out, because what
    // SetWindowsHook returns takes its place as the next in the chain.
    PreviousMsgFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    writeIni("");
    drive(
        {[&] {
             SetFocus(item(IDC_NEW_EDIT));
             backend->keyPress(VK_F1, 0, platform::ModShift);
         },
         [&] {
             SetFocus(item(IDCANCEL));
             backend->keyPress(VK_F1, 0, platform::ModCtrl);
         },
         [&] { backend->keyPress(VK_F1); }, [&] { backend->keyPress(VK_F1, 0, platform::ModAlt); },
         [&] { PostMessage(topDialog(), WM_COMMAND, IDCANCEL, 0); }},
        [] {
            return DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), 0,
                             QuietDialogProc);
        });
    ASSERT_EQ(dialogs.size(), 1u);
    // Four F1 presses give three help messages: Shift, Ctrl and no modifier count alike, while
    // Alt+F1 is passed on. They go to the dialog although the focus was on an edit field or the
    // Cancel button.
    EXPECT_EQ(helpTo, std::vector<HWND>(3, dialogs[0]));
    for (const auto& [window, msg] : f1Seen)
        EXPECT_NE(msg, WM_KEYDOWN) << "an F1 key-down reached window " << window;
    // Alt+F1 and the releases went on to the controls.
    EXPECT_TRUE(std::any_of(f1Seen.begin(), f1Seen.end(),
                            [](const auto& seen) { return seen.second == WM_SYSKEYDOWN; }));
    EXPECT_FALSE(overran);
}

TEST_F(HelpHook, F1InTheChangePasswordDialogOpensHelp) {
    PreviousMsgFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    writeIni("[ScreenSaver]\nPassword=" + settingstest::Scrambled("alt") + "\n");
    bool helpOpen = false;
    drive({[&] { backend->keyPress(VK_F1); },
           [&] {
               // Read while the dialog is still up: once it has closed, the help window is gone
               // too, as the last checks show.
               helpOpen = platform::CurrentHelpWindow() != 0;
               PostMessage(topDialog(), WM_COMMAND, IDCANCEL, 0);
           }},
          [] {
              return DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), 0,
                               DLGCHANGEPASSWORD);
          });
    EXPECT_TRUE(helpOpen);
    // This flag outlives the help window.
    EXPECT_TRUE(HelpStarted);
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);
    EXPECT_FALSE(overran);
}

}  // namespace

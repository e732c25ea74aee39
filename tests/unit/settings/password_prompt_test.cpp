// The password prompt that stands between input and the end of the show,
// and the wrong-password box behind it.
#include <random>

#include "dialog_driver.h"
#include "platform/kernel/failure_injection.h"
#include "resources/resource_ids.h"
#include "settings/password_prompt.h"

namespace settingstest {
namespace {

// Runs VerifyPassword on a 640 by 480 show window while scripted steps type, click and send
// messages to the dialogs it opens, then checks the result: 1 lets the show end, 0 keeps it going.
// The fixture's tests write control.ini first and hand their steps to verify, which passes them to
// the driver. InvalidBoxShowing and InvalidBoxAnswered are globals shared with the two dialog
// procedures and decide whether a loss of activation is refused. One table-driven test calls those
// procedures directly, without a window.
class PasswordPrompt : public DialogDriver {
protected:
    void SetUp() override {
        DialogDriver::SetUp();
        registerPlainWindows((HBRUSH)GetStockObject(BLACK_BRUSH));
        // A window elsewhere that the prompt must not give the activation to.
        bystander = plainWindow("Bystander", 0, 0, 100, 100);
        show = plainWindow("Show", 0, 0, 640, 480);
        // Activated last, so each test starts with the show in front, and a prompt that loses the
        // activation to the bystander can be told apart.
        SetActiveWindow(show);
        // These globals outlive the fixture. A test that stopped halfway could leave a 1 behind,
        // and the next prompt would then let its activation go.
        InvalidBoxShowing = 0;
        InvalidBoxAnswered = 0;
    }

    // The line lands under [ScreenSaver] at the end of the file and brings its own newline. An
    // empty string gives a protected show with no stored password at all.
    void protectWith(const std::string& passwordLine) {
        writeIni("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\n" + passwordLine);
    }
    // The steps run while VerifyPassword is still inside its dialogs. An empty list adds no input,
    // for sessions that should open no dialog or live on input left in the queue.
    WORD verify(std::vector<std::function<void()>> steps) {
        return drive(std::move(steps), [this] { return VerifyPassword(show); });
    }
    // The prompt opens before the wrong-password box, so it stays at the front of the list. A test
    // that needs it in several sessions must clear dialogs in between, or it gets the first,
    // already closed one.
    HWND prompt() const { return dialogs.empty() ? 0 : dialogs.front(); }

    HWND show = 0;
    HWND bystander = 0;
};

TEST_F(PasswordPrompt, WithoutProtectionInputEndsTheShowWithoutADialog) {
    // A value without leading digits, such as "nein", counts as 0, so the third file leaves
    // protection off just like the second.
    const char* const files[] = {
        "[ScreenSaver.Quorin]\nTonausgabe=1\n",
        "[ScreenSaver.Quorin]\nPWProtected=0\n[ScreenSaver]\nPassword=ABC\n",
        "[ScreenSaver.Quorin]\nPWProtected=nein\n",
        // The shared section's flag is not ours.
        "[ScreenSaver]\nPWProtected=1\nPassword=ABC\n",
    };
    for (const char* file : files) {
        std::filesystem::remove(iniPath());
        if (file) writeIni(file);
        // What the show read at its start does not count: the file is read afresh.
        SaverSettings.pwProtected = 1;
        EXPECT_EQ(verify({}), 1) << (file ? file : "no file");
        EXPECT_TRUE(dialogs.empty()) << (file ? file : "no file");
    }
}

TEST_F(PasswordPrompt, FlagSetAfterTheShowStartedStillAsks) {
    SaverSettings.pwProtected = 0;
    protectWith("Password=" + Scrambled("geheim") + "\n");
    // Escape refuses without a check of the password, so a result of 0 with exactly one dialog
    // shows that the prompt came up although the flag in memory was 0.
    EXPECT_EQ(verify({[&] { backend->keyPress(VK_ESCAPE, 0x1B); }}), 0);
    EXPECT_EQ(dialogs.size(), 1u);
}

enum class Ending { Enter, ClickCancel, Escape };

// One session with the prompt. An empty passwordLine means no Password entry. In the table
// wrongBox always goes with result 0, while result 0 without the box means that the user
// cancelled.
struct SessionCase {
    const char* name;
    std::string passwordLine;  // under [ScreenSaver]
    std::string typed;
    Ending ending;
    bool wrongBox;  // the wrong-password box comes up
    WORD result;
};

// Exactly 20 characters, the limit of both the field and the stored entry. Scrambling keeps the
// length, so adding XYZ makes a stored form of 23, and adding uvwxy makes a typed text of 25; both
// must be cut back to these 20 to match.
const std::string TwentyChars = "abcdefghijklmnopqrst";

// Letter case plays no part because scrambling makes capitals first: E4 becomes C4, so both
// spellings of the umlaut case give the same stored form. A missing or empty entry stands for the
// empty password, which only an empty field matches.
const SessionCase SessionCases[] = {
    {"right password", "Password=" + Scrambled("geheim") + "\n", "geheim", Ending::Enter, false, 1},
    {"other letter case", "Password=" + Scrambled("geheim") + "\n", "GeHEim", Ending::Enter, false,
     1},
    {"umlaut case", "Password=" + Scrambled("k\xE4se") + "\n", "K\xC4SE", Ending::Enter, false, 1},
    {"wrong password", "Password=" + Scrambled("geheim") + "\n", "falsch", Ending::Enter, true, 0},
    {"right one cancelled", "Password=" + Scrambled("geheim") + "\n", "geheim", Ending::ClickCancel,
     false, 0},
    {"escape", "Password=" + Scrambled("geheim") + "\n", "geheim", Ending::Escape, false, 0},
    {"empty when one is set", "Password=" + Scrambled("geheim") + "\n", "", Ending::Enter, true, 0},
    {"none stored, empty field", "", "", Ending::Enter, false, 1},
    {"empty entry, empty field", "Password=\n", "", Ending::Enter, false, 1},
    {"none stored, text typed", "", "x", Ending::Enter, true, 0},
    // Only the first 20 characters of the entry are read.
    {"stored form too long", "Password=" + Scrambled(TwentyChars) + "XYZ\n", TwentyChars,
     Ending::Enter, false, 1},
    // The field takes 20 characters; the rest of the typing is lost.
    {"typed too long", "Password=" + Scrambled(TwentyChars) + "\n", TwentyChars + "uvwxy",
     Ending::Enter, false, 1},
};

TEST_F(PasswordPrompt, EachWayOutOfThePrompt) {
    for (const SessionCase& c : SessionCases) {
        SCOPED_TRACE(c.name);
        // Both carry over from one case to the next. Without the reset, prompt() would give the
        // previous case's window and an old overran would fail a good case.
        dialogs.clear();
        overran = false;
        protectWith(c.passwordLine);
        HWND wrongBox = 0;
        int wrongBoxOwnerOk = 0;
        WORD result = verify({
            [&] { backend->typeText(c.typed); },
            [&] {
                switch (c.ending) {
                case Ending::Enter:
                    backend->keyPress(VK_RETURN, '\r');
                    break;
                case Ending::Escape:
                    backend->keyPress(VK_ESCAPE, 0x1B);
                    break;
                case Ending::ClickCancel:
                    clickOn(item(IDCANCEL));
                    break;
                }
            },
            [&] {
                // With a wrong password the box is now on top of the prompt, and Enter answers it.
                // If the prompt itself is still on top, wrongBox stays 0 and the check after the
                // session reports the missing box.
                if (topDialog() != prompt()) {
                    wrongBox = topDialog();
                    wrongBoxOwnerOk = GetWindow(wrongBox, GW_OWNER) == prompt();
                    EXPECT_EQ(InvalidBoxShowing, 1);
                    backend->keyPress(VK_RETURN, '\r');
                }
            },
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(wrongBox != 0, c.wrongBox);
        if (wrongBox) {
            EXPECT_TRUE(wrongBoxOwnerOk);
        }
        EXPECT_FALSE(overran) << "a dialog stayed open";
        EXPECT_FALSE(isOpen(prompt()));
        EXPECT_EQ(InvalidBoxShowing, 0);
        // A modal dialog disables its owner while it is up. A show left disabled would take no
        // more mouse or keyboard input.
        EXPECT_TRUE(IsWindowEnabled(show));
    }
}

TEST_F(PasswordPrompt, PromptSitsCentredWithItsFocusIconAndLimit) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    verify({[&] {
                HWND dialog = prompt();
                // Inside a lambda a failed ASSERT leaves only this step, not the test, so the
                // later steps and checks still run.
                ASSERT_TRUE(dialog);
                EXPECT_EQ(caption(dialog), "Quorin GmbH");
                EXPECT_EQ(GetWindow(dialog, GW_OWNER), show);
                RECT r;
                GetWindowRect(dialog, &r);
                const int width = r.right - r.left, height = r.bottom - r.top;
                EXPECT_GT(width, 0);
                // The show's middle is at 320, 240. A prompt 301 wide would have its left edge at
                // 320 - 150 = 170, since the halving drops the remainder.
                EXPECT_EQ(r.left, 320 - width / 2);
                EXPECT_EQ(r.top, 240 - height / 2);
                EXPECT_TRUE(IsWindowVisible(dialog));
                EXPECT_EQ(GetActiveWindow(), dialog);
                EXPECT_EQ(focusId(), IDC_PASSWORD_EDIT);
                EXPECT_EQ((HICON)SendDlgItemMessage(dialog, IDC_PROMPT_ICON, STM_GETICON, 0, 0),
                          LoadIcon(0, IDI_EXCLAMATION));
                // Asking for the entry's state gives back what it was: greyed.
                EXPECT_EQ(EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE,
                                         MF_BYCOMMAND | MF_DISABLED | MF_GRAYED),
                          MF_DISABLED | MF_GRAYED);
                // The length is read one step later, because the field has the text only after the
                // dialog's message loop has handled the keys.
                backend->typeText(TwentyChars + "uvwxy");
            },
            [&] {
                EXPECT_EQ(GetWindowTextLength(item(IDC_PASSWORD_EDIT)), 20);
                backend->keyPress(VK_ESCAPE, 0x1B);
            }});
}

// On a screen of two monitors the prompt sits in the middle of the one
// that holds the pointer, not across the seam.
class PromptOnMonitors : public PasswordPrompt,
                         public ::testing::WithParamInterface<testsupport::PointerPlace> {
protected:
    // The constructor runs before SetUp, so both monitors are in place before the show and the
    // bystander are created.
    PromptOnMonitors() { onTwoMonitors(GetParam().pointer); }
};

TEST_P(PromptOnMonitors, SitsOnThePointersMonitor) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    RECT r{};
    verify({[&] {
        // The rectangle has to be taken while the prompt is up, as the Escape that follows closes
        // it.
        GetWindowRect(prompt(), &r);
        backend->keyPress(VK_ESCAPE, 0x1B);
    }});
    EXPECT_TRUE(testsupport::CentredOn(r, GetParam().monitor));
}

INSTANTIATE_TEST_SUITE_P(Settings, PromptOnMonitors,
                         ::testing::ValuesIn(testsupport::PointerPlaces), testsupport::PlaceName);

TEST_F(PasswordPrompt, WrongPasswordBoxLooksLikeThePrompt) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    HWND box = 0;
    verify({[&] {
                backend->typeText("nein");
                backend->keyPress(VK_RETURN, '\r');
            },
            [&] {
                box = topDialog();
                ASSERT_NE(box, prompt());
                EXPECT_EQ(caption(box), "Quorin GmbH");
                EXPECT_EQ((HICON)SendDlgItemMessage(box, IDC_PROMPT_ICON, STM_GETICON, 0, 0),
                          LoadIcon(0, IDI_HAND));
                EXPECT_TRUE(IsWindowVisible(box));
                EXPECT_EQ(GetActiveWindow(), box);
                // The box refuses to be drawn inactive while this flag is 0. It must be 1 once the
                // box is answered, so that the activation can leave it.
                EXPECT_EQ(InvalidBoxAnswered, 0);
                clickOn(item(IDOK));
            }});
    EXPECT_TRUE(box);
    EXPECT_EQ(InvalidBoxAnswered, 1);
    EXPECT_FALSE(overran);
}

TEST_F(PasswordPrompt, CloseTaskListAndWindowSwitchingAreIgnored) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    // Starts false, so a prompt that closes early and never reaches the last step fails the test.
    // The check comes one step after the attempts, when a close that waits for the message loop
    // would have taken effect.
    bool stillUp = false;
    WORD result = verify({
        [&] { backend->keyPress(VK_F4, 0, platform::ModAlt); },
        [&] {
            for (WPARAM command : {SC_CLOSE, SC_TASKLIST, SC_NEXTWINDOW, SC_PREVWINDOW, SC_HOTKEY})
                SendMessage(prompt(), WM_SYSCOMMAND, command, 0);
            SetActiveWindow(bystander);
        },
        [&] {
            stillUp = isOpen(prompt()) && GetActiveWindow() == prompt();
            backend->keyPress(VK_ESCAPE, 0x1B);
        },
    });
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(overran);
}

TEST_F(PasswordPrompt, WrongPasswordBoxHoldsTheActivationButCanBeClosed) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    HWND box = 0;
    bool boxHeldOn = false;
    WORD result = verify({
        [&] {
            backend->typeText("nein");
            backend->keyPress(VK_RETURN, '\r');
        },
        [&] {
            box = topDialog();
            SetActiveWindow(bystander);
            for (WPARAM command : {SC_TASKLIST, SC_NEXTWINDOW, SC_PREVWINDOW, SC_HOTKEY})
                SendMessage(box, WM_SYSCOMMAND, command, 0);
            // Recorded before SC_CLOSE is sent, since that command closes the box and the answer
            // would then be false.
            boxHeldOn = isOpen(box) && GetActiveWindow() == box;
            // Its close command is not refused.
            SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
    });
    EXPECT_TRUE(boxHeldOn);
    EXPECT_FALSE(isOpen(box));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(overran);
}

// One row serves both procedures. TRUE means the procedure has dealt with the message, which here
// refuses it; FALSE leaves it to the default handling.
struct ProcCase {
    UINT message;
    WPARAM wParam;
    WORD otherFlag;  // InvalidBoxShowing for the prompt, InvalidBoxAnswered for the box
    BOOL prompt;     // what DLGGETPASSWORD gives
    BOOL box;        // what DLGINVALIDPASSWORD gives
};

// System commands are compared as whole values: SC_CLOSE is F060 and is refused by the prompt,
// while SC_CLOSE + 1, F061, passes. With the box showing, the prompt lets the two window-switching
// commands through but still refuses close, task list and hotkey.
const ProcCase ProcCases[] = {
    // Losing the activation is refused unless it goes to the wrong-password box.
    {WM_ACTIVATE, WA_INACTIVE, 0, TRUE, FALSE},
    {WM_ACTIVATE, WA_INACTIVE, 1, FALSE, FALSE},
    {WM_ACTIVATE, WA_ACTIVE, 0, FALSE, FALSE},
    {WM_ACTIVATEAPP, 0, 0, TRUE, FALSE},
    {WM_ACTIVATEAPP, 0, 1, FALSE, FALSE},
    {WM_ACTIVATEAPP, 1, 0, FALSE, FALSE},
    {WM_NCACTIVATE, 0, 0, TRUE, TRUE},
    {WM_NCACTIVATE, 0, 1, FALSE, FALSE},
    {WM_NCACTIVATE, 1, 0, FALSE, FALSE},
    {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, TRUE, TRUE},
    {WM_SYSCOMMAND, SC_NEXTWINDOW, 1, FALSE, TRUE},
    {WM_SYSCOMMAND, SC_PREVWINDOW, 0, TRUE, TRUE},
    {WM_SYSCOMMAND, SC_PREVWINDOW, 1, FALSE, TRUE},
    {WM_SYSCOMMAND, SC_CLOSE, 0, TRUE, FALSE},
    {WM_SYSCOMMAND, SC_CLOSE, 1, TRUE, FALSE},
    {WM_SYSCOMMAND, SC_TASKLIST, 1, TRUE, TRUE},
    {WM_SYSCOMMAND, SC_HOTKEY, 1, TRUE, TRUE},
    {WM_SYSCOMMAND, SC_MOVE, 0, FALSE, FALSE},
    {WM_SYSCOMMAND, SC_CLOSE + 1, 0, FALSE, FALSE},
    {WM_SYSCOMMAND, SC_SCREENSAVE, 0, FALSE, FALSE},
    {WM_PAINT, 0, 0, FALSE, FALSE},
};

TEST(PasswordPromptProcedures, ActivationAndSystemCommandAnswers) {
    for (const ProcCase& c : ProcCases) {
        // The flag of the procedure not under test is held at 0, so each answer depends on the
        // row's own flag alone.
        InvalidBoxShowing = c.otherFlag;
        InvalidBoxAnswered = 0;
        EXPECT_EQ(DLGGETPASSWORD(0, c.message, c.wParam, 0), c.prompt)
            << "prompt, message 0x" << std::hex << c.message << " wParam 0x" << c.wParam
            << " showing " << c.otherFlag;
        InvalidBoxShowing = 0;
        InvalidBoxAnswered = c.otherFlag;
        EXPECT_EQ(DLGINVALIDPASSWORD(0, c.message, c.wParam, 0), c.box)
            << "box, message 0x" << std::hex << c.message << " wParam 0x" << c.wParam
            << " answered " << c.otherFlag;
    }
    // No fixture cleans up here, so the globals are put back by hand for tests that run later in
    // the same process.
    InvalidBoxShowing = 0;
    InvalidBoxAnswered = 0;
}

TEST_F(PasswordPrompt, WhatCannotBeMadeCountsAsRefusal) {
    protectWith("Password=" + Scrambled("geheim") + "\n");
    platform::FailNextProcInstances(1);
    EXPECT_EQ(verify({}), 0);
    EXPECT_TRUE(dialogs.empty());

    platform::FailNextResourceLoads(1);
    EXPECT_EQ(verify({}), 0);
    EXPECT_TRUE(dialogs.empty());

    // Without its wrong-password box the prompt still ends with a refusal.
    WORD result = verify({[&] {
        backend->typeText("nein");
        // Armed only now, when the prompt is already up, so the failure hits the wrong-password
        // box and not the prompt. Set before verify, it would stop the prompt itself, as in the
        // first case above.
        platform::FailNextProcInstances(1);
        backend->keyPress(VK_RETURN, '\r');
    }});
    platform::ClearFailureInjection();
    EXPECT_EQ(result, 0);
    // The two failed sessions above opened nothing, so this one dialog is the prompt and the box
    // never appeared.
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(overran);
    EXPECT_EQ(InvalidBoxShowing, 0);
}

TEST_F(PasswordPrompt, BurstOfRandomInputNeverLetsThroughNorCrashes) {
    // The password holds digits and signs, while the bursts type only letters as text, so random
    // typing never spells it. The fixed seed lets a failure be repeated.
    protectWith("Password=" + Scrambled("Q7#x!pZ2") + "\n");
    std::mt19937 random(31);
    auto pushBurst = [&] {
        for (int i = 0; i < 200; ++i) {
            // Of the twelve kinds, 0 to 4 type a letter, 5 is Enter, 6 Tab, 7 a special key, 8 and
            // 9 a click, 10 and 11 a mouse move. A burst of 200 thus has about 83 letters.
            int kind = (int)(random() % 12);
            if (kind < 5) {
                char letter = (char)('A' + random() % 26);
                backend->keyPress((uint16_t)letter, (uint8_t)(letter + 32));
            } else if (kind == 5) {
                backend->keyPress(VK_RETURN, '\r');
            } else if (kind == 6) {
                backend->keyPress(VK_TAB, '\t', random() % 2 ? platform::ModShift : 0);
            } else if (kind == 7) {
                static const uint16_t keys[] = {VK_ESCAPE, VK_SPACE,  VK_BACK, VK_F1,  VK_F4,
                                                VK_LEFT,   VK_DELETE, VK_HOME, VK_MENU};
                // The divisor 9 is the number of entries in keys and must change with the table.
                backend->keyPress(keys[random() % 9], 0,
                                  (uint16_t)(random() % 8));  // any of Shift, Ctrl, Alt
            } else if (kind < 10) {
                backend->click(random() % 2 ? platform::ButtonLeft : platform::ButtonRight,
                               (int)(random() % 640), (int)(random() % 480));
            } else {
                backend->moveMouse((int)(random() % 640), (int)(random() % 480));
            }
        }
    };
    // Ten bursts of 200; what one prompt leaves unread goes to the next.
    for (int burst = 0; burst < 10; ++burst) ASSERT_EQ(verify({pushBurst}), 0) << "burst " << burst;
    // Use up what is left, then the prompt still works as before.
    for (int rest = 0; rest < 500 && !overran; ++rest) ASSERT_EQ(verify({}), 0);
    // A session overruns when nothing is left to close its prompt, so this shows that the queue
    // has run dry. Leftover keys would otherwise mix with the password typed below.
    ASSERT_TRUE(overran);
    overran = false;
    EXPECT_EQ(verify({[&] {
                  // The stored password with the case of every letter swapped, so a match also
                  // shows that folding still works.
                  backend->typeText("q7#X!Pz2");
                  backend->keyPress(VK_RETURN, '\r');
              }}),
              1);
    EXPECT_FALSE(overran);
    EXPECT_EQ(InvalidBoxShowing, 0);
    EXPECT_TRUE(IsWindowEnabled(show));
}

}  // namespace
}  // namespace settingstest

// The dialog keyboard: tab order, Enter and Esc, mnemonics, Space.
#include <cctype>

#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using platform::ModAlt;
using platform::ModShift;

// The disabled and hidden lists hold control ids. The expected ids start with the focus after the
// first Tab, not with the one the dialog opens with.
struct TabCase {
    const char* name;
    std::vector<int> disabled;
    std::vector<int> hidden;
    bool backwards;
    std::vector<int> focusAfterEachKey;
};

class TabOrder : public DialogTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, MovesThroughUsableTabStopsAndWraps) {
    const TabCase& c = GetParam();
    // Done while the dialog is being initialised, so the controls are already out of use when the
    // first Tab arrives.
    script.onInit = [&c](HWND dialog) -> BOOL {
        for (int id : c.disabled) EnableWindow(GetDlgItem(dialog, (int16_t)id), FALSE);
        for (int id : c.hidden) ShowWindow(GetDlgItem(dialog, (int16_t)id), SW_HIDE);
        return TRUE;
    };
    std::vector<int> seen;
    std::vector<std::function<void()>> steps;
    size_t keys = c.focusAfterEachKey.size();
    // One step more than there are keys: step i notes the focus that key i - 1 led to and then
    // presses the next Tab, and the last step just notes. Five keys give six entries.
    for (size_t i = 0; i <= keys; ++i) {
        // The index is captured by value because the loop is over before the first step runs. The
        // rest is captured by reference and lives until run() returns.
        steps.push_back([&, i] {
            seen.push_back(focusId());
            if (i < keys) backend->keyPress(VK_TAB, '\t', c.backwards ? ModShift : 0);
        });
    }
    run(MainDialog, steps);
    // The first entry is noted before a key is pressed: the edit, as the first tab stop.
    std::vector<int> expected{NameEdit};
    expected.insert(expected.end(), c.focusAfterEachKey.begin(), c.focusAfterEachKey.end());
    EXPECT_EQ(seen, expected);
}

// The label appears in no list, as it is no tab stop. Forward needs five Tabs to come round to the
// edit again. In SkipsHidden, Shift+Tab from the edit wraps to the end, passes the hidden last
// button and lands on Cancel.
INSTANTIATE_TEST_SUITE_P(
    Dialog, TabOrder,
    ::testing::Values(
        TabCase{"Forward", {}, {}, false, {ProtectBox, IDOK, IDCANCEL, SetButton, NameEdit}},
        TabCase{"Backward", {}, {}, true, {SetButton, IDCANCEL, IDOK, ProtectBox, NameEdit}},
        TabCase{"SkipsDisabled", {ProtectBox, IDCANCEL}, {}, false, {IDOK, SetButton, NameEdit}},
        TabCase{"SkipsHidden", {}, {SetButton}, true, {IDCANCEL, IDOK}}),
    [](const auto& param) { return std::string(param.param.name); });

// The first run has no onInit, so the procedure answers TRUE and the dialog chooses the focus. The
// second sets it on Cancel and answers FALSE, and that choice must stand. The starting value -1 is
// no control's id, so a step that did not run would show.
TEST_F(DialogTest, InitialFocusIsTheFirstTabStopOnlyWhenInitSaysTrue) {
    int focusWithTrue = -1, focusWithFalse = -1;
    run(MainDialog, {[&] { focusWithTrue = focusId(); }});
    script.onInit = [](HWND dialog) -> BOOL {
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        return FALSE;
    };
    run(MainDialog, {[&] { focusWithFalse = focusId(); }});
    EXPECT_EQ(focusWithTrue, NameEdit);
    EXPECT_EQ(focusWithFalse, IDCANCEL);
}

struct EnterCase {
    const char* name;
    int setDefaultId;     // 0: keep the template's default
    int disable;          // 0: none
    int focus;            // control focused before Enter
    int expectedCommand;  // 0: no command at all
};

class EnterKey : public DialogTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKey, CommandsTheDefaultOrTheFocusedPushButton) {
    const EnterCase& c = GetParam();
    // DM_SETDEFID comes before the disabling, so the last case has a default button that is set
    // but cannot be used.
    script.onInit = [&c](HWND dialog) -> BOOL {
        if (c.setDefaultId) SendMessage(dialog, DM_SETDEFID, (WPARAM)c.setDefaultId, 0);
        if (c.disable) EnableWindow(GetDlgItem(dialog, (int16_t)c.disable), FALSE);
        return TRUE;
    };
    // Marks the extra button's command as handled. OK and Cancel are left to the procedure, which
    // ends the dialog.
    script.onCommand = [](HWND, int id, int) { return id == SetButton; };
    // With 1 as the last argument, WM_NEXTDLGCTL takes the window to focus in wParam instead of a
    // direction.
    run(MainDialog, {[&] { SendMessage(dialog(), WM_NEXTDLGCTL, item(c.focus), 1); },
                     [&] { backend->keyPress(VK_RETURN, '\r'); }});
    std::vector<int> ids;
    // Other notifications are recorded too, so clicks are picked out by their code.
    for (const Command& command : script.commands)
        if (command.code == BN_CLICKED) ids.push_back(command.id);
    // Comparing the whole list also catches a command sent twice or one from a second button.
    if (c.expectedCommand)
        EXPECT_EQ(ids, std::vector<int>{c.expectedCommand});
    else
        EXPECT_TRUE(ids.empty());
}

// A focused push button wins over the default: with OK as default, Enter on the extra button
// commands the extra button. A focused check box does not, so there Enter goes to the default,
// Cancel. With Cancel both default and disabled, no click comes and run() ends the dialog itself.
INSTANTIATE_TEST_SUITE_P(
    Dialog, EnterKey,
    ::testing::Values(EnterCase{"TemplateDefault", 0, 0, NameEdit, IDOK},
                      EnterCase{"AfterSetDefId", IDCANCEL, 0, NameEdit, IDCANCEL},
                      EnterCase{"FocusedPushButton", 0, 0, SetButton, SetButton},
                      EnterCase{"CheckBoxFocusUsesDefault", IDCANCEL, 0, ProtectBox, IDCANCEL},
                      EnterCase{"DisabledDefaultDoesNothing", IDCANCEL, IDCANCEL, NameEdit, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The key is handled before the next tick, so the result is the one the procedure gives for
// Cancel, not the -2 for a dialog left open.
TEST_F(DialogTest, EscapeIsCancel) {
    int16_t result = run(MainDialog, {[&] { backend->keyPress(VK_ESCAPE, 0x1B); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(commandsFor(IDCANCEL), 1);
    EXPECT_EQ(commandsFor(IDOK), 0);
}

struct MnemonicCase {
    const char* name;
    int focus;  // before the key
    bool alt;
    char key;
    int expectedFocus;
    bool expectChecked;
    std::string expectedEditText;
};

class Mnemonics : public DialogTest, public ::testing::WithParamInterface<MnemonicCase> {};

// Focus, check mark and edit text are read in every case, so a key that reaches its control but
// also types a character is caught.
TEST_P(Mnemonics, ReachTheirControlUnlessTheFocusWantsCharacters) {
    const MnemonicCase& c = GetParam();
    int focusAfter = 0;
    UINT checked = 0;
    std::string typed;
    run(MainDialog, {[&] { SendMessage(dialog(), WM_NEXTDLGCTL, item(c.focus), 1); },
                     [&] {
                         // The key code is that of the capital while the character keeps its case:
                         // 'w' goes in as key 'W' with character 'w'.
                         uint16_t vk = (uint16_t)toupper((unsigned char)c.key);
                         backend->keyPress(vk, (uint8_t)c.key, c.alt ? ModAlt : 0);
                     },
                     [&] {
                         focusAfter = focusId();
                         checked = IsDlgButtonChecked(dialog(), ProtectBox);
                         typed = text(NameEdit);
                     }});
    EXPECT_EQ(focusAfter, c.expectedFocus);
    EXPECT_EQ(checked, c.expectChecked ? 1u : 0u);
    EXPECT_EQ(typed, c.expectedEditText);
}

// The same 'w' does two things: in the edit it is typed, but with OK focused it moves to the check
// box and toggles it. Alt makes it a mnemonic even from the edit. 'n' belongs to the label, which
// cannot take the focus, so it goes to the edit that follows.
INSTANTIATE_TEST_SUITE_P(
    Dialog, Mnemonics,
    ::testing::Values(
        MnemonicCase{"AltOnCheckBoxFromEdit", NameEdit, true, 'w', ProtectBox, true, ""},
        MnemonicCase{"PlainKeyInEditIsTyped", NameEdit, false, 'w', NameEdit, false, "w"},
        MnemonicCase{"PlainKeyOnButtonActs", IDOK, false, 'w', ProtectBox, true, ""},
        MnemonicCase{"CaseDoesNotMatter", IDOK, false, 'W', ProtectBox, true, ""},
        MnemonicCase{"LabelFocusesTheFollowingControl", IDOK, true, 'n', NameEdit, false, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The focus is in the edit, so Alt is needed; a plain 'k' would be typed.
TEST_F(DialogTest, PushButtonMnemonicCommandsIt) {
    script.onCommand = [](HWND, int id, int) { return id == SetButton; };
    run(MainDialog, {[&] { backend->keyPress('K', 'k', ModAlt); }});
    EXPECT_EQ(commandsFor(SetButton), 1);
}

// The first Space is split into press and release to show that the press alone changes nothing.
// The later full press brings the second notification. The starting value 9 is neither state, so a
// step that did not run would fail the checks.
TEST_F(DialogTest, SpaceTogglesCheckBoxOnReleaseAndNotifies) {
    UINT afterDown = 9, afterUp = 9;
    run(MainDialog, {[&] { SendMessage(dialog(), WM_NEXTDLGCTL, item(ProtectBox), 1); },
                     [&] { backend->keyDown(VK_SPACE, ' '); },
                     [&] {
                         afterDown = IsDlgButtonChecked(dialog(), ProtectBox);
                         backend->keyUp(VK_SPACE);
                     },
                     [&] { afterUp = IsDlgButtonChecked(dialog(), ProtectBox); },
                     [&] { backend->keyPress(VK_SPACE, ' '); }});
    EXPECT_EQ(afterDown, 0u);
    EXPECT_EQ(afterUp, 1u);
    EXPECT_EQ(commandsFor(ProtectBox), 2);
    for (const Command& c : script.commands)
        if (c.id == ProtectBox) {
            EXPECT_EQ(c.code, BN_CLICKED);
        }
}

// The state is read inside the notification itself, not afterwards. The first click must show 1
// and the second 0; a notice sent before the toggle would give 0 and 1.
TEST_F(DialogTest, CheckBoxHasToggledWhenItsNotificationArrives) {
    std::vector<UINT> statesSeen;
    script.onCommand = [&](HWND dialog, int id, int) {
        if (id == ProtectBox) statesSeen.push_back(IsDlgButtonChecked(dialog, ProtectBox));
        return false;
    };
    run(MainDialog, {[&] { clickOn(item(ProtectBox)); }, [&] { clickOn(item(ProtectBox)); }});
    EXPECT_EQ(statesSeen, (std::vector<UINT>{1, 0}));
}

// The first step is a full click and gives the one command expected. The second presses 3 pixels
// inside the corner but lets go 40 pixels outside, which must not add another.
TEST_F(DialogTest, ClickOnPushButtonCommandsItAndReleaseOutsideDoesNot) {
    script.onCommand = [](HWND, int id, int) { return id == SetButton; };
    run(MainDialog, {[&] { clickOn(item(SetButton)); },
                     [&] {
                         RECT r = screenRect(item(SetButton));
                         backend->buttonDown(platform::ButtonLeft, r.left + 3, r.top + 3);
                         backend->moveMouse(r.right + 40, r.bottom + 40);
                         backend->buttonUp(platform::ButtonLeft, r.right + 40, r.bottom + 40);
                     }});
    EXPECT_EQ(commandsFor(SetButton), 1);
}

// The group is OK, Cancel and the extra button. Right from the last wraps to OK, and Left from OK
// wraps back to the last, so the check box just before OK is not reached.
TEST_F(DialogTest, ArrowsMoveWithinAGroupOnly) {
    std::vector<int> seen;
    run(MainDialog, {[&] { SendMessage(dialog(), WM_NEXTDLGCTL, item(IDOK), 1); },
                     [&] { backend->keyPress(VK_RIGHT); },
                     [&] {
                         seen.push_back(focusId());
                         backend->keyPress(VK_RIGHT);
                     },
                     [&] {
                         seen.push_back(focusId());
                         backend->keyPress(VK_RIGHT);
                     },
                     [&] {
                         seen.push_back(focusId());
                         backend->keyPress(VK_LEFT);
                     },
                     [&] { seen.push_back(focusId()); }});
    EXPECT_EQ(seen, (std::vector<int>{IDCANCEL, SetButton, IDOK, SetButton}));
}

// With 0 as the last argument, wParam is a direction: 0 for the next tab stop, 1 for the previous.
// The messages are sent, so the focus has moved when each call returns and one step is enough.
TEST_F(DialogTest, NextDlgCtlMovesByHandleOrByTabOrder) {
    int byHandle = 0, next = 0, previous = 0;
    run(MainDialog, {[&] {
            SendMessage(dialog(), WM_NEXTDLGCTL, item(IDCANCEL), 1);
            byHandle = focusId();
            SendMessage(dialog(), WM_NEXTDLGCTL, 0, 0);
            next = focusId();
            SendMessage(dialog(), WM_NEXTDLGCTL, 1, 0);
            // The second step back is needed to pass Cancel: from the extra button the way is
            // Cancel, then OK.
            SendMessage(dialog(), WM_NEXTDLGCTL, 1, 0);
            previous = focusId();
        }});
    EXPECT_EQ(byHandle, IDCANCEL);
    EXPECT_EQ(next, SetButton);
    EXPECT_EQ(previous, IDOK);
}

}  // namespace
}  // namespace dialogtest

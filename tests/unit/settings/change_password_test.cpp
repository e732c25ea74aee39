// The change-password dialog: its two opening states, the checks of OK, the
// entry it writes, and help.
#include "dialog_driver.h"
#include "platform/text/cp1252.h"
#include "platform/help/help_window.h"
#include "resources/resource_ids.h"
#include "settings/change_password.h"

namespace settingstest {
namespace {

// Runs the change-password dialog and acts on it like a user, then checks its end code, the
// message boxes and the ini file. A test first writes the ini file, then hands run a list of steps
// that work on the open dialog; the last ones have to end it. The dialog works through globals
// such as StoredPassword, HelpStarted, HelpMessageId and SaverStrings, and the driver collects
// boxes and overran. Tests that loop over cases must therefore reset these between rounds.
class ChangePassword : public DialogDriver {
protected:
    void SetUp() override {
        DialogDriver::SetUp();
        // This global outlives the dialog, so help started in one test would otherwise count in
        // the next.
        HelpStarted = FALSE;
    }
    void TearDown() override {
        // Comes before the base class's part so that the help window is gone while the driver is
        // still set up.
        platform::CloseHelpWindow();
        DialogDriver::TearDown();
    }

    // Takes the password as typed; the entry holds its scrambled form.
    void storePassword(const std::string& typed) {
        writeIni("[ScreenSaver]\nPassword=" + Scrambled(typed) + "\n");
    }
    // Returns the dialog's end code: 1 when OK was accepted, 0 when it was cancelled. DialogBox
    // returns only after the dialog has ended, so steps may capture the test's locals by
    // reference.
    int16_t run(std::vector<std::function<void()>> steps) {
        return drive(std::move(steps), [] {
            return DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), 0,
                             DLGCHANGEPASSWORD);
        });
    }
    bool enabled(int id) const { return IsWindowEnabled(item(id)); }
    // Enabled state of the old-password pair and of the two new-password pairs.
    void expectFields(bool oldPair, bool newPairs) {
        EXPECT_EQ(enabled(IDC_OLD_EDIT), oldPair);
        EXPECT_EQ(enabled(IDC_OLD_LABEL), oldPair);
        for (int id : {IDC_NEW_EDIT, IDC_NEW_LABEL, IDC_REPEAT_EDIT, IDC_REPEAT_LABEL})
            EXPECT_EQ(enabled(id), newPairs) << "control " << id;
    }
    void pressEscape() { backend->keyPress(VK_ESCAPE, 0x1B); }
};

TEST_F(ChangePassword, WithAPasswordStoredTheOldOneComesFirst) {
    storePassword("alt");
    const std::string before = readIni();
    int16_t result = run({
        [&] {
            expectFields(true, false);
            EXPECT_TRUE(enabled(IDOK));
            EXPECT_EQ(defaultId(), IDOK);
            EXPECT_EQ(focusId(), IDC_OLD_EDIT);
            // The dialog has read the entry by now and keeps it scrambled, not as typed.
            EXPECT_EQ(std::string(StoredPassword), Scrambled("alt"));
            // The old field only has to hold something: "a" is not the stored "alt", yet it opens
            // the new pairs. Whether it is right is checked at OK.
            backend->typeText("a");
        },
        [&] {
            expectFields(true, true);
            backend->keyPress(VK_BACK, 8);
        },
        [&] {
            // Deleting the single character closes the new pairs again.
            expectFields(true, false);
            pressEscape();
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(overran);
    EXPECT_EQ(readIni(), before);
}

TEST_F(ChangePassword, WithNoPasswordOkWaitsForTheNewOne) {
    // A missing entry and an empty one both mean that no password is set.
    for (const char* file : {"", "[ScreenSaver]\nPassword=\n"}) {
        SCOPED_TRACE(file);
        writeIni(file);
        overran = false;
        int16_t result = run({
            [&] {
                expectFields(false, true);
                EXPECT_FALSE(enabled(IDOK));
                // While OK is disabled, Cancel is the default button, so Enter still has a target.
                EXPECT_EQ(defaultId(), IDCANCEL);
                EXPECT_EQ(focusId(), IDC_NEW_EDIT);
                backend->typeText("n");
            },
            [&] {
                EXPECT_TRUE(enabled(IDOK));
                EXPECT_EQ(defaultId(), IDOK);
                backend->keyPress(VK_BACK, 8);
            },
            [&] {
                EXPECT_FALSE(enabled(IDOK));
                EXPECT_EQ(defaultId(), IDCANCEL);
                // Enter acts on Cancel while the new password is empty.
                backend->keyPress(VK_RETURN, '\r');
            },
        });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(overran);
        // Leaving without a password must not add or rewrite an entry.
        EXPECT_EQ(readIni(), file);
    }
}

// The message box that OK is expected to bring; None means that the input is accepted.
enum class Box { None, OldWrong, Mismatch };

// One run of the dialog: what is stored, what is typed and what OK makes of it. oldTyped goes
// unused when nothing is stored, because the old field is disabled then.
struct OkCase {
    const char* name;
    const char* stored;  // typed form of the stored password, null for none
    std::string oldTyped, newTyped, repeatTyped;
    Box box;
    // After OK: the dialog's end code, or -2 when it stayed open (and was left with Esc).
    int16_t result;
    std::string written;  // the entry afterwards, as typed before scrambling; "<none>" for none
};

// Passwords compare without regard to case, but the entry keeps the spelling of the first new
// field: "neu" repeated as "NEU" stores "neu". In the last case 26 letters are cut to the 20 that
// the repetition has, so the two match.
const OkCase OkCases[] = {
    {"first password", nullptr, "", "neu", "neu", Box::None, 1, "neu"},
    {"repetition in other case", nullptr, "", "neu", "NEU", Box::None, 1, "neu"},
    {"repetition left empty", nullptr, "", "neu", "", Box::Mismatch, -2, "<none>"},
    {"replaced", "alt", "alt", "neu", "neu", Box::None, 1, "neu"},
    {"old one in other case", "alt", "ALT", "neu", "neu", Box::None, 1, "neu"},
    {"wrong old password", "alt", "falsch", "neu", "neu", Box::OldWrong, -2, "alt"},
    {"repetition differs", "alt", "alt", "neu", "nei", Box::Mismatch, -2, "alt"},
    // The right old password and nothing new removes the password.
    {"removed", "alt", "alt", "", "", Box::None, 1, ""},
    // Each field takes 20 characters.
    {"too long", nullptr, "", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", Box::None, 1,
     "abcdefghijklmnopqrst"},
};

TEST_F(ChangePassword, OkChecksTheOldPasswordAndTheRepetition) {
    for (const OkCase& c : OkCases) {
        SCOPED_TRACE(c.name);
        // Either branch replaces what the previous case saved.
        if (c.stored)
            storePassword(c.stored);
        else
            writeIni("");
        boxes.clear();
        overran = false;
        std::vector<std::function<void()>> steps;
        // Comes before the new fields are filled, since they are disabled until the old one holds
        // text.
        if (c.stored) steps.push_back([&] { typeInto(IDC_OLD_EDIT, c.oldTyped); });
        steps.push_back([&] { typeInto(IDC_NEW_EDIT, c.newTyped); });
        steps.push_back([&] { typeInto(IDC_REPEAT_EDIT, c.repeatTyped); });
        steps.push_back([&] { clickOn(item(IDOK)); });
        steps.push_back([&] {
            // Still open after a box: what the box left behind.
            if (c.box == Box::OldWrong) {
                // A wrong old password starts everything over. A mismatch empties only the two new
                // fields, so the old password need not be typed again.
                for (int id : {IDC_OLD_EDIT, IDC_NEW_EDIT, IDC_REPEAT_EDIT})
                    EXPECT_EQ(itemText(id), "") << "field " << id;
                EXPECT_EQ(focusId(), IDC_OLD_EDIT);
                expectFields(true, false);
            } else if (c.box == Box::Mismatch) {
                EXPECT_EQ(itemText(IDC_NEW_EDIT), "");
                EXPECT_EQ(itemText(IDC_REPEAT_EDIT), "");
                EXPECT_EQ(itemText(IDC_OLD_EDIT), c.oldTyped);
                EXPECT_EQ(focusId(), IDC_NEW_EDIT);
                // Without a stored password, the emptied new field puts the buttons back in their
                // opening state.
                if (!c.stored) {
                    EXPECT_FALSE(enabled(IDOK));
                    EXPECT_EQ(defaultId(), IDCANCEL);
                }
            }
            pressEscape();
        });
        const int16_t result = run(steps);
        // -2 is a mark of the table and no end code: the dialog was left with Esc, which returns
        // 0.
        EXPECT_EQ(result, c.result == -2 ? 0 : c.result);
        EXPECT_FALSE(overran);
        // The entry is compared in its scrambled form, while the mark for a missing entry is
        // compared as it stands.
        EXPECT_EQ(storedPassword(), c.written == "<none>" ? c.written : Scrambled(c.written));

        if (c.box == Box::None) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // Stops the test before boxes[0] is read from an empty list.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Kennwort\xE4nderung");
        EXPECT_EQ(boxes[0].style, (UINT)(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(boxes[0].text,
                  c.box == Box::OldWrong ? SaverStrings.msgOldWrong : SaverStrings.msgMismatch);
        EXPECT_EQ(boxes[0].owner, dialogs.back());
    }
}

TEST_F(ChangePassword, FailedWriteIsSaidAndTheDialogStaysOpen) {
    using Unwritable = ControlIniHome::Unwritable;
    for (Unwritable how : {Unwritable::FolderCannotBeMade, Unwritable::FifoInPlace}) {
        SCOPED_TRACE((int)how);
        // Clears away the ini file's folder, so that the obstacle is set up where nothing from an
        // earlier round is left.
        std::filesystem::remove_all(std::filesystem::path(iniPath()).parent_path());
        ini.makeUnwritable(how);
        // Taken after the obstacle is in place, so the comparison at the end shows only what the
        // failed save did.
        const std::string before = ini.snapshot();
        boxes.clear();
        const int16_t result = run({
            [&] { typeInto(IDC_NEW_EDIT, "geheim"); },
            [&] { typeInto(IDC_REPEAT_EDIT, "geheim"); },
            [&] { clickOn(item(IDOK)); },
            [&] {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].caption, "Quorin GmbH");
                EXPECT_EQ(boxes[0].style, (UINT)(MB_OK | MB_ICONSTOP));
                EXPECT_EQ(boxes[0].text, SaverStrings.msgPasswordNotSaved);
                EXPECT_EQ(boxes[0].owner, dialogs.back());
                // Still open, with what was typed, for another try.
                EXPECT_TRUE(isOpen(dialogs.back()));
                // Unlike after a mismatch, the fields keep their text: the input was right and
                // only the writing failed.
                EXPECT_EQ(itemText(IDC_NEW_EDIT), "geheim");
                EXPECT_EQ(itemText(IDC_REPEAT_EDIT), "geheim");
                pressEscape();
            },
        });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(overran);
        EXPECT_EQ(ini.snapshot(), before);
        // Lifts the obstacle so that the next round can set up its own.
        ini.restoreHome();
    }
}

// Characters without a cp1252 form never reach a field: each is refused with
// a beep, so what is stored is exactly what the fields show. A password of
// such characters alone stays empty, and Enter then cancels.
TEST_F(ChangePassword, RefusedCharactersAreNeverStored) {
    const std::string refused(1, (char)platform::kUnmappableAnsi);
    struct Case {
        const char* name;
        std::string typed;
        std::string field;  // what the fields then hold
    };
    const Case cases[] = {
        {"among others", "\xE4" + refused + "@\x80", "\xE4@\x80"},
        {"alone", refused + refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni("");
        overran = false;
        size_t beeps = 0;
        platform::ResetBeepState();  // the cases follow each other within a beep's length
        const int16_t result = run({
            [&] {
                // Drops earlier sounds, so that the count covers the first field only.
                backend->played.clear();
                typeInto(IDC_NEW_EDIT, c.typed);
            },
            [&] {
                // Read before the repetition is typed, whose refused characters may beep too.
                beeps = backend->played.size();
                typeInto(IDC_REPEAT_EDIT, c.typed);
            },
            [&] {
                EXPECT_EQ(itemText(IDC_NEW_EDIT), c.field);
                EXPECT_EQ(itemText(IDC_REPEAT_EDIT), c.field);
                EXPECT_EQ(enabled(IDOK), !c.field.empty());
                // Enter goes to the default button: OK when a character got through, Cancel when
                // the field stayed empty. The end code and the entry below follow from that.
                backend->keyPress(VK_RETURN, '\r');
            },
        });
        EXPECT_GE(beeps, 1u);
        EXPECT_FALSE(overran);
        EXPECT_EQ(result, c.field.empty() ? 0 : 1);
        EXPECT_EQ(storedPassword(), c.field.empty() ? "<none>" : Scrambled(c.field));
    }
}

TEST_F(ChangePassword, FieldsTakeTwentyCharacters) {
    storePassword("alt");
    // The old field goes first because its text is what enables the other two.
    run({[&] { typeInto(IDC_OLD_EDIT, std::string(25, 'x')); },
         [&] { typeInto(IDC_NEW_EDIT, std::string(25, 'y')); },
         [&] { typeInto(IDC_REPEAT_EDIT, std::string(25, 'z')); },
         [&] {
             for (int id : {IDC_OLD_EDIT, IDC_NEW_EDIT, IDC_REPEAT_EDIT})
                 EXPECT_EQ(GetWindowTextLength(item(id)), 20) << "field " << id;
             pressEscape();
         }});
    EXPECT_FALSE(overran);
}

enum class End { Ok, Cancel };

// A series of help requests in one dialog, how it ends, and whether help is still open afterwards.
struct HelpCase {
    const char* name;
    std::vector<bool> requests;  // each help request: true with the help file there, false without
    bool byMessage;              // the requests come as the help message, else as the button
    End end;
    bool helpOpenAfter;
};

const HelpCase HelpCases[] = {
    {"button, then Cancel", {true}, false, End::Cancel, false},
    {"message, then OK", {true}, true, End::Ok, false},
    {"no request", {}, false, End::Cancel, false},
    // Only the last request counts: help that an earlier one started stays.
    {"started, then failed", {true, false}, false, End::Cancel, true},
    {"failed, then started", {false, true}, true, End::Ok, false},
};

TEST_F(ChangePassword, HelpIsClosedAtTheEndOnlyWhenTheLastRequestStartedIt) {
    // The dialog recognises a help request by the number in this global, so it must be set before
    // the dialog runs.
    HelpMessageId = RegisterWindowMessage(SaverAppName);
    ASSERT_NE(HelpMessageId, 0);
    // A copy, because the steps overwrite the string in SaverStrings.
    const std::string helpFile = SaverStrings.helpFile;
    for (const HelpCase& c : HelpCases) {
        SCOPED_TRACE(c.name);
        writeIni("");
        boxes.clear();
        overran = false;
        int failures = 0;
        bool openWhileRunning = true;
        std::vector<std::function<void()>> steps;
        for (bool found : c.requests) {
            // found is captured by value: the loop variable is gone by the time the step runs.
            steps.push_back([&, found] {
                // The name is swapped before the request goes out and put back one step later,
                // after the request has been handled.
                lstrcpy(SaverStrings.helpFile, found ? helpFile.c_str() : "fehlt.hlp");
                failures += found ? 0 : 1;
                if (c.byMessage)
                    PostMessage(topDialog(), HelpMessageId, 0, 0);
                else if (platform::CurrentHelpWindow() == 0)
                    clickOn(item(IDC_HELP_BUTTON));
                else  // the help window may lie over the button
                    PostMessage(topDialog(), WM_COMMAND, IDC_HELP_BUTTON,
                                MAKELPARAM(item(IDC_HELP_BUTTON), BN_CLICKED));
            });
            steps.push_back([&, found] {
                // Only a request with the file present must show help. After a failed one, the
                // window may be there from an earlier request or not at all.
                if (found)
                    openWhileRunning = openWhileRunning && platform::CurrentHelpWindow() != 0;
                lstrcpy(SaverStrings.helpFile, helpFile.c_str());
            });
        }
        // The help window may lie over the dialog and hold the activation:
        // the end comes as commands.
        steps.push_back([&] {
            // Both fields get the same text, so OK passes its checks and ends the dialog without a
            // box of its own.
            SetDlgItemText(topDialog(), IDC_NEW_EDIT, "neu");
            SetDlgItemText(topDialog(), IDC_REPEAT_EDIT, "neu");
            const int id = c.end == End::Ok ? IDOK : IDCANCEL;
            PostMessage(topDialog(), WM_COMMAND, id, MAKELPARAM(item(id), BN_CLICKED));
        });
        EXPECT_EQ(run(steps), c.end == End::Ok ? 1 : 0);
        EXPECT_FALSE(overran);
        EXPECT_TRUE(openWhileRunning);
        EXPECT_EQ(platform::CurrentHelpWindow() != 0, c.helpOpenAfter);
        // One box for each failed request and none for the others.
        ASSERT_EQ(boxes.size(), (size_t)failures);
        for (const ShownBox& box : boxes) {
            EXPECT_EQ(box.caption, "Quorin GmbH");
            EXPECT_EQ(box.style, (UINT)MB_OK);
            EXPECT_EQ(box.text, SaverStrings.msgNoHelpMemory);
        }
        // The "started, then failed" case leaves help open, and the next case must begin without
        // it.
        platform::CloseHelpWindow();
    }
}

TEST_F(ChangePassword, BoxesOfOkLeaveHelpOpen) {
    HelpMessageId = RegisterWindowMessage(SaverAppName);
    writeIni("");
    bool openAfterBox = false;
    run({[&] { PostMessage(topDialog(), HelpMessageId, 0, 0); },
         [&] {
             // The missing repetition makes OK bring its mismatch box while help is open.
             SetDlgItemText(topDialog(), IDC_NEW_EDIT, "neu");
             // The repetition is empty.
             PostMessage(topDialog(), WM_COMMAND, IDOK, MAKELPARAM(item(IDOK), BN_CLICKED));
         },
         [&] {
             openAfterBox = platform::CurrentHelpWindow() != 0;
             PostMessage(topDialog(), WM_COMMAND, IDCANCEL, MAKELPARAM(item(IDCANCEL), BN_CLICKED));
         }});
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(openAfterBox);
    // Cancel closes help here because the last request had started it.
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);
}

TEST_F(ChangePassword, WithoutAHelpMessageOnlyTheButtonAsks) {
    HelpMessageId = 0;
    writeIni("");
    bool helpShown = true;
    // WM_NULL is message 0, the same number as the unset HelpMessageId. A dialog that compared the
    // two without testing for zero would take it for a help request.
    run({[&] { SendMessage(topDialog(), WM_NULL, 0, 0); },
         [&] {
             helpShown = platform::CurrentHelpWindow() != 0;
             pressEscape();
         }});
    EXPECT_FALSE(helpShown);
    EXPECT_FALSE(HelpStarted);
}

}  // namespace
}  // namespace settingstest

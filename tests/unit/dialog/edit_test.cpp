// The single-line edit: editing keys, the limit, password marks, and the
// change notifications.
#include <cctype>

#include "dialog_fixture.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/text/cp1252.h"

namespace dialogtest {
namespace {

using platform::ModShift;

// One keystroke in the form keyPress takes. The character is 0 for keys that type none, such as
// the arrows.
struct Key {
    uint16_t vk;
    uint8_t ch;
    uint16_t modifiers;
};
// Letter keys have the code of the capital, so 'b' gives key 'B' with character 'b'. The cast to
// unsigned char is needed because toupper is undefined for negative values, which a char above
// 0x7F can have.
Key Char(char c) { return {(uint16_t)toupper((unsigned char)c), (uint8_t)c, 0}; }

struct EditingCase {
    const char* name;
    // Goes in through the keyboard as well, so the insertion point stands at its end when the keys
    // follow.
    std::string typed;
    std::vector<Key> keys;
    std::string expected;
};

class EditingKeys : public DialogTest, public ::testing::WithParamInterface<EditingCase> {};

// Nothing sets the focus here: the edit is the first tab stop and has it when the dialog opens.
// Typing, keys and reading are separate steps, so that each one finds the input of the step before
// already handled.
TEST_P(EditingKeys, ChangeTheTextAtTheInsertionPoint) {
    const EditingCase& c = GetParam();
    std::string result;
    run(MainDialog, {[&] { backend->typeText(c.typed); },
                     [&] {
                         for (const Key& k : c.keys) backend->keyPress(k.vk, k.ch, k.modifiers);
                     },
                     [&] { result = text(NameEdit); }});
    EXPECT_EQ(result, c.expected);
}

// Two examples traced. In LeftThenBackspace the insertion point goes from 3 to 1, so Backspace
// takes the 'a' and leaves "bc". In ShiftSelectionIsReplaced two Shift+Left select "cd", and 'x'
// takes its place, giving "abx". The umlaut case holds cp1252 bytes, one per character, so a
// single Backspace removes the whole sharp s.
INSTANTIATE_TEST_SUITE_P(
    Dialog, EditingKeys,
    ::testing::Values(
        EditingCase{"Backspace", "abc", {{VK_BACK, 0x08, 0}}, "ab"},
        EditingCase{"LeftThenBackspace",
                    "abc",
                    {{VK_LEFT, 0, 0}, {VK_LEFT, 0, 0}, {VK_BACK, 0x08, 0}},
                    "bc"},
        EditingCase{"HomeThenDelete", "abc", {{VK_HOME, 0, 0}, {VK_DELETE, 0, 0}}, "bc"},
        EditingCase{"DeleteAtEndDoesNothing", "abc", {{VK_DELETE, 0, 0}}, "abc"},
        EditingCase{
            "BackspaceAtStartDoesNothing", "ab", {{VK_HOME, 0, 0}, {VK_BACK, 0x08, 0}}, "ab"},
        EditingCase{"InsertInTheMiddle", "ac", {{VK_LEFT, 0, 0}, Char('b')}, "abc"},
        EditingCase{"EndAfterHome", "ab", {{VK_HOME, 0, 0}, {VK_END, 0, 0}, Char('c')}, "abc"},
        EditingCase{"ShiftSelectionIsReplaced",
                    "abcd",
                    {{VK_LEFT, 0, ModShift}, {VK_LEFT, 0, ModShift}, Char('x')},
                    "abx"},
        EditingCase{"ShiftHomeThenDelete", "abcd", {{VK_HOME, 0, ModShift}, {VK_DELETE, 0, 0}}, ""},
        EditingCase{"Umlauts", "K\xF6rbe \xDF", {{VK_BACK, 0x08, 0}}, "K\xF6rbe "}),
    [](const auto& param) { return std::string(param.param.name); });

// The limit binds the keyboard, not the program: with a limit of 5 the keys 'f' and 'g' are
// dropped, while SetDlgItemText may still put in a longer text.
TEST_F(DialogTest, LimitStopsTypingButNotSetText) {
    std::string typed, set;
    run(MainDialog, {[&] {
                         SendDlgItemMessage(dialog(), NameEdit, EM_LIMITTEXT, 5, 0);
                         backend->typeText("abcdefg");
                     },
                     [&] {
                         typed = text(NameEdit);
                         // Set and read in one step, since this call, unlike typed keys, does not
                         // wait in the queue.
                         SetDlgItemText(dialog(), NameEdit, "longer than five");
                         set = text(NameEdit);
                     }});
    EXPECT_EQ(typed, "abcde");
    EXPECT_EQ(set, "longer than five");
}

// What the field cannot take is refused with a beep and leaves the text as
// it was; a burst of refusals sounds once and costs nothing more.
TEST_F(DialogTest, RefusedCharactersBeepAndChangeNothing) {
    struct Case {
        const char* name;
        std::string typed;  // the last characters are refused
        std::string kept;
        size_t beeps;
    };
    // Made a string of its own so that it can be joined with the text around it.
    const std::string unmappable(1, (char)platform::kUnmappableAnsi);
    // In the first case the refused character stands between accepted ones, so the 'c' after it
    // must still get in. The flood has 5000 refusals and still counts one beep. The last case
    // checks that bytes above 0x7F are ordinary characters here and make no sound.
    const Case cases[] = {
        {"no cp1252 form", "ab" + unmappable + "c", "abc", 1},
        {"past the limit", "abcdefg", "abcde", 1},
        {"a flood past the limit", "abcde" + std::string(5000, 'x'), "abcde", 1},
        {"accepted", "a\x80\xFF", "a\x80\xFF", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result;
        size_t beeps = 0;
        platform::ResetBeepState();  // the cases follow each other within a beep's length
        run(MainDialog, {[&] {
                             SendDlgItemMessage(dialog(), NameEdit, EM_LIMITTEXT, 5, 0);
                             // Drops whatever sounded before the typing, so that the count below
                             // belongs to the typed text alone.
                             backend->played.clear();
                             backend->typeText(c.typed);
                         },
                         [&] {
                             result = text(NameEdit);
                             beeps = backend->played.size();
                         }});
        EXPECT_EQ(result, c.kept);
        EXPECT_EQ(beeps, c.beeps);
    }
}

// The limit is posted, not sent, so it still waits in the queue when the dialog procedure returns.
// The first step comes at a timer tick, after the queue has emptied, so the limit of 3 is in force
// by then and "12345" is cut to "123".
TEST_F(DialogTest, PostedLimitAppliesBeforeTheFirstKey) {
    script.onInit = [](HWND dialog) -> BOOL {
        PostMessage(GetDlgItem(dialog, NameEdit), EM_LIMITTEXT, 3, 0);
        return TRUE;
    };
    std::string typed;
    run(MainDialog, {[&] { backend->typeText("12345"); }, [&] { typed = text(NameEdit); }});
    EXPECT_EQ(typed, "123");
}

// Four changes are made: 'a', 'b', the Backspace and the emptying by SetDlgItemText. Each must
// give EN_UPDATE and then EN_CHANGE, eight codes in all; the Left key between them adds none.
TEST_F(DialogTest, EveryChangeIsNotified) {
    std::vector<int> codes;
    script.onCommand = [&](HWND, int id, int code) {
        if (id == NameEdit && (code == EN_CHANGE || code == EN_UPDATE)) codes.push_back(code);
        // False leaves the command to the default handling, as if no callback were there.
        return false;
    };
    run(MainDialog, {[&] { backend->typeText("ab"); }, [&] { backend->keyPress(VK_BACK, 0x08); },
                     [&] { backend->keyPress(VK_LEFT); },  // no change
                     [&] { SetDlgItemText(dialog(), NameEdit, ""); }});
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back(EN_UPDATE);
        expected.push_back(EN_CHANGE);
    }
    EXPECT_EQ(codes, expected);
}

// A change notice means the text changed: keys that leave it as it was,
// at the ends of the text, in an empty field or past the limit, send none.
TEST_F(DialogTest, KeysThatChangeNothingSendNoChangeNotice) {
    const struct {
        const char* name;
        std::string typed;
        std::vector<Key> keys;
    } cases[] = {
        {"Delete at the end", "ab", {{VK_DELETE, 0, 0}}},
        {"Delete in an empty field", "", {{VK_DELETE, 0, 0}}},
        {"Backspace at the start", "ab", {{VK_HOME, 0, 0}, {VK_BACK, 0x08, 0}}},
        {"Backspace in an empty field", "", {{VK_BACK, 0x08, 0}}},
        {"moving and selecting",
         "ab",
         {{VK_LEFT, 0, 0},
          {VK_RIGHT, 0, 0},
          {VK_HOME, 0, 0},
          {VK_END, 0, 0},
          {VK_LEFT, 0, ModShift}}},
        {"a character past the limit", "abcde", {Char('f')}},
        {"a character with no cp1252 form", "ab", {{'X', (uint8_t)platform::kUnmappableAnsi, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Typing the starting text sends notices of its own, so counting begins right before the
        // keys under test.
        bool listening = false;
        int notices = 0;
        // Replaced in every round, because it refers to variables that live for that round alone.
        script.onCommand = [&](HWND, int id, int code) {
            if (listening && id == NameEdit && (code == EN_CHANGE || code == EN_UPDATE)) ++notices;
            return false;
        };
        std::string result;
        run(MainDialog, {[&] {
                             SendDlgItemMessage(dialog(), NameEdit, EM_LIMITTEXT, 5, 0);
                             backend->typeText(c.typed);
                         },
                         [&] {
                             listening = true;
                             for (const Key& k : c.keys) backend->keyPress(k.vk, k.ch, k.modifiers);
                         },
                         [&] { result = text(NameEdit); }});
        // The starting texts fit the limit of 5, so the field must hold exactly what was typed.
        EXPECT_EQ(result, c.typed);
        EXPECT_EQ(notices, 0);
    }
}

// Tab moves on to the check box and Shift+Tab comes back to the edit, which selects "abc". The 'x'
// then replaces the selection; without it some of the old text would remain.
TEST_F(DialogTest, TabIntoEditSelectsAllSoTypingReplacesIt) {
    std::string result;
    run(MainDialog, {[&] { backend->typeText("abc"); }, [&] { backend->keyPress(VK_TAB, '\t'); },
                     [&] { backend->keyPress(VK_TAB, '\t', ModShift); },
                     [&] { backend->typeText("x"); }, [&] { result = text(NameEdit); }});
    EXPECT_EQ(result, "x");
}

// Four bytes hold three characters and the closing zero, and the count returned leaves the zero
// out. The buffer starts as "zzz" and the count as -1, so a call that did nothing would show.
TEST_F(DialogTest, GetTextCutsToTheBuffer) {
    char small[4] = "zzz";
    int16_t copied = -1;
    run(MainDialog, {[&] { backend->typeText("abcdef"); },
                     [&] { copied = GetDlgItemText(dialog(), NameEdit, small, sizeof small); }});
    EXPECT_EQ(copied, 3);
    EXPECT_STREQ(small, "abc");
}

// The marks do not depend on the characters typed: a field of narrow
// letters and one of wide letters look the same.
TEST_F(DialogTest, PasswordFieldShowsOneMarkPerCharacter) {
    // Field 11 shows marks. Field 12 is the same size without ES_PASSWORD and serves as the
    // comparison.
    addDialog(200,
              TemplateBuilder(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 150, 40, "P")
                  .item(11, platform::ItemEdit, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 5, 5, 100, 13)
                  .item(12, platform::ItemEdit, WS_BORDER | WS_TABSTOP, 5, 22, 100, 13)
                  .bytes());
    // Reads the whole window from the composed screen, row by row; right and bottom lie just
    // outside the rectangle.
    auto capture = [&](HWND edit) {
        RECT r = screenRect(edit);
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(pixel(x, y));
        return pixels;
    };
    std::vector<uint32_t> narrowMarks, wideMarks, narrowPlain, widePlain;
    // An empty selection at 0 puts the insertion point at the start in both fields, so that its
    // place does not depend on the width of the text.
    auto fill = [&](const char* text) {
        SetDlgItemText(dialog(), 11, text);
        SetDlgItemText(dialog(), 12, text);
        SendDlgItemMessage(dialog(), 11, EM_SETSEL, 0, MAKELPARAM(0, 0));
        SendDlgItemMessage(dialog(), 12, EM_SETSEL, 0, MAKELPARAM(0, 0));
    };
    // One step is enough: the texts are set by direct calls, and pixel() presents the damage
    // before it reads.
    run(200, {[&] {
            fill("iiii");
            narrowMarks = capture(GetDlgItem(dialog(), 11));
            narrowPlain = capture(GetDlgItem(dialog(), 12));
            fill("WWWW");
            wideMarks = capture(GetDlgItem(dialog(), 11));
            widePlain = capture(GetDlgItem(dialog(), 12));
        }});
    // Two empty captures would compare equal and prove nothing.
    ASSERT_FALSE(narrowMarks.empty());
    EXPECT_EQ(narrowMarks, wideMarks);
    // Shows that the capture can tell the letters apart, without which the equality above would
    // mean little.
    EXPECT_NE(narrowPlain, widePlain);
}

}  // namespace
}  // namespace dialogtest

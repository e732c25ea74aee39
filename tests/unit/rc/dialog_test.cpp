// Dialog templates in the Windows 3.1 layout, with the constants of the
// platform's own header.
#include "tests/unit/rc/script_fixture.h"

namespace {

using rc::ResourceId;

TEST_F(ScriptTest, DialogTemplateHasTheWindows31Layout) {
    const auto resources = compile(
        "#include \"platform/user.h\"\n"
        "7 DIALOG DISCARDABLE 10, 20, 100, 50\n"
        "STYLE WS_POPUP | DS_MODALFRAME\n"
        "CAPTION \"\xC3\x84\"\n"
        "FONT 8, \"Helv\"\n"
        "BEGIN\n"
        "  CONTROL \"&OK\", IDOK, \"button\", BS_DEFPUSHBUTTON, 1, 2, 30, 14\n"
        "  CONTROL \"\", -1, \"MyClass\", 0x5, 3, 4, 5, 6\n"
        "END\n",
        {QUORIN_SOURCE_DIR});
    const rc::Resource* dialog =
        find(resources, ResourceId::Number(rc::TypeDialog), ResourceId::Number(7));
    ASSERT_NE(dialog, nullptr);
    const std::vector<uint8_t> expected = {
        0xC0,
        0x00,
        0x00,
        0x80,  // WS_POPUP | DS_MODALFRAME, and DS_SETFONT for the FONT line
        2,     // items
        10,
        0,
        20,
        0,
        100,
        0,
        50,
        0,
        0,  // no menu
        0,  // the dialog class
        0xC4,
        0,  // caption in cp1252
        8,
        0,
        'H',
        'e',
        'l',
        'v',
        0,
        // CONTROL "&OK": a predefined class by its byte, WS_CHILD | WS_VISIBLE added
        1,
        0,
        2,
        0,
        30,
        0,
        14,
        0,
        1,
        0,
        0x01,
        0x00,
        0x00,
        0x50,
        0x80,
        '&',
        'O',
        'K',
        0,
        0,
        // a class of its own by name; id -1 is 0xFFFF
        3,
        0,
        4,
        0,
        5,
        0,
        6,
        0,
        0xFF,
        0xFF,
        0x05,
        0x00,
        0x00,
        0x50,
        'M',
        'y',
        'C',
        'l',
        'a',
        's',
        's',
        0,
        0,
        0,
    };
    EXPECT_EQ(dialog->bytes, expected);
}

TEST_F(ScriptTest, ConstantsComeFromIncludedHeadersAndTheScript) {
    // Nested includes, hex with suffixes, expressions, and what a C header may
    // hold besides: guards, macros with parameters, code, missing system headers.
    write("inc/base.h",
          "#pragma once\n#include <cstdint>\n#define BASE 0x100L\n#define PAIR(a, b) ((a) + (b))\n"
          "/* #define HIDDEN 1 */\nstruct S { int a; };\n");
    write("inc/top.h",
          "#include \"base.h\"\n#define NEXT (BASE + 1)   // trailing comment\n"
          "#define MASK \\\n    0x0F\n");
    const auto resources = compile(
        "#include \"top.h\"\n"
        "#define LOCAL 2\n"
        "LOCAL DIALOG NEXT, -(1), MASK | 0x30, BASE - 1\n"
        "BEGIN\nEND\n",
        {dir_ + "/inc"});
    const rc::Resource* dialog =
        find(resources, ResourceId::Number(rc::TypeDialog), ResourceId::Number(2));
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(dialog->bytes.size(), 13u);
    const auto word = [&](size_t at) { return dialog->bytes[at] | (dialog->bytes[at + 1] << 8); };
    EXPECT_EQ(word(5), 0x101);
    EXPECT_EQ(word(7), 0xFFFF);
    EXPECT_EQ(word(9), 0x3F);
    EXPECT_EQ(word(11), 0xFF);
    EXPECT_NE(errorOf("#include \"top.h\"\n1 DIALOG HIDDEN, 0, 0, 0\nBEGIN\nEND\n", {dir_ + "/inc"})
                  .find("unknown constant HIDDEN"),
              std::string::npos);
    EXPECT_NE(errorOf("#include \"top.h\"\n1 DIALOG PAIR, 0, 0, 0\nBEGIN\nEND\n", {dir_ + "/inc"})
                  .find("unknown constant PAIR"),
              std::string::npos);
}

TEST_F(ScriptTest, DialogWithoutStyleOrFontGetsThePopupDefault) {
    const auto resources = compile("1 DIALOG 0, 0, 1, 1\n{\n}\n");
    const rc::Resource* dialog =
        find(resources, ResourceId::Number(rc::TypeDialog), ResourceId::Number(1));
    ASSERT_NE(dialog, nullptr);
    // WS_POPUP | WS_BORDER | WS_SYSMENU, no DS_SETFONT, and no font after the caption.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x88, 0x80, 0, 0, 0, 0,
                                           0,    1,    0,    1,    0, 0, 0, 0};
    EXPECT_EQ(dialog->bytes, expected);
}

}  // namespace

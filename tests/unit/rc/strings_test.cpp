// Text in resource scripts: escapes, comments, the conversion to cp1252, and
// the string table's blocks of sixteen.
#include "tests/unit/rc/script_fixture.h"
#include "tools/rc/cp1252.h"

namespace {

using rc::ResourceId;

// The text of string 1, which lies in block 1 after the empty slot of string 0.
std::string FirstBlockString1(const std::vector<rc::Resource>& resources) {
    const rc::Resource* block =
        ScriptTest::find(resources, ResourceId::Number(rc::TypeString), ResourceId::Number(1));
    if (!block || block->bytes.size() < 2) return "<no block>";
    const size_t length = block->bytes[1];
    return std::string(block->bytes.begin() + 2, block->bytes.begin() + 2 + length);
}

struct TextCase {
    const char* name;
    const char* literal;   // as written between the quotes of the script
    const char* expected;  // cp1252
};

const TextCase kTextCases[] = {
    {"NewlineEscape", R"(a\nb)", "a\nb"},
    {"TabEscape", R"(tab\there)", "tab\there"},
    {"BackslashEscape", R"(back\\slash)", "back\\slash"},
    {"EscapedQuote", R"(say \"hi\")", "say \"hi\""},
    {"DoubledQuote", R"(say ""hi"")", "say \"hi\""},
    {"Umlaut", "Kennwort\xC3\xA4nderung", "Kennwort\xE4nderung"},
    {"AcuteAccent", "Quorin\xC2\xB4s", "Quorin\xB4s"},
    {"UmlautsAndSharpS",
     "\xC3\x9C"
     "berpr\xC3\xBC"
     "fen Schlie\xC3\x9F"
     "en",
     "\xDC"
     "berpr\xFC"
     "fen Schlie\xDF"
     "en"},
    {"CopyrightSign", "\xC2\xA9 1993", "\xA9 1993"},
    {"EuroAndTypographicQuotes",
     "\xE2\x82\xAC \xE2\x80\x9E"
     "a\xE2\x80\x9C",
     "\x80 \x84"
     "a\x93"},
    {"CommentMarksInText", "/* no comment */ // nor this", "/* no comment */ // nor this"},
};

class TextEscapes : public ScriptTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextEscapes, BecomeTheProgramsText) {
    const std::string script =
        std::string("STRINGTABLE\nBEGIN\n  1, \"") + GetParam().literal + "\"\nEND\n";
    EXPECT_EQ(FirstBlockString1(compile(script)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Script, TextEscapes, ::testing::ValuesIn(kTextCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(Cp1252, RefusesWhatTheCodePageLacksAndBrokenUtf8) {
    struct Case {
        const char* utf8;
        const char* errorPart;
    };
    const Case cases[] = {
        {"\xCE\xA9", "U+03A9"},  // Greek capital omega
        {"a\xE2\x86\x92"
         "b",
         "U+2192"},              // an arrow
        {"\xC2\x80", "U+0080"},  // a C1 control the code page puts elsewhere
        {"\xFF", "invalid UTF-8"},
        {"\xC3", "cut short"},
        {"\xC0\xAF", "invalid UTF-8"},      // an overlong slash
        {"\xED\xA0\x80", "invalid UTF-8"},  // a surrogate
    };
    for (const Case& c : cases) {
        const rc::Cp1252Result result = rc::Utf8ToCp1252(c.utf8);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
            << c.utf8 << ": " << result.error;
    }
}

TEST_F(ScriptTest, StringsGoIntoBlocksOfSixteenByTheirId) {
    const auto resources = compile(
        "STRINGTABLE MOVEABLE PURE DISCARDABLE PRELOAD\n"
        "BEGIN\n"
        "  1000, \"ab\"\n"
        "  1007 \"c\"\n"        // the comma is optional
        "  0x3F0 + 3, \"d\"\n"  // 1011
        "END\n");
    // Block 63 holds 992..1007: 1000 in slot 8, 1007 in slot 15.
    const rc::Resource* block63 =
        find(resources, ResourceId::Number(rc::TypeString), ResourceId::Number(63));
    ASSERT_NE(block63, nullptr);
    // slots 0..7 empty, slot 8 "ab", slots 9..14 empty, slot 15 "c"
    std::vector<uint8_t> block(8, 0);
    block.insert(block.end(), {2, 'a', 'b'});
    block.insert(block.end(), 6, 0);
    block.insert(block.end(), {1, 'c'});
    EXPECT_EQ(block63->bytes, block);
    EXPECT_EQ(block63->memoryOptions, "MOVEABLE PURE DISCARDABLE PRELOAD");

    // Block 64 holds 1008..1023: 1011 in slot 3.
    const rc::Resource* block64 =
        find(resources, ResourceId::Number(rc::TypeString), ResourceId::Number(64));
    ASSERT_NE(block64, nullptr);
    std::vector<uint8_t> second(3, 0);
    second.insert(second.end(), {1, 'd'});
    second.insert(second.end(), 12, 0);
    EXPECT_EQ(block64->bytes, second);
    EXPECT_EQ(resources.size(), 2u);
}

}  // namespace

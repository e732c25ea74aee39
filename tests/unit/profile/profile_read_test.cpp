/*
 * Pins down what the profile functions return for an ini file, mostly from tables of cases. A test
 * writes control.ini through the fixture, asks for entries by section and key, and compares the
 * buffer and the returned count, or the number. The count leaves out the final zero, so a buffer
 * of n bytes gives at most n - 1. Tests of the buffer's edge fill it with x first, so that a stray
 * write shows.
 */
#include <cstring>

#include "platform/kernel.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using ProfileReadTest = TempConfigHome;

// Shared by the string and integer tests, which rely on its order: the first Tonausgabe and the
// first Password must come before their duplicates, and the last section repeats the first one's
// name to add Later. The literal is split after \xFC because b and e are hex digits and would be
// read as part of the escape.
const char kFile[] =
    "; a comment\n"
    "orphan=before any section\n"
    "[ScreenSaver]\n"
    "Password=ABC\n"
    "\n"
    "[ScreenSaver.Quorin]\n"
    "Tonausgabe=1\n"
    "  PWProtected   =   2   \n"
    "Tonausgabe=0\n"
    "Empty=\n"
    "Word=abc\n"
    "Mixed=12abc\n"
    "Signed=-3\n"
    "Big=70001\n"
    "NoEquals\n"
    ";Commented=5\n"
    "Spaced Key = a value with  blanks \n"
    "Eq=a=b\n"
    "[\xC4nderung]\n"
    "\xFC"
    "ber=ja\n"
    "[ Quoted ]\n"
    "k=v\n"
    "[ScreenSaver]\n"
    "Password=SECOND\n"
    "Later=3\n";

TEST_F(ProfileReadTest, StringsFollowTheMatchingRules) {
    writeFile(kFile);
    // The word default as the expected text means that the entry was not found. Empty shows the
    // difference: it exists, so it gives an empty string and not the default.
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"ScreenSaver", "Password", "ABC"},
        {"SCREENSAVER", "password", "ABC"},              // case does not matter
        {"ScreenSaver", "Later", "3"},                   // a section may come twice
        {"ScreenSaver.Quorin", "Tonausgabe", "1"},       // the first duplicate wins
        {"ScreenSaver.Quorin", "PWProtected", "2"},      // blanks around key and value
        {" ScreenSaver.Quorin ", " PWProtected ", "2"},  // and around the names asked for
        {"ScreenSaver.Quorin", "Spaced Key", "a value with  blanks"},
        {"ScreenSaver.Quorin", "Eq", "a=b"},
        {"ScreenSaver.Quorin", "Empty", ""},
        {"ScreenSaver.Quorin", "NoEquals", "default"},
        {"ScreenSaver.Quorin", "Commented", "default"},
        {"ScreenSaver.Quorin", "Password", "default"},  // keys belong to their section
        {"ScreenSaver.Quorin", "orphan", "default"},
        {"\xE4NDERUNG",
         "\xDC"
         "BER",
         "ja"},  // cp1252 letters fold too
        {"Quoted", "k", "v"},
        {"ScreenSaver.Quori", "Tonausgabe", "default"},
        {"Missing", "Password", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key);
        char buffer[64];
        int16_t copied = GetPrivateProfileString(c.section, c.key, "default", buffer, sizeof buffer,
                                                 "control.ini");
        EXPECT_STREQ(buffer, c.expected);
        // The count is the length without the final zero: 20 for the value with two blanks in its
        // middle.
        EXPECT_EQ(copied, static_cast<int16_t>(std::strlen(c.expected)));
    }
}

TEST_F(ProfileReadTest, IntegersAreTheLeadingDigits) {
    writeFile(kFile);
    // Big is 70001 - 65536 = 4465, and a default of -1 comes back as 65535. Signed gives 0 because
    // its first character is a minus and not a digit.
    const struct {
        const char* key;
        int16_t defaultValue;
        UINT expected;
    } cases[] = {
        {"Tonausgabe", 9, 1},
        {"PWProtected", 9, 2},
        {"Mixed", 9, 12},
        {"Word", 9, 0},  // a value that does not start with a digit reads as 0
        {"Empty", 9, 0},
        {"Signed", 9, 0},
        {"Big", 9, 4465},   // 16 bits, like the result
        {"Missing", 9, 9},  // only a missing entry gives the default
        {"Missing", -1, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", c.key, c.defaultValue, "control.ini"),
                  c.expected);
    }
}

// No file is written here, so each answer comes from the default passed in.
TEST_F(ProfileReadTest, MissingFileGivesDefaults) {
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", "PWProtected", 0, "control.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer,
                                      "control.ini"),
              0);
    EXPECT_STREQ(buffer, "");
    // A null default must act as an empty string: the buffer still gets its final zero and the
    // count is 0.
    EXPECT_EQ(GetPrivateProfileString("ScreenSaver", "Password", nullptr, buffer, sizeof buffer,
                                      "control.ini"),
              0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileReadTest, CopiesAtMostSizeLessOne) {
    writeFile("[ScreenSaver]\nPassword=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // Size 21 holds the 20 letters A to T and the zero at index 20, so index 21 is the first byte
    // that must stay untouched.
    EXPECT_EQ(GetPrivateProfileString("ScreenSaver", "Password", "", buffer, 21, "control.ini"),
              20);
    EXPECT_STREQ(buffer, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(buffer[21], 'x');
    // A default is cut by the same rule as a value: size 5 leaves room for 4 letters and the zero.
    EXPECT_EQ(
        GetPrivateProfileString("ScreenSaver", "Nope", "long default", buffer, 5, "control.ini"),
        4);
    EXPECT_STREQ(buffer, "long");
    buffer[0] = 'x';
    // Size 0 leaves no room even for the zero, so the buffer must stay as it is.
    EXPECT_EQ(GetPrivateProfileString("ScreenSaver", "Password", "", buffer, 0, "control.ini"), 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(ProfileReadTest, NullKeyListsTheKeysOfASection) {
    // ONE repeats one in another case and is listed once; [a] continues [A], so four joins the
    // list while three does not.
    writeFile("[A]\none=1\ntwo=2\nONE=3\n[B]\nthree=3\n[a]\nfour=4\n");
    char buffer[32];
    // The length is 4 + 4 + 5 = 13: three keys, each with its zero. The list's last zero is
    // written but not counted.
    int16_t length =
        GetPrivateProfileString("A", nullptr, "", buffer, sizeof buffer, "control.ini");
    // Each key ends in a zero, and one more zero ends the list.
    ASSERT_EQ(length, 13);
    // Compared with an explicit length, since a plain C string would end at the first zero.
    EXPECT_EQ(std::string(buffer, 14), std::string("one\0two\0four\0\0", 14));
    // Keys that do not fit whole are left out.
    EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buffer, 9, "control.ini"), 8);
    // 4 + 4 + 1 = 9 fills the size exactly; four would need 5 bytes more.
    EXPECT_EQ(std::string(buffer, 9), std::string("one\0two\0\0", 9));
}

// A key fits when it, its zero and the list's last zero fit; around that
// edge no byte past the size given is written.
TEST_F(ProfileReadTest, KeyListFitsExactlyAndNeverWritesPastTheSize) {
    writeFile("[A]\none=1\ntwo=2\nfour=4\n");
    // One key needs 5 bytes, two need 9 and all three 14, so each of those sizes is tried along
    // with the one just below it. At 4 even the first key is left out and a single zero remains,
    // with a count of 0.
    const struct {
        int16_t size;
        std::string list;  // the keys and the list's last zero
    } cases[] = {
        {14, std::string("one\0two\0four\0\0", 14)},  // all of it, to the byte
        {13, std::string("one\0two\0\0", 9)},
        {10, std::string("one\0two\0\0", 9)},
        {9, std::string("one\0two\0\0", 9)},
        {8, std::string("one\0\0", 5)},
        {5, std::string("one\0\0", 5)},
        {4, std::string("\0", 1)},
        {1, std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[32];
        // The filling makes a write at or beyond the given size visible in the last check.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buffer, c.size, "control.ini"),
                  static_cast<int16_t>(c.list.size() - 1));
        EXPECT_EQ(std::string(buffer, c.list.size()), c.list);
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size),
                  std::string(sizeof buffer - c.size, 'x'));
    }
}

TEST_F(ProfileReadTest, LineEndsAndTheLastLine) {
    // Each text is a different way to write Key=value in section S, and all must read as value. An
    // open bracket ends the name at the line's end, what follows a closed one is ignored, and a
    // last line needs no newline.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"CRLF", "[S]\r\nKey=value\r\nOther=x\r\n"},
        {"no newline at the end", "[S]\nOther=x\nKey=value"},
        {"CR before LF only on some lines", "[S]\r\nKey=value\nOther=x"},
        {"bracket left open", "[S\nKey=value\n"},
        {"text after the bracket", "[S] ; comment\nKey=value\n"},
        {"tabs", "\t[S]\t\n\tKey\t=\tvalue\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        char buffer[32];
        GetPrivateProfileString("S", "Key", "none", buffer, sizeof buffer, "control.ini");
        EXPECT_STREQ(buffer, "value");
    }
}

TEST_F(ProfileReadTest, FileWithADirectoryIsUsedAsItIs) {
    std::filesystem::create_directories(home + "/elsewhere");
    // Both files have the same name and differ in their value, so the answer tells which one was
    // opened.
    std::ofstream(home + "/elsewhere/my.ini") << "[S]\nKey=there\n";
    writeFile("[S]\nKey=here\n", "my.ini");
    char buffer[16];
    GetPrivateProfileString("S", "Key", "", buffer, sizeof buffer,
                            (home + "/elsewhere/my.ini").c_str());
    EXPECT_STREQ(buffer, "there");
    // Without a folder the same name leads to the fixture's own folder again.
    GetPrivateProfileString("S", "Key", "", buffer, sizeof buffer, "my.ini");
    EXPECT_STREQ(buffer, "here");
}

}  // namespace
}  // namespace profile_test

/*
 * Checks WritePrivateProfileString by comparing the whole control.ini, byte for byte, with the
 * text expected after each edit. A test seeds the file with writeFile or lets the first write
 * create it, then looks at the result through readFile, the GetPrivateProfile calls or the file
 * mode. Comparing whole files rather than single values shows that comments, blank lines and line
 * ends elsewhere stay as they were. The later tests cover what surrounds a write: permissions,
 * temporary files, and a write that fails halfway.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kernel.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using ProfileWriteTest = TempConfigHome;

// Mixed line ends, a comment, blank lines and no newline at the very end.
const std::string kBase =
    "; top comment\r\n"
    "[ScreenSaver]\r\n"
    "Password=OLD\r\n"
    "\r\n"
    "[ScreenSaver.Quorin]\n"
    "Tonausgabe = 0\n"
    "; note\n"
    "PWProtected=1\n"
    "\n"
    "[Other]\n"
    "x=1";

// One edit of kBase and the complete file it must leave. A null value deletes the key; a null key
// as well deletes the whole section.
struct EditCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

// Swaps the first occurrence only. If the text is absent the test is marked as failed, because the
// unchanged result could otherwise pass as the expectation of an edit that did nothing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "fixture lacks " << from;
    else
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(ProfileWriteTest, EditsChangeOnlyTheirLines) {
    // Two expectations depend on kBase ending without a newline. Adding y to [Other] cuts the last
    // three characters, "x=1", and puts back "x=1\ny=2", so the file still ends without one.
    // Adding [Neu] needs "\n\n": the first ends the line x=1, the second makes the blank line
    // between sections.
    const EditCase cases[] = {
        {"replace, CRLF kept", "ScreenSaver", "Password", "NEW",
         Replace(kBase, "Password=OLD\r\n", "Password=NEW\r\n")},
        {"replace, names in other case, spacing kept", "screensaver.QUORIN", "TONAUSGABE", "1",
         Replace(kBase, "Tonausgabe = 0\n", "Tonausgabe = 1\n")},
        {"replace with empty", "ScreenSaver", "Password", "",
         Replace(kBase, "Password=OLD\r\n", "Password=\r\n")},
        {"add to a section, after its last entry", "ScreenSaver.Quorin", "Neu", "5",
         Replace(kBase, "PWProtected=1\n", "PWProtected=1\nNeu=5\n")},
        {"add to a CRLF section", "ScreenSaver", "Extra", "e",
         Replace(kBase, "Password=OLD\r\n", "Password=OLD\r\nExtra=e\r\n")},
        {"add to the last section, which has no final newline", "Other", "y", "2",
         kBase.substr(0, kBase.size() - 3) + "x=1\ny=2"},
        {"add a section at the end", "Neu", "k", "v", kBase + "\n\n[Neu]\nk=v\n"},
        {"delete a key", "ScreenSaver", "Password", nullptr,
         Replace(kBase, "Password=OLD\r\n", "")},
        {"delete a section with its comments and blank lines", "ScreenSaver.Quorin", nullptr,
         nullptr,
         Replace(kBase, "[ScreenSaver.Quorin]\nTonausgabe = 0\n; note\nPWProtected=1\n\n", "")},
        {"delete a missing key", "ScreenSaver", "Nothing", nullptr, kBase},
        {"delete a missing section", "Nothing", nullptr, nullptr, kBase},
        {"same value again", "ScreenSaver", "Password", "OLD", kBase},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the base again truncates the file, so each case starts from kBase and not from
        // the previous edit.
        writeFile(kBase);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"));
        EXPECT_EQ(readFile(), c.expected);
    }
}

TEST_F(ProfileWriteTest, WrittenValuesReadBack) {
    // No file has been written at this point, so this call also has to create control.ini.
    EXPECT_TRUE(WritePrivateProfileString("ScreenSaver.Quorin", "PWProtected", "1", "control.ini"));
    EXPECT_TRUE(WritePrivateProfileString("ScreenSaver.Quorin", "Tonausgabe", "0", "control.ini"));
    // The value holds bytes above 0x7F, an equals sign and brackets. Only the first '=' of a line
    // separates key from value, and a bracket inside a value opens no section.
    EXPECT_TRUE(
        WritePrivateProfileString("ScreenSaver", "Password", "\xC4\xD6=[x]", "control.ini"));
    EXPECT_EQ(readFile(),
              "[ScreenSaver.Quorin]\nPWProtected=1\nTonausgabe=0\n\n[ScreenSaver]\nPassword="
              "\xC4\xD6=[x]\n");
    char buffer[32];
    GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "\xC4\xD6=[x]");
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Quorin", "PWProtected", 0, "control.ini"), 1u);
}

TEST_F(ProfileWriteTest, ReplacingDropsShadowedDuplicates) {
    // k appears twice in the first [S] and once more in a second [S]; the k in [T] belongs to
    // another section and must survive.
    writeFile("[S]\nk=1\nk=2\n[T]\nk=3\n[S]\nk=4\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "9", "control.ini"));
    // The first k takes the new value and keeps its lower-case spelling although the call said K.
    // The later ones, k=2 and k=4, go, but the emptied second [S] header stays.
    EXPECT_EQ(readFile(), "[S]\nk=9\n[T]\nk=3\n[S]\n");
    // Deleting then leaves no older value to surface.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, "control.ini"));
    char buffer[8];
    // The default "gone" comes back only if no k is left in either [S].
    GetPrivateProfileString("S", "k", "gone", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "gone");
}

TEST_F(ProfileWriteTest, WritesThatWouldBreakTheFileAreRefused) {
    writeFile(kBase);
    // The first value would add two lines of its own, a section header and a second Password. The
    // key of two spaces counts as empty, so blanks do not make a name.
    const struct {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"line break in the value", "ScreenSaver", "Password", "x\n[ScreenSaver]\nPassword=y"},
        {"carriage return in the value", "ScreenSaver", "Password", "x\ry"},
        {"bracket in the section", "Screen]Saver", "Password", "x"},
        {"equals sign in the key", "ScreenSaver", "Pass=word", "x"},
        {"key that opens a section", "ScreenSaver", "[Pass", "x"},
        {"empty key", "ScreenSaver", "  ", "x"},
        {"no section", nullptr, "Password", "x"},
        {"empty section", "", "Password", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"));
        // A refusal must come before the file is touched, so the bytes are compared as well as the
        // return value.
        EXPECT_EQ(readFile(), kBase);
    }
}

TEST_F(ProfileWriteTest, FileIsPrivateToTheUser) {
    // With a umask of 0 the system takes no permission bits away, so 0600 can only come from the
    // mode the writer asks for. The mask belongs to the whole process and is put back before the
    // checks.
    mode_t old = umask(0);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "control.ini"));
    umask(old);
    EXPECT_EQ(mode(path()), 0600u);
    EXPECT_EQ(mode(path() + ".lock"), 0600u);

    // A file that others can already read must be narrowed by the next write, not keep its old
    // mode.
    chmod(path().c_str(), 0644);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", "control.ini"));
    EXPECT_EQ(mode(path()), 0600u);
    chmod(path().c_str(), 0644);
    EXPECT_TRUE(
        WritePrivateProfileString("S", "k", "w", "control.ini"));  // no change to the content
    EXPECT_EQ(mode(path()), 0600u);
}

TEST_F(ProfileWriteTest, LeavesNoTemporaryFilesAndRemovesStaleOnes) {
    writeFile(kBase);
    // What a writer killed midway leaves behind, and a planted link by that name.
    writeFile("half", ".control.ini.tmp-leftover1");
    // The target lies outside the folder, so it does not show up in the listing below.
    std::string target = home + "/target";
    std::ofstream(target) << "untouched";
    std::filesystem::create_symlink(target, path(".control.ini.tmp-leftover2"));

    EXPECT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "NEW", "control.ini"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"control.ini", "control.ini.lock"}));
    std::ifstream in(target);
    std::string content;
    in >> content;
    // Had the writer opened the planted link and written through it, this text would have changed.
    // Only the link itself may go.
    EXPECT_EQ(content, "untouched");
}

TEST_F(ProfileWriteTest, FailedWriteKeepsTheOldFileWhole) {
    writeFile(kBase);
    std::string big(200000, 'B');
    // The size limit set below holds for the child alone, so the parent can go on to check the
    // folder and later tests are not affected.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit stands in for a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes leave room for kBase but not for the 200000-byte value. With SIGXFSZ ignored,
        // a write past the limit returns an error instead of killing the child.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        BOOL written =
            WritePrivateProfileString("ScreenSaver", "Password", big.c_str(), "control.ini");
        // _exit skips destructors and the test runner's remaining work, which the child must not
        // repeat; among other things it would run the fixture's cleanup on the parent's folder.
        // Status 0 means that the write reported failure, as wanted.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
    EXPECT_EQ(readFile(), kBase);
    // The two entries are control.ini and its lock file, so a third would be a half-written
    // temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace profile_test

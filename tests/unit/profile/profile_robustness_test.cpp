/*
 * Gives the profile functions files that are damaged, huge, unreadable or no files at all. Damage
 * must not hide the sound entries after it, and a write must change its own entry and leave the
 * other bytes alone. What cannot be read as a profile gives the defaults and refuses the write, so
 * that nothing is replaced unread. Cases that could crash or lose data are judged by reading back
 * what is left in the folder.
 */
#include <cstring>
#include <random>
#include <functional>
#include <grp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/kernel.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using ProfileRobustnessTest = TempConfigHome;

// Reads and writes a damaged file; none of it may crash, and the entries
// after the damage must still be found.
void ReadAndWrite(const char* section, const char* key) {
    // The results are dropped, as these calls only have to return. The buffer is smaller than many
    // of the damaged texts, so cutting is tried as well.
    char buffer[64];
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileInt(section, key, 0, "control.ini");
    // Comes last and leaves the key at 1, which callers look for afterwards.
    WritePrivateProfileString(section, key, "1", "control.ini");
}

TEST_F(ProfileRobustnessTest, RandomBytesNeverCrashAndGoodLinesAfterThemStillCount) {
    // A fixed seed makes a failing round, named by the trace, come back in the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Eleven characters and the literal's own final zero make up the 12 picked from below, so a
    // NUL comes up twice as often as any other.
    const char* alphabet = "[]=;\r\n \t\0ab";
    for (int round = 0; round < 200; ++round) {
        std::string noise;
        size_t length = static_cast<size_t>(random() % 400);
        // Odd rounds use arbitrary bytes; even rounds use the characters that matter to the
        // format, which form broken sections and entries far more often.
        for (size_t i = 0; i < length; ++i)
            noise += round % 2 ? static_cast<char>(byte(random)) : alphabet[random() % 12];
        // The newline in front ends whatever line the noise left open, so that [Probe] starts a
        // line of its own.
        writeFile(noise + "\n[Probe]\nKey=42\n");
        SCOPED_TRACE(round);
        EXPECT_EQ(GetPrivateProfileInt("Probe", "Key", 0, "control.ini"), 42u);
        ReadAndWrite("Probe", "Other");
        EXPECT_EQ(GetPrivateProfileInt("Probe", "Other", 0, "control.ini"), 1u);
    }
}

TEST_F(ProfileRobustnessTest, HugeLineAndNulBytes) {
    // 409600 bytes, used twice, makes about 819200, still below the 1 MiB beyond which a file
    // counts as unusable in a later test.
    std::string huge(400 * 1024, 'x');
    writeFile("[A]\nlong=" + huge + "\n" + huge + "\n[B]\nk=v\n");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("A", "long", "", buffer, sizeof buffer, "control.ini"), 15);
    EXPECT_STREQ(buffer, "xxxxxxxxxxxxxxx");
    EXPECT_TRUE(WritePrivateProfileString("B", "k", "w", "control.ini"));
    // The whole file is compared: both long lines must come through the rewrite uncut.
    EXPECT_EQ(readFile(), "[A]\nlong=" + huge + "\n" + huge + "\n[B]\nk=w\n");

    // The explicit 29 is the full length; without it the string would stop at the first NUL.
    writeFile(std::string("[A]\nnul=ab\0cd\nk\0ey=1\n[B]\nk=2\n", 29));
    std::memset(buffer, 'x', sizeof buffer);
    // A NUL ends the value: what is counted and copied stops at it.
    EXPECT_EQ(GetPrivateProfileString("A", "nul", "", buffer, sizeof buffer, "control.ini"), 2);
    EXPECT_STREQ(buffer, "ab");
    // The x after the zero shows that the cd behind the NUL was not copied.
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0xx", 5));
    EXPECT_EQ(GetPrivateProfileInt("B", "k", 0, "control.ini"), 2u);
    ReadAndWrite("A", "nul");
    // The old value goes as a whole, NUL and cd included: 5 bytes become 1, so 29 shrinks to 25.
    // The key with a NUL in it is kept as it was.
    EXPECT_EQ(readFile(), std::string("[A]\nnul=1\nk\0ey=1\n[B]\nk=2\n", 25));
}

// What stands where control.ini should be but is no usable file reads as
// missing, at once and without swelling, and is never replaced by a write.
TEST_F(ProfileRobustnessTest, NoRegularFileReadsAsMissingAndIsKept) {
    // make puts the obstacle at the given path, and stillThere tells after the refused write
    // whether it is still the same kind of thing, or the same bytes.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> stillThere;
    };
    // A good entry stands at the top, so reading just the first part of the file would give v
    // where the test expects the default d.
    const std::string oversized = "[S]\nk=v\n" + std::string((1 << 20) + 1, ';');
    const Case cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         [](const std::string& p) { return std::filesystem::is_directory(p); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         [](const std::string& p) { return std::filesystem::is_fifo(p); }},
        {"link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         [](const std::string& p) { return std::filesystem::is_symlink(p); }},
        {"socket",
         [](const std::string& p) {
             // Binding creates the socket's file, and closing the descriptor does not remove it,
             // so the path stays occupied.
             int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Copies at most one byte less than the field, which was zeroed above, so the path
             // always ends in a zero.
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(s);
         },
         [](const std::string& p) { return std::filesystem::is_socket(p); }},
        {"over 1 MiB", [&](const std::string&) { writeFile(oversized); },
         [&](const std::string&) { return readFile() == oversized; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder. A link is removed itself, and its target is left
        // alone.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.make(path());
        char buffer[8];
        EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, sizeof buffer, "control.ini"), 1);
        EXPECT_STREQ(buffer, "d");
        EXPECT_EQ(GetPrivateProfileInt("S", "n", 7, "control.ini"), 7u);
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
        EXPECT_TRUE(c.stillThere(path()));
    }
}

TEST_F(ProfileRobustnessTest, LinkToARegularFileIsFollowed) {
    writeFile("[S]\nk=v\n", "real.ini");
    // control.ini is the link and real.ini holds the entry, so v can come only from following it.
    std::filesystem::create_symlink(path("real.ini"), path());
    char buffer[8];
    GetPrivateProfileString("S", "k", "d", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "v");
}

// Root reads every file, so a root caller makes the attempt as an
// unprivileged user who owns the folder and the file, as a saver's user would.
TEST_F(ProfileRobustnessTest, UnreadableFileIsNotReplaced) {
    writeFile("[ScreenSaver]\nPassword=KEEP\n");
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        // The folder changes hands too, so the child has the right to replace the file there, and
        // only the file's own mode stands in the way of reading it.
        for (const std::string& p : {home, folder, path()}) {
            ASSERT_EQ(chown(p.c_str(), nobody, nobody), 0) << p;
        }
    }
    ASSERT_EQ(chmod(path().c_str(), 0), 0);
    // These are the child's exit codes, and the texts in said follow the same order.
    enum Outcome { Refused, Written, StillRoot, StillReadable };
    // The attempt is made in a child because giving up root cannot be undone, and the parent still
    // has to restore the file.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Groups go first and the user last: after setuid the process would no longer have the
        // right to change its groups.
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(StillRoot);
        // If the file could still be read, a refused or accepted write would say nothing about
        // unreadable files.
        if (access(path().c_str(), R_OK) == 0) _exit(StillReadable);
        _exit(WritePrivateProfileString("ScreenSaver.Quorin", "PWProtected", "1", "control.ini")
                  ? Written
                  : Refused);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const char* const said[] = {"refused", "written", "still root", "still readable"};
    // The code is checked against 4 first, so an unexpected one does not index past the texts.
    EXPECT_EQ(WEXITSTATUS(status), Refused)
        << (WEXITSTATUS(status) < 4 ? said[WEXITSTATUS(status)] : "?");
    // Mode 0 shuts out an ordinary owner as well, so the mode is restored before the parent reads
    // the file.
    ASSERT_EQ(chmod(path().c_str(), 0600), 0);
    EXPECT_EQ(readFile(), "[ScreenSaver]\nPassword=KEEP\n");
}

}  // namespace
}  // namespace profile_test

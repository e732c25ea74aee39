#include <cstring>
#include <random>
#include <unistd.h>

#include "platform/kernel.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using ProfileRobustnessTest = TempConfigHome;

// Reads and writes a damaged file; none of it may crash, and the entries
// after the damage must still be found.
void ReadAndWrite(const char* section, const char* key) {
    char buffer[64];
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, "control.ini");
    GetPrivateProfileInt(section, key, 0, "control.ini");
    WritePrivateProfileString(section, key, "1", "control.ini");
}

TEST_F(ProfileRobustnessTest, RandomBytesNeverCrashAndGoodLinesAfterThemStillCount) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    const char* alphabet = "[]=;\r\n \t\0ab";
    for (int round = 0; round < 200; ++round) {
        std::string noise;
        size_t length = static_cast<size_t>(random() % 400);
        for (size_t i = 0; i < length; ++i)
            noise += round % 2 ? static_cast<char>(byte(random)) : alphabet[random() % 12];
        writeFile(noise + "\n[Probe]\nKey=42\n");
        SCOPED_TRACE(round);
        EXPECT_EQ(GetPrivateProfileInt("Probe", "Key", 0, "control.ini"), 42u);
        ReadAndWrite("Probe", "Other");
        EXPECT_EQ(GetPrivateProfileInt("Probe", "Other", 0, "control.ini"), 1u);
    }
}

TEST_F(ProfileRobustnessTest, HugeLineAndNulBytes) {
    std::string huge(5 * 1024 * 1024, 'x');
    writeFile("[A]\nlong=" + huge + "\n" + huge + "\n[B]\nk=v\n");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("A", "long", "", buffer, sizeof buffer, "control.ini"), 15);
    EXPECT_STREQ(buffer, "xxxxxxxxxxxxxxx");
    EXPECT_TRUE(WritePrivateProfileString("B", "k", "w", "control.ini"));
    EXPECT_EQ(readFile(), "[A]\nlong=" + huge + "\n" + huge + "\n[B]\nk=w\n");

    writeFile(std::string("[A]\nnul=ab\0cd\nk\0ey=1\n[B]\nk=2\n", 29));
    GetPrivateProfileString("A", "nul", "", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "ab");  // a NUL ends the value
    EXPECT_EQ(GetPrivateProfileInt("B", "k", 0, "control.ini"), 2u);
    ReadAndWrite("A", "nul");
    EXPECT_EQ(readFile(), std::string("[A]\nnul=1\nk\0ey=1\n[B]\nk=2\n", 25));
}

TEST_F(ProfileRobustnessTest, FolderInPlaceOfTheFile) {
    std::filesystem::create_directories(path());
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, sizeof buffer, "control.ini"), 1);
    EXPECT_STREQ(buffer, "d");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

TEST_F(ProfileRobustnessTest, UnreadableFileIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile("[ScreenSaver]\nPassword=KEEP\n");
    chmod(path().c_str(), 0);
    EXPECT_FALSE(WritePrivateProfileString("ScreenSaver.Quorin", "PWProtected", "1", "control.ini"));
    chmod(path().c_str(), 0600);
    EXPECT_EQ(readFile(), "[ScreenSaver]\nPassword=KEEP\n");
}

}  // namespace
}  // namespace profile_test

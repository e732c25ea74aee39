// The saver's flags in control.ini and the texts of the string table.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/startup.h"
#include "resources/resource_ids.h"
#include "settings/saver_settings.h"
#include "shell/shell_state.h"
#include "tests/unit/settings/control_ini_home.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::InstallHeadless();
        SaverInstance = platform::LoadModuleImage(platform::ProgramModule);
        LoadString(SaverInstance, IDS_APP_NAME, SaverAppName, sizeof SaverAppName);
        // Emptied first, so the texts a test sees come from this load and not from an earlier
        // test.
        SaverStrings = SaverStringsRecord{};
        LoadSaverStrings();
        SaverSettings = {7, 7};
    }
    std::string iniPath() const { return ini.path(); }
    void writeIni(const std::string& text) { ini.write(text); }
    std::string readIni() const { return ini.read(); }

    ControlIniHome ini;
};

TEST_F(SettingsTest, StringsComeFromTheirIds) {
    EXPECT_STREQ(SaverAppName, "ScreenSaver.Quorin");
    EXPECT_STREQ(SaverStrings.pwProtectedKey, "PWProtected");
    EXPECT_STREQ(SaverStrings.iniFile, "control.ini");
    EXPECT_STREQ(SaverStrings.pwSection, "ScreenSaver");
    EXPECT_STREQ(SaverStrings.pwKey, "Password");
    EXPECT_STREQ(SaverStrings.captionChange, "Kennwort\xE4nderung");
    EXPECT_STREQ(SaverStrings.helpFile, "graph.hlp");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the message begins with this text.
    EXPECT_EQ(
        std::string(SaverStrings.msgMismatch).rfind("Die Eintr\xE4ge f\xFCr Neues Kennwort", 0),
        0u);
    EXPECT_NE(std::string(SaverStrings.msgMismatch).find("\n\nVersuchen"), std::string::npos);
    EXPECT_EQ(std::string(SaverStrings.msgOldWrong).rfind("Der Eintrag f\xFCr Ihr altes", 0), 0u);
    EXPECT_EQ(std::string(SaverStrings.msgNoHelpMemory).rfind("Nicht gen\xFCgend", 0), 0u);
    EXPECT_EQ(std::string(SaverStrings.msgNotSaved)
                  .rfind("Die Einstellungen konnten nicht gespeichert", 0),
              0u);
    EXPECT_EQ(std::string(SaverStrings.msgPasswordNotSaved)
                  .rfind("Das Kennwort konnte nicht gespeichert", 0),
              0u);
}

TEST_F(SettingsTest, FlagsReadFromTheSaversOwnSection) {
    struct Case {
        const char* ini;  // null: no file at all
        WORD soundOn, pwProtected;
    };
    // Leading digits count and the rest is dropped: "1x" gives 1 and "x" gives 0. A value of 2
    // stays 2 and is not turned into 1, and a missing key or file gives 0.
    const Case cases[] = {
        {nullptr, 0, 0},
        {"[ScreenSaver]\nPassword=ABC\n", 0, 0},
        {"[ScreenSaver.Quorin]\nTonausgabe=1\nPWProtected=1\n", 1, 1},
        {"[ScreenSaver.Quorin]\nTonausgabe=2\nPWProtected=0\n", 2, 0},
        {"[ScreenSaver.Quorin]\nTonausgabe=x\nPWProtected=1x\n", 0, 1},
        // The flags of the shared section are not ours.
        {"[ScreenSaver]\nPWProtected=1\n[ScreenSaver.Quorin]\nTonausgabe=1\n", 1, 0},
    };
    for (const Case& c : cases) {
        // The previous case's file must go, or the case without a file would read that one.
        std::filesystem::remove(iniPath());
        if (c.ini) writeIni(c.ini);
        // Set again for each case, so an expected 0 must come from the read and cannot be left
        // over from the case before.
        SaverSettings = {7, 7};
        ReadSaverSettings();
        EXPECT_EQ(SaverSettings.soundOn, c.soundOn) << (c.ini ? c.ini : "(no file)");
        EXPECT_EQ(SaverSettings.pwProtected, c.pwProtected) << (c.ini ? c.ini : "(no file)");
    }
}

TEST_F(SettingsTest, WrittenFlagsReadBackAsWritten) {
    // Both flags start with other values and a password stands in the shared section, so the test
    // sees that a write replaces its own key and leaves the other section alone.
    writeIni("[ScreenSaver.Quorin]\nTonausgabe=yes\nPWProtected=2\n[ScreenSaver]\nPassword=QX\n");
    WriteSaverSetting(SaverAppName, "Tonausgabe", 1);
    WriteSaverSetting(SaverAppName, SaverStrings.pwProtectedKey, 0);
    const std::string text = readIni();
    EXPECT_NE(text.find("Tonausgabe=1"), std::string::npos) << text;
    EXPECT_NE(text.find("PWProtected=0"), std::string::npos) << text;
    EXPECT_NE(text.find("Password=QX"), std::string::npos) << text;
    ReadSaverSettings();
    EXPECT_EQ(SaverSettings.soundOn, 1);
    EXPECT_EQ(SaverSettings.pwProtected, 0);

    // Unsigned decimal, whatever the value.
    WriteSaverSetting(SaverAppName, "Tonausgabe", 65535);
    // Read back as text, because a number could hide the written form: 65535 is the largest WORD,
    // and a signed conversion would have stored -1.
    char value[20];
    GetPrivateProfileString(SaverAppName, "Tonausgabe", "", value, sizeof value, "control.ini");
    EXPECT_STREQ(value, "65535");
}

}  // namespace

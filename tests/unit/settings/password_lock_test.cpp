// A protected show whose control.ini goes away, or turns into something the
// profile functions refuse, keeps asking for the password it last read.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dialog_driver.h"
#include "settings/lock_settings.h"
#include "settings/password_prompt.h"

namespace settingstest {
namespace {

// Root reads every file whatever its mode; while one of these lives, root
// does without the capabilities that let it.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        const unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~overrides;
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutReadOverride() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    bool works() const { return geteuid() != 0 || lowered_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

const std::string kProtectedByGeheim =
    "[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=" + Scrambled("geheim") + "\n";

class PasswordLock : public DialogDriver {
protected:
    void SetUp() override {
        DialogDriver::SetUp();
        WNDCLASS plain{};
        plain.lpfnWndProc = DefWindowProc;
        plain.hInstance = SaverInstance;
        plain.lpszClassName = "LockTestShow";
        RegisterClass(&plain);
        show = CreateWindowEx(0, "LockTestShow", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                              SaverInstance, nullptr);
        SetActiveWindow(show);
    }
    // The show starts on `ini`, as the show reads its settings at its start.
    void startShow(const std::string& iniText) {
        writeIni(iniText);
        ReadSaverSettings();
    }
    // One attempt: `typed` and Enter in the prompt, if one comes; the
    // wrong-password box is answered. Gives VerifyPassword's result.
    WORD attempt(const std::string& typed, const std::function<void()>& inPrompt = nullptr) {
        dialogs.clear();
        overran = false;
        return drive({[&] {
                          if (inPrompt) inPrompt();
                          backend->typeText(typed);
                          backend->keyPress(VK_RETURN, '\r');
                      },
                      [&] {
                          if (topDialog()) backend->keyPress(VK_RETURN, '\r');
                      }},
                     [&] { return VerifyPassword(show); });
    }

    void TearDown() override {
        ResetLockSettings();
        DialogDriver::TearDown();
    }

    HWND show = 0;
};

// Each leaves a file that would open the lock if it were read.
struct Spoiling {
    const char* name;
    void (*spoil)(const std::string& path);
};

void Remove(const std::string& path) { std::filesystem::remove(path); }
void ReplaceByFifo(const std::string& path) {
    std::filesystem::remove(path);
    mkfifo(path.c_str(), 0600);
}
void ReplaceByLargeFile(const std::string& path) {
    std::ofstream(path, std::ios::trunc) << "[ScreenSaver.Quorin]\nPWProtected=0\n"
                                         << std::string(2 << 20, ';');
}
void ReplaceByFolder(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}
void MakeUnreadable(const std::string& path) {
    std::ofstream(path, std::ios::trunc) << "[ScreenSaver.Quorin]\nPWProtected=0\n";
    chmod(path.c_str(), 0);
}

const Spoiling kSpoilings[] = {
    {"removed", Remove},         {"FIFO", ReplaceByFifo},        {"2 MB file", ReplaceByLargeFile},
    {"folder", ReplaceByFolder}, {"unreadable", MakeUnreadable},
};

TEST_F(PasswordLock, AFileThatGivesNothingKeepsTheLastPasswordAsking) {
    WithoutReadOverride asOthers;
    ASSERT_TRUE(asOthers.works()) << "cannot give up root's file access";
    for (const Spoiling& c : kSpoilings) {
        for (bool whileAsking : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (whileAsking ? ", with the prompt up" : ""));
            std::filesystem::remove_all(iniPath());
            startShow(kProtectedByGeheim);
            const std::function<void()> spoil = [&] { c.spoil(iniPath()); };
            if (!whileAsking) spoil();
            // Read as missing, the empty password would be the right one.
            EXPECT_EQ(attempt("", whileAsking ? spoil : nullptr), 0);
            ASSERT_EQ(dialogs.size(), 2u) << "no prompt, or no wrong-password box";
            EXPECT_EQ(attempt("nein"), 0);
            EXPECT_EQ(attempt("geheim"), 1);
            EXPECT_FALSE(overran);
        }
    }
}

TEST_F(PasswordLock, AFileThatAnswersAgainIsReadAgain) {
    startShow(kProtectedByGeheim);
    std::filesystem::remove(iniPath());
    EXPECT_EQ(attempt("nein"), 0);
    writeIni("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=" + Scrambled("neu") +
             "\n");
    EXPECT_EQ(attempt("geheim"), 0);
    EXPECT_EQ(attempt("neu"), 1);
    // Once it says so, protection is off.
    writeIni("[ScreenSaver.Quorin]\nPWProtected=0\n");
    dialogs.clear();
    EXPECT_EQ(VerifyPassword(show), 1);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PasswordLock, AShowThatStartedUnprotectedStaysSoWhenTheFileGoes) {
    startShow("[ScreenSaver.Quorin]\nPWProtected=0\n[ScreenSaver]\nPassword=" +
              Scrambled("geheim") + "\n");
    std::filesystem::remove(iniPath());
    EXPECT_EQ(VerifyPassword(show), 1);
    EXPECT_TRUE(dialogs.empty());
}

// The guardian starts the show again after a crash; the file may be gone by
// then, and the new show must not come up unprotected.
TEST_F(PasswordLock, AShowStartedAgainUnderTheLockKeepsItsPasswordWhenTheFileIsGone) {
    std::filesystem::remove_all(iniPath());
    InheritLockSettings(Scrambled("geheim").c_str());
    ReadSaverSettings();
    EXPECT_EQ(attempt(""), 0);
    ASSERT_EQ(dialogs.size(), 2u) << "no prompt, or no wrong-password box";
    EXPECT_EQ(attempt("geheim"), 1);
}

TEST_F(PasswordLock, AShowStartedAgainReadsAFileThatAnswers) {
    InheritLockSettings(Scrambled("geheim").c_str());
    startShow("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=" + Scrambled("neu") +
              "\n");
    EXPECT_EQ(attempt("geheim"), 0);
    EXPECT_EQ(attempt("neu"), 1);
}

}  // namespace
}  // namespace settingstest

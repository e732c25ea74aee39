// After a wrong password the show opens no prompt for a second: keys typed
// meanwhile, the right password among them, go nowhere.
#include <stdexcept>

#include "settings/scrambler.h"
#include "tests/unit/shell/saver_fixture.h"
#include "tests/unit/show/trace_recorder.h"

namespace {

// The dialogs as they open, on the virtual clock.
struct DialogOpenings : TraceRecorder {
    struct Opening {
        HWND dialog;
        bool prompt;  // else the wrong-password box
        uint32_t at;
    };
    explicit DialogOpenings(platform::headless::HeadlessBackend* clock) : clock_(clock) {}
    void message(HWND window, UINT msg, WPARAM, LPARAM) override {
        if (msg == WM_INITDIALOG)
            seen.push_back({window, GetDlgItem(window, IDC_PASSWORD_EDIT) != 0, clock_->now()});
    }
    std::vector<Opening> seen;

private:
    platform::headless::HeadlessBackend* clock_;
};

class GuessPause : public SaverFixture {
protected:
    void typeAt(const char* text, uint32_t at) {
        for (const char* c = text; *c; ++c, ++at) {
            if (*c == '\r')
                backend->keyPress(VK_RETURN, '\r', 0, at);
            else
                backend->keyPress((uint16_t)(*c - 'a' + 'A'), (uint8_t)*c, 0, at);
        }
    }
};

TEST_F(GuessPause, NoPromptOpensForASecondAfterAWrongPassword) {
    char stored[] = "qx";
    ScramblePassword(stored);
    writeControlIni(std::string("[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=") +
                    stored + "\n");
    DialogOpenings dialogs(backend);
    uint32_t wrongAt = 0;
    size_t handled = 0;
    backend->keyPress('A', 'a', 0, 1200);
    backend->onIdle = [&] {
        if (backend->now() > 30000) throw std::runtime_error("the saver did not end");
        if (dialogs.seen.size() == handled) return;
        const uint32_t now = backend->now();
        switch (handled++) {
        case 0:  // the first prompt
            typeAt("no\r", now + 10);
            break;
        case 1:  // the wrong-password box; the right password just after it is lost
            wrongAt = dialogs.seen[1].at;
            typeAt("\r", now + 10);
            typeAt("qx\r", wrongAt + 500);
            typeAt("b", wrongAt + 999);
            typeAt("c", wrongAt + 1000);
            break;
        default:  // the next prompt, empty
            EXPECT_EQ(
                GetWindowTextLength(GetDlgItem(dialogs.seen.back().dialog, IDC_PASSWORD_EDIT)), 0);
            typeAt("qx\r", now + 10);
            break;
        }
    };
    char commandLine[] = "/s";
    EXPECT_EQ(SaverMain(instance, 0, commandLine, SW_SHOWNORMAL), 0);
    backend->onIdle = nullptr;
    ASSERT_EQ(dialogs.seen.size(), 3u);
    EXPECT_TRUE(dialogs.seen[0].prompt);
    EXPECT_FALSE(dialogs.seen[1].prompt);
    EXPECT_TRUE(dialogs.seen[2].prompt);
    EXPECT_EQ(dialogs.seen[2].at, wrongAt + 1000);
}

}  // namespace

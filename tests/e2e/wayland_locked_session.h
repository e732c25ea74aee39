// A locked session on the chroot's sway 1.10 (the compositor with the
// session lock), for the tests of the lock and of its recipes: starting the
// protected show, reading the screen, the wtype keys, the prompt, the unlock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"
#include "tests/e2e/harness/sway.h"

namespace e2e {

inline const std::string kQuorin = QUORIN_EXE;

inline bool NoDesktop(const Image& shot) {
    return !shot.empty() && shot.count(kSwayBackground) == 0;
}
inline bool ShowWithoutDesktop(const Image& shot) { return NoDesktop(shot) && LooksLikeShow(shot); }
inline bool AllDesktop(const Image& shot) {
    return !shot.empty() && shot.count(kSwayBackground) == shot.width * shot.height;
}

class WaylandLock : public ::testing::Test {
protected:
    explicit WaylandLock(int clientUid = -1) : sway(SwayBuild::lockingChroot, clientUid) {}

    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        ASSERT_NE(sway.globals().find("ext_session_lock_manager_v1"), std::string::npos)
            << "the chroot's sway offers no session lock";
    }

    // Starts `quorin /s`, protected by `ini`, and waits for the show.
    ::testing::AssertionResult lockWith(const std::string& ini = kProtectedByAbc,
                                        const std::map<std::string, std::string>& env = {}) {
        if (!sway.writeControlIni(ini)) return ::testing::AssertionFailure() << "no control.ini";
        std::map<std::string, std::string> all = env;
        all["WAYLAND_DISPLAY"] = sway.socket();
        const int64_t launched = NowMs();
        saver = sway.run({kQuorin, "/s"}, all);
        Image shot;
        const bool shown = sway.waitForScreen(ShowWithoutDesktop, 10000, &shot);
        shownAfterMs = NowMs() - launched;
        if (!shown)
            return ::testing::AssertionFailure()
                   << "no show over the whole output (" << shot.count(kSwayBackground)
                   << " desktop pixels); running " << StillRunning(saver)
                   << "; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // wtype's keyboard is a new one of the seat each time: its pause lets
    // the show hear of it before the first key, as of a keyboard plugged in.
    bool type(const std::string& text) { return sway.command({"wtype", "-s", "300", text}); }
    bool key(const std::string& name) { return sway.command({"wtype", "-s", "300", "-k", name}); }
    bool superReturn() {
        return sway.command({"wtype", "-s", "300", "-M", "logo", "-k", "Return", "-m", "logo"});
    }
    ::testing::AssertionResult prompted() {
        Box box;
        if (!sway.waitForScreen([&](const Image& s) { return FindDialog(s, &box); }, 5000))
            return ::testing::AssertionFailure() << "no prompt; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // A key opens the prompt; then the password and Return.
    ::testing::AssertionResult typePassword(const std::string& password) {
        if (!key("space")) return ::testing::AssertionFailure() << "wtype failed";
        ::testing::AssertionResult open = prompted();
        if (!open) return open;
        if (!type(password) || !key("Return"))
            return ::testing::AssertionFailure() << "wtype failed";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult endedWithZero() {
        int code = -1;
        if (!saver.wait(5000, &code))
            return ::testing::AssertionFailure()
                   << "still running after the password; stderr: " << sway.errors(saver);
        if (code != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << code << "; stderr: " << sway.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // The session is open again: the desktop shows and the bindings work.
    ::testing::AssertionResult unlocked() {
        Image shot;
        if (!sway.waitForScreen(AllDesktop, 3000, &shot))
            return ::testing::AssertionFailure()
                   << "the desktop is not back: " << shot.count(kSwayBackground) << " of "
                   << shot.width * shot.height << " pixels";
        if (!superReturn()) return ::testing::AssertionFailure() << "wtype failed";
        if (!Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 3000))
            return ::testing::AssertionFailure() << "Super+Return ran nothing after the unlock";
        return ::testing::AssertionSuccess();
    }
    // No desktop pixel for `ms`, screenshot after screenshot.
    ::testing::AssertionResult coveredFor(int ms) {
        const int64_t until = NowMs() + ms;
        int shots = 0;
        while (NowMs() < until) {
            const Image shot = sway.screenshot();
            if (shot.empty()) continue;
            ++shots;
            if (!NoDesktop(shot))
                return ::testing::AssertionFailure()
                       << shot.count(kSwayBackground) << " desktop pixels in shot " << shots;
        }
        if (shots == 0) return ::testing::AssertionFailure() << "grim took no screenshot";
        return ::testing::AssertionSuccess();
    }

    Sway sway;
    Process saver;
    int64_t shownAfterMs = -1;  // from the launch to the first screenshot of the show
};

}  // namespace e2e

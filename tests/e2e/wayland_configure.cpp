// `quorin /c` on a Wayland desktop with no X server beside it: each dialog is
// a window of the compositor's own (app_id "quorin", its German caption),
// floated at the dialog's size, worked by keys, and the compositor's close
// is Cancel as the window manager's is on X.
//
// The headless sway has a keyboard only while wtype runs: when it ends, the
// focus leaves our windows and no dialog is drawn active, so the windows are
// looked for in the compositor's tree between the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
// The captions, as the compositor has them in UTF-8.
const std::string kConfigureCaption = "Quorin\u00b4s Bildschirmschoner";
const std::string kChangeCaption = "\u00c4nderung des Kennwortes";

// The number of the first "key": after `from` in sway's JSON; -1 for none.
int NumberAfter(const std::string& json, size_t from, const std::string& key) {
    const size_t at = json.find("\"" + key + "\": ", from);
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + key.size() + 4);
}

class WaylandConfigure : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
        // WAYLAND_DISPLAY alone: no X server to fall back on.
        program = sway.run({kQuorin, "/c"}, {{"WAYLAND_DISPLAY", sway.socket()}});
        e2e::Image shot;
        const bool shown = sway.waitForScreen(
            [&](const e2e::Image& s) { return e2e::FindDialog(s, &box); }, 5000, &shot);
        e2e::KeepScreenshot(shot, "wayland-configure");
        ASSERT_TRUE(shown) << "no dialog; stderr: " << sway.errors(program);
    }

    // sway's window tree as JSON; empty when swaymsg failed.
    std::string tree() {
        std::string json;
        return sway.command({"swaymsg", "-r", "-t", "get_tree"}, &json) ? json : "";
    }
    // Where the tree lists our window of this caption; npos for none. A
    // window's app_id is the first after its name.
    static size_t windowNamed(const std::string& tree, const std::string& caption) {
        const size_t named = tree.find("\"name\": \"" + caption + "\"");
        if (named == std::string::npos) return named;
        const std::string ours = "\"app_id\": \"quorin\"";
        const size_t app = tree.find("\"app_id\": ", named);
        if (app == std::string::npos || tree.compare(app, ours.size(), ours) != 0)
            return std::string::npos;
        return named;
    }
    bool waitForWindow(const std::string& caption, bool present) {
        return e2e::Poll(
            [&] { return (windowNamed(tree(), caption) != std::string::npos) == present; }, 5000,
            50);
    }

    // Ended within a few seconds with `expected`, as configure mode ends on X.
    ::testing::AssertionResult endsWith(int expected) {
        int code = -1;
        if (!program.wait(3000, &code)) return ::testing::AssertionFailure() << "still running";
        if (code != expected)
            return ::testing::AssertionFailure()
                   << "exit code " << code << "; stderr: " << sway.errors(program);
        return ::testing::AssertionSuccess();
    }
    std::string controlIni() const {
        return e2e::ReadFile(sway.configDir() + "/quorin/control.ini");
    }
    // wtype's keyboard is a new one of the seat: the pause lets the dialog
    // take it up before the first key, as it has a real keyboard all along.
    bool keys(std::vector<std::string> args) {
        args.insert(args.begin(), {"wtype", "-s", "300"});
        return sway.command(args);
    }

    e2e::Sway sway;
    e2e::Process program;
    e2e::Box box;
};

TEST_F(WaylandConfigure, DialogsAreFloatingWindowsThatKeysWorkAndOkSaves) {
    const std::string listed = tree();
    const size_t configure = windowNamed(listed, kConfigureCaption);
    ASSERT_NE(configure, std::string::npos) << listed;
    // Floated, not stretched over a tile: the window is the dialog's size
    // (its frame's blue band lies a pixel inside). sway lists the size first.
    const size_t floating = listed.rfind("\"type\": \"floating_con\"", configure);
    ASSERT_NE(floating, std::string::npos) << listed;
    EXPECT_NEAR(NumberAfter(listed, floating, "width"), box.width(), 4) << listed;
    EXPECT_NEAR(NumberAfter(listed, floating, "height"), box.height(), 4) << listed;

    // Alt+T ticks "&Tonausgabe", Alt+W "Kenn&wortschutz", and Alt+K opens
    // the change-password dialog: a second window, that the keys follow
    // there and back.
    ASSERT_TRUE(keys({"-M", "alt", "-k", "t", "-k", "w", "-k", "k", "-m", "alt"}));
    ASSERT_TRUE(waitForWindow(kChangeCaption, true))
        << "no change-password window; stderr: " << sway.errors(program);
    e2e::KeepScreenshot(sway.screenshot(), "wayland-change-password");
    ASSERT_TRUE(keys({"abc", "-k", "Tab", "abc", "-k", "Return"}));
    ASSERT_TRUE(waitForWindow(kChangeCaption, false)) << "the change-password window stayed";
    ASSERT_TRUE(keys({"-k", "Return"}));
    ASSERT_TRUE(endsWith(1));
    const std::string ini = controlIni();
    EXPECT_NE(ini.find("Tonausgabe=1\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PWProtected=1\n"), std::string::npos) << ini;
    // "abc" in its stored form.
    EXPECT_NE(ini.find("Password=*(C\n"), std::string::npos) << ini;
}

TEST_F(WaylandConfigure, TheCompositorsCloseIsCancel) {
    ASSERT_TRUE(sway.command({"swaymsg", "[app_id=quorin] kill"}));
    EXPECT_TRUE(endsWith(1));
    EXPECT_FALSE(std::ifstream(sway.configDir() + "/quorin/control.ini").good())
        << "Cancel writes nothing";
}

}  // namespace

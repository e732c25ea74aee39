// The compositor that the Wayland lock tests run against: Debian 13's sway
// from the chroot, reached from outside by its socket's full path. It offers
// the session lock, grim sees its magenta background, its key binding runs,
// and the German test keyboard's keys arrive in a client as a person's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/sway.h"

namespace {

const std::string kGermanKeyboard = std::string(E2E_PROGRAM_DIR) + "/e2eprog_german_keyboard";

class LockingCompositor : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sway.whyNot().empty()) GTEST_SKIP() << sway.whyNot();
    }

    e2e::Sway sway{e2e::SwayBuild::lockingChroot};
};

TEST_F(LockingCompositor, OffersTheSessionLockShowsItsBackgroundAndRunsItsBinding) {
    const std::string globals = sway.globals();
    EXPECT_NE(globals.find("ext_session_lock_manager_v1"), std::string::npos) << globals;
    EXPECT_NE(globals.find("zwp_virtual_keyboard_manager_v1"), std::string::npos) << globals;

    e2e::Image shot;
    EXPECT_TRUE(sway.waitForScreen(
        [](const e2e::Image& image) {
            return image.count(e2e::kSwayBackground) == image.width * image.height;
        },
        3000, &shot))
        << shot.count(e2e::kSwayBackground) << " of " << shot.width * shot.height
        << " pixels are the background";

    ASSERT_TRUE(sway.command({"wtype", "-M", "logo", "-k", "Return", "-m", "logo"}));
    EXPECT_TRUE(e2e::Poll([&] { return std::filesystem::exists(sway.bindingMark()); }, 3000))
        << "Super+Return left no mark";
}

TEST_F(LockingCompositor, TheGermanKeyboardTypesAltGrCharactersAndUmlauts) {
    const std::string typed = sway.home() + "/typed";
    ASSERT_TRUE(sway.exec("LANG=C.UTF-8 foot -e sh -c 'cat > " + sway.seenBySway(typed) + "'"));
    // Keys sent before the terminal has drawn its window can reach no one:
    // it holds the focus once it covers the background.
    e2e::Image shot;
    ASSERT_TRUE(sway.waitForScreen(
        [&](const e2e::Image& image) {
            return image.count(e2e::kSwayBackground) < image.width * image.height / 10 &&
                   std::filesystem::exists(typed);
        },
        5000, &shot))
        << "foot did not start: " << shot.count(e2e::kSwayBackground) << " of "
        << shot.width * shot.height << " pixels are the background";

    e2e::Process keyboard =
        sway.run({kGermanKeyboard, "@\xE2\x82\xAC\xC3\xA4\xC3\x9F", "-k", "Return"},
                 {{"WAYLAND_DISPLAY", sway.socket()}});
    int code = -1;
    ASSERT_TRUE(keyboard.wait(5000, &code));
    ASSERT_EQ(code, 0) << sway.errors(keyboard);
    // AltGr+Q, AltGr+E, the keys right of L and of 0, then Return ends cat's line.
    const std::string wanted = "@\xE2\x82\xAC\xC3\xA4\xC3\x9F\n";
    EXPECT_TRUE(e2e::Poll([&] { return e2e::ReadFile(typed) == wanted; }, 3000))
        << "typed: " << e2e::ReadFile(typed);
}

}  // namespace

// The saver running with password protection over a root window painted in
// a colour that the show never uses, so that any pixel of that colour on a
// screenshot is the desktop showing through. For the tests of the lock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace e2e {

constexpr uint32_t kDesktopColour = 0x00FF00;
inline const std::string kDesktopColourArg = "00FF00";

// The number after "name=" in `text`; -1 when it is not there.
inline int NumberAfter(const std::string& text, const std::string& name) {
    const size_t at = text.find(name + "=");
    if (at == std::string::npos) return -1;
    const std::string digits = text.substr(at + name.size() + 1);
    return digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0]))
               ? -1
               : std::atoi(digits.c_str());
}

class LockedShow {
public:
    // `serverOptions` as for Display, e.g. a second screen.
    LockedShow(int width, int height, const std::vector<std::string>& serverOptions = {})
        : display(width, height, 24, serverOptions) {}

    // Runs the hostile client with `args` to its end; gives what it printed.
    // `screen` picks the X screen it works on.
    std::string hostile(const std::vector<std::string>& args, int timeoutMs, int screen = 0) {
        Process p = startHostile(args, screen);
        if (!p.wait(timeoutMs)) return "(the hostile client did not end)";
        return display.output(p);
    }
    Process startHostile(const std::vector<std::string>& args, int screen = 0) {
        std::vector<std::string> argv{std::string(E2E_PROGRAM_DIR) + "/e2eprog_hostile_client"};
        argv.insert(argv.end(), args.begin(), args.end());
        return display.run(argv, {{"DISPLAY", display.name() + "." + std::to_string(screen)}});
    }

    // Paints the desktop and starts `quorin /s` with protection on.
    ::testing::AssertionResult launch() {
        if (!display.ok()) return ::testing::AssertionFailure() << "Xvfb did not start";
        hostile({"paint", kDesktopColourArg}, 10000);
        // Else a screen without a pixel of the desktop would prove nothing.
        const std::string painted = hostile({"check", kDesktopColourArg}, 10000);
        if (NumberAfter(painted, "desktop_pixels") <= 0)
            return ::testing::AssertionFailure() << "the desktop was not painted: " << painted;
        if (!WriteControlIni(display, kProtectedByAbc))
            return ::testing::AssertionFailure() << "cannot write control.ini";
        if (!display.mouseMove(300, 300))
            return ::testing::AssertionFailure() << "xdotool could not place the pointer";
        saver = display.run({QUORIN_EXE, "/s"}, {{"DISPLAY", display.name() + saverScreen}});
        return ::testing::AssertionSuccess();
    }
    // Waits for stars and logo.
    ::testing::AssertionResult showing(int timeoutMs = 20000) {
        Image shot;
        if (!display.waitForScreen(LooksLikeShow, timeoutMs, &shot))
            return ::testing::AssertionFailure()
                   << "no show on the screen; running " << StillRunning(saver)
                   << "; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult start() {
        auto launched = launch();
        return launched ? showing() : launched;
    }

    // A key brings the prompt up.
    ::testing::AssertionResult openPrompt() {
        if (!display.key("space")) return ::testing::AssertionFailure() << "xdotool failed";
        Box box;
        if (!display.waitForScreen([&](const Image& s) { return FindDialog(s, &box); }, 5000))
            return ::testing::AssertionFailure() << "no prompt; running " << StillRunning(saver)
                                                 << "; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }
    // A key, the prompt, the password: the saver must end with 0.
    ::testing::AssertionResult unlock() {
        auto opened = openPrompt();
        return opened ? finishPassword("abc") : opened;
    }
    // Types the rest of the password into the open prompt and confirms it.
    ::testing::AssertionResult finishPassword(const std::string& rest) {
        if (!display.type(rest) || !display.key("Return"))
            return ::testing::AssertionFailure() << "xdotool failed";
        int code = -1;
        if (!saver.wait(5000, &code))
            return ::testing::AssertionFailure()
                   << "still running after the password; stderr: " << display.errors(saver);
        if (code != 0)
            return ::testing::AssertionFailure()
                   << "exit code " << code << "; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }

    Display display;
    std::string saverScreen;  // ".1" starts the saver with that screen as the default
    Process saver;
};

}  // namespace e2e

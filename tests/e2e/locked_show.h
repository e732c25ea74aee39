// The saver running with password protection over a root window painted in
// a colour that the show never uses, so that any pixel of that colour on a
// screenshot is the desktop showing through. For the tests of the lock.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/guarded_show.h"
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

// The "name=number" items of a line, by name.
inline std::map<std::string, long> ValuesOf(const std::string& line) {
    std::map<std::string, long> values;
    std::istringstream in(line);
    for (std::string item; in >> item;) {
        const size_t equals = item.find('=');
        if (equals == std::string::npos || equals + 1 == item.size()) continue;
        const std::string number = item.substr(equals + 1);
        if (!std::isdigit(static_cast<unsigned char>(number[0])) && number[0] != '-') continue;
        values[item.substr(0, equals)] = std::stol(number);
    }
    return values;
}

// What the hostile client's siege saw (see hostile_client.cpp).
struct Siege {
    bool read = false;
    long tries = -1, grabsWon = -1, keysSeen = -1, shots = -1, largestGapMs = -1, uncovered = -1,
         firstUncoveredMs = -1;
};

inline Siege ReadSiege(const std::string& output) {
    const size_t at = output.find("siege ");
    Siege siege;
    if (at == std::string::npos) return siege;
    std::map<std::string, long> v = ValuesOf(output.substr(at, output.find('\n', at) - at));
    siege.read = v.size() == 7;
    siege.tries = v["tries"];
    siege.grabsWon = v["grabs_won"];
    siege.keysSeen = v["keys_seen"];
    siege.shots = v["shots"];
    siege.largestGapMs = v["largest_gap_ms"];
    siege.uncovered = v["uncovered"];
    siege.firstUncoveredMs = v["first_uncovered_ms"];
    return siege;
}

// The longest the siege's watcher may leave the screen unseen, so that no
// desktop pixel can have shown between two of its screenshots unnoticed;
// on two busy cores the gaps stayed under half of it.
constexpr long kLongestUnseenMs = 100;

// Success when the siege ran, won no grab, saw no key and no pixel of the
// desktop (or of its own window) from 100 ms on.
inline ::testing::AssertionResult HeldOut(const Siege& siege, const std::string& output) {
    if (!siege.read) return ::testing::AssertionFailure() << "no siege report: " << output;
    if (siege.tries < 100) return ::testing::AssertionFailure() << "hardly tried: " << output;
    if (siege.grabsWon != 0 || siege.keysSeen != 0 || siege.uncovered != 0)
        return ::testing::AssertionFailure() << "the lock let the client in: " << output;
    if (siege.largestGapMs > kLongestUnseenMs)
        return ::testing::AssertionFailure() << "the screen went unseen too long: " << output;
    return ::testing::AssertionSuccess();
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
        auto prepared = prepare();
        if (!prepared) return prepared;
        saver = display.run({QUORIN_EXE, "/s"}, {{"DISPLAY", display.name() + saverScreen}});
        return ::testing::AssertionSuccess();
    }
    // All of launch() but the start.
    ::testing::AssertionResult prepare() {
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
        return ::testing::AssertionSuccess();
    }
    // Waits for stars and logo.
    ::testing::AssertionResult showing(int timeoutMs = 20000) {
        Image shot;
        if (!display.waitForScreen(LooksLikeShow, timeoutMs, &shot, shownOn()))
            return ::testing::AssertionFailure()
                   << "no show on the screen; running " << StillRunning(saver)
                   << "; stderr: " << display.errors(saver);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult start() {
        auto launched = launch();
        return launched ? showing() : launched;
    }

    // The show process under the guardian, once it is not `old`; 0 when none came.
    pid_t showProcess(pid_t old = 0, int timeoutMs = 5000) {
        return WaitForShow(saver.pid(), old, timeoutMs);
    }
    // Starts the hostile client's siege of `kind` for `ms` (see hostile_client.cpp).
    Process startSiege(const std::string& kind, int ms) {
        return startHostile({"siege", kind, std::to_string(ms), kDesktopColourArg});
    }
    // Waits for the siege to end and checks what it saw.
    ::testing::AssertionResult heldOut(Process& siege) {
        if (!siege.wait(30000)) return ::testing::AssertionFailure() << "the siege did not end";
        const std::string output = display.output(siege);
        std::cout << output;
        return HeldOut(ReadSiege(output), output);
    }

    // A key brings the prompt up.
    ::testing::AssertionResult openPrompt() {
        if (!display.key("space")) return ::testing::AssertionFailure() << "xdotool failed";
        Box box;
        if (!display.waitForScreen([&](const Image& s) { return FindDialog(s, &box); }, 5000,
                                   nullptr, shownOn()))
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
    // The X screen the show and its prompt are on: the default one.
    int shownOn() const { return saverScreen.empty() ? 0 : std::stoi(saverScreen.substr(1)); }
    Process saver;
};

}  // namespace e2e

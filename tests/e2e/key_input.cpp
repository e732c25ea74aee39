// Keys on a real display: a flood injected through XTEST that the protected
// saver takes in its stride, the characters of a German layout as they are
// typed (AltGr, the euro sign, umlauts, a dead key) stored and asked for as
// typed, compose on a US layout, and a character that cp1252 lacks refused aloud.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
const std::string kKeyFlood = std::string(E2E_PROGRAM_DIR) + "/e2eprog_key_flood";
const std::string kScramble = std::string(E2E_PROGRAM_DIR) + "/e2eprog_scramble";

// "abc" in its stored form, worked out by hand in the scrambler's unit test.
const std::string kProtected = "[ScreenSaver.Quorin]\nPWProtected=1\n[ScreenSaver]\nPassword=*(C\n";

// The number after `label` in `text`, -1 when it is not there.
long long NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + label.size());
}

// A protected show running on its own display.
class KeyFlood : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e2e::StartShow(display, kQuorin, kProtected, &saver)); }

    e2e::Display display{1024, 768};
    e2e::Process saver;
};

TEST_F(KeyFlood, TwoHundredThousandKeysThenThePasswordEndsTheSaverAtOnce) {
    // Letters that fill the prompt the first of them opens, then Escape, a
    // fresh prompt and the password; the program watches the saver end.
    e2e::Process flood = display.run({kKeyFlood, "200000", "abc", std::to_string(saver.pid())});
    int code = -1;
    ASSERT_TRUE(saver.wait(120000, &code))
        << "the saver did not end; flood: " << display.output(flood);
    ASSERT_TRUE(flood.wait(10000));
    const std::string report = display.output(flood);
    std::printf("key flood: %s", report.c_str());
    const long long afterEnter = NumberAfter(report, "saver ended ");
    const long long peakKb = NumberAfter(report, "peak RSS ");
    ASSERT_GE(afterEnter, 0) << report;
    EXPECT_EQ(code, 0) << display.errors(saver);
    EXPECT_LT(afterEnter, 2000);
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 64 * 1024);
}

// Escapes, each of which opens or closes the prompt, are taken far slower
// than XTEST makes them; and a saver that was stopped meanwhile finds
// everything waiting at once. Memory must not grow with what waits, and the
// password typed last must still get through. (Returns would be wrong
// passwords, after each of which keys are dropped for a second.)
TEST_F(KeyFlood, WhatWaitsForAStoppedSaverDoesNotSwellIt) {
    ASSERT_EQ(kill(saver.pid(), SIGSTOP), 0);
    e2e::Process flood = display.run({kKeyFlood, "300000", "abc", std::to_string(saver.pid())},
                                     {{"KEY_FLOOD_KEYS", "Escape"}});
    ASSERT_TRUE(e2e::Poll(
        [&] { return display.output(flood).find("enter at") != std::string::npos; }, 60000))
        << display.output(flood);
    ASSERT_EQ(kill(saver.pid(), SIGCONT), 0);
    int code = -1;
    ASSERT_TRUE(saver.wait(60000, &code)) << "the saver did not end";
    ASSERT_TRUE(flood.wait(10000));
    const std::string report = display.output(flood);
    std::printf("stopped saver flooded: %s", report.c_str());
    EXPECT_EQ(code, 0) << display.errors(saver);
    const long long peakKb = NumberAfter(report, "peak RSS ");
    EXPECT_GT(peakKb, 0) << report;
    EXPECT_LT(peakKb, 64 * 1024);
}

// Keys as xdotool names them, pressed on the server's keyboard: what a user
// of the layout (setxkbmap's arguments) presses.
struct Typing {
    const char* name;
    std::vector<std::string> layout;
    std::vector<std::string> keys;
    const char* stored;  // UTF-8: what the password must be
    bool beeps;          // a key typed what cp1252 cannot hold
};

void PrintTo(const Typing& typing, std::ostream* out) { *out << typing.name; }

const Typing kTypings[] = {
    {"German AltGr, euro sign, umlaut and sharp s",
     {"de"},
     {"ISO_Level3_Shift+q", "ISO_Level3_Shift+e", "adiaeresis", "ssharp"},
     "@\xE2\x82\xAC\xC3\xA4\xC3\x9F",
     false},
    {"German dead circumflex then a", {"de"}, {"dead_circumflex", "a"}, "\xC3\xA2", false},
    {"German t with stroke has no cp1252 form",
     {"de"},
     {"a", "ISO_Level3_Shift+t", "b"},
     "ab",
     true},
    {"US compose key, a, e",
     {"us", "-option", "compose:ralt"},
     {"Multi_key", "a", "e"},
     "\xC3\xA6",
     false},
};

class Layout : public ::testing::TestWithParam<Typing> {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "Xvfb did not start";
        std::vector<std::string> setxkbmap = {"setxkbmap"};
        setxkbmap.insert(setxkbmap.end(), GetParam().layout.begin(), GetParam().layout.end());
        ASSERT_TRUE(display.command(setxkbmap)) << "setxkbmap failed";
    }
    bool press(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"key", "--clearmodifiers", "--delay", "30"};
        args.insert(args.end(), keys.begin(), keys.end());
        return display.xdotool(args);
    }
    bool waitForDialog(e2e::Box* box, const e2e::Box* not_ = nullptr) {
        return display.waitForScreen(
            [&](const e2e::Image& s) {
                return e2e::FindDialog(s, box) && !(not_ && *box == *not_);
            },
            5000);
    }
    ::testing::AssertionResult endsWith(e2e::Process& program, int expected) {
        return e2e::EndsWith(display, program, expected);
    }
    std::string storedPassword() const {
        std::ifstream in(display.configDir() + "/quorin/control.ini", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Password=", 0) == 0) return line.substr(9);
        return "<none>";
    }
    std::string scrambled(const std::string& utf8) {
        e2e::Process scramble = display.run({kScramble, utf8});
        scramble.wait(5000);
        return display.output(scramble);
    }

    e2e::Display display{1024, 768};
};

TEST_P(Layout, PasswordIsStoredAsTypedAndOpensTheLock) {
    const Typing& typing = GetParam();
    const std::string sink = display.home() + "/audio.raw";
    e2e::Process configure =
        display.run({kQuorin, "/c"}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sink}});
    e2e::Box dialog;
    ASSERT_TRUE(waitForDialog(&dialog)) << "no dialog; " << display.errors(configure);
    ASSERT_TRUE(display.key("alt+w"));  // Kenn&wortschutz
    ASSERT_TRUE(display.key("alt+k"));  // &Kennwort einstellen...
    e2e::Box change;
    ASSERT_TRUE(waitForDialog(&change, &dialog)) << "no change-password dialog";
    ASSERT_TRUE(press(typing.keys));
    ASSERT_TRUE(display.key("Tab"));
    ASSERT_TRUE(press(typing.keys));
    ASSERT_TRUE(display.key("Return"));
    e2e::Box back;
    ASSERT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return e2e::FindDialog(s, &back) && back == dialog; }, 5000))
        << "the change-password dialog stayed";
    ASSERT_TRUE(display.key("Return"));
    ASSERT_TRUE(endsWith(configure, 1));
    EXPECT_EQ(storedPassword(), scrambled(typing.stored));
    size_t read = 0;
    const int peak = e2e::PeakOfS16(e2e::ReadFrom(sink, read, 4));
    if (typing.beeps)
        EXPECT_GT(peak, 4000) << "no beep reached the device";
    else
        EXPECT_LT(peak, 4000) << "a beep where every key was taken";

    ASSERT_TRUE(display.mouseMove(400, 300));
    e2e::Process saver = display.run({kQuorin, "/s"});
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000)) << display.errors(saver);
    ASSERT_TRUE(display.key("space"));
    e2e::Box prompt;
    ASSERT_TRUE(waitForDialog(&prompt)) << "no password prompt";
    ASSERT_TRUE(press(typing.keys));
    ASSERT_TRUE(display.key("Return"));
    EXPECT_TRUE(endsWith(saver, 0));
}

INSTANTIATE_TEST_SUITE_P(Keys, Layout, ::testing::ValuesIn(kTypings), [](const auto& typing) {
    std::string name;
    for (const char* c = typing.param.name; *c; ++c)
        name += std::isalnum((unsigned char)*c) ? *c : '_';
    return name;
});

}  // namespace

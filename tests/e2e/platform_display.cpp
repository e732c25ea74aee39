// The real backend on a real X server: what the core draws reaches the
// screen, xdotool's input arrives as the right messages with the right cursor
// positions, the full-screen window holds the keyboard, and sound reaches the
// audio device.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/harness.h"

namespace {

const std::string kPrograms = E2E_PROGRAM_DIR;

class WindowProbe : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
        probe_ = display_.run({kPrograms + "/e2eprog_window_probe"});
        ASSERT_TRUE(display_.waitForOutput(probe_, "painted", 10000))
            << display_.output(probe_) << display_.errors(probe_);
    }

    // Waits for a line of the probe's output that starts with `prefix`
    // after `from`, and gives it (empty when none came).
    std::string awaitLine(const std::string& prefix, size_t& from, int timeoutMs = 5000) {
        std::string found;
        e2e::Poll(
            [&] {
                const std::string out = display_.output(probe_);
                for (size_t at = out.find(prefix, from); at != std::string::npos;
                     at = out.find(prefix, at + 1)) {
                    const size_t end = out.find('\n', at);
                    if (end == std::string::npos) return false;
                    if (at == 0 || out[at - 1] == '\n') {
                        found = out.substr(at, end - at);
                        from = end;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    e2e::Display display_{640, 480};
    e2e::Process probe_;
};

// Waits until the probe's picture is on the screen and checks it pixel by pixel.
void ExpectProbePicture(e2e::Display& display) {
    e2e::Image shot;
    const bool drawn = display.waitForScreen(
        [](const e2e::Image& s) { return s.at(50, 50) == 0xFF0000 && s.at(250, 150) == 0x00FF00; },
        5000, &shot);
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    EXPECT_TRUE(drawn) << "at 50,50: " << std::hex << shot.at(50, 50)
                       << " at 250,150: " << shot.at(250, 150);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    for (const Probe& p : {Probe{0, 0, 0xFF0000}, Probe{99, 99, 0xFF0000}, Probe{100, 50, 0},
                           Probe{200, 100, 0x00FF00}, Probe{299, 199, 0x00FF00}, Probe{300, 150, 0},
                           Probe{639, 479, 0}, Probe{400, 300, 0}})
        EXPECT_EQ(shot.at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(WindowProbe, ScreenshotShowsWhatThePainterDrew) { ExpectProbePicture(display_); }

// An ordinary window lies where the core puts it, moves and grows with it.
TEST(OrdinaryWindow, MovesAndGrowsWithTheCore) {
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    e2e::Process probe = display.run({kPrograms + "/e2eprog_window_probe", "small"});
    ASSERT_TRUE(display.waitForOutput(probe, "painted", 10000)) << display.errors(probe);
    constexpr uint32_t kRed = 0xFF0000;
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    struct Step {
        const char* key;  // pressed first, or null
        std::vector<Probe> probes;
    };
    const Step steps[] = {
        {nullptr, {{100, 80, kRed}, {299, 229, kRed}, {99, 80, 0}, {300, 229, 0}}},
        {"m", {{300, 200, kRed}, {499, 349, kRed}, {299, 229, 0}, {500, 349, 0}}},
        {"r", {{300, 200, kRed}, {549, 379, kRed}, {550, 379, 0}, {549, 380, 0}}},
    };
    for (const Step& step : steps) {
        if (step.key) {
            ASSERT_TRUE(display.key(step.key));
        }
        e2e::Image shot;
        const bool shown = display.waitForScreen(
            [&](const e2e::Image& s) {
                for (const Probe& p : step.probes)
                    if (s.at(p.x, p.y) != p.colour) return false;
                return true;
            },
            5000, &shot);
        ASSERT_FALSE(shot.empty());
        EXPECT_TRUE(shown) << "after " << (step.key ? step.key : "start");
        for (const Probe& p : step.probes)
            EXPECT_EQ(shot.at(p.x, p.y), p.colour)
                << "after " << (step.key ? step.key : "start") << " at " << p.x << "," << p.y;
    }
}

// A 16-bit screen's window surface is not the core's pixel format: the
// backend converts what it presents.
TEST(ConvertedSurface, SixteenBitScreenShowsTheSameColours) {
    e2e::Display display(640, 480, 16);
    ASSERT_TRUE(display.ok());
    e2e::Process probe = display.run({kPrograms + "/e2eprog_window_probe"});
    ASSERT_TRUE(display.waitForOutput(probe, "painted", 10000)) << display.errors(probe);
    ExpectProbePicture(display);
}

// A server that cannot share memory with us (one across the network) gets
// the pixels converted and sent in the requests instead.
TEST(ConvertedSurface, ServerWithoutSharedMemoryShowsTheSameColours) {
    e2e::Display display(640, 480, 24, {"-extension", "MIT-SHM"});
    ASSERT_TRUE(display.ok());
    e2e::Process probe = display.run({kPrograms + "/e2eprog_window_probe"});
    ASSERT_TRUE(display.waitForOutput(probe, "painted", 10000)) << display.errors(probe);
    ExpectProbePicture(display);
}

TEST_F(WindowProbe, KeysArriveWithWindowsCodesAndScanCodes) {
    struct Case {
        const char* key;
        const char* down;
        const char* up;
    };
    // lParam: repeat count 1, scan code in bits 16-23, extended in bit 24,
    // previous state and transition in bits 30-31 for a release.
    const Case cases[] = {
        {"a", "WM_KEYDOWN vk=0041 lParam=001e0001", "WM_KEYUP vk=0041 lParam=c01e0001"},
        {"F5", "WM_KEYDOWN vk=0074 lParam=003f0001", "WM_KEYUP vk=0074 lParam=c03f0001"},
        {"Left", "WM_KEYDOWN vk=0025 lParam=014b0001", "WM_KEYUP vk=0025 lParam=c14b0001"},
        {"Return", "WM_KEYDOWN vk=000d lParam=001c0001", "WM_KEYUP vk=000d lParam=c01c0001"},
        {"Delete", "WM_KEYDOWN vk=002e lParam=01530001", "WM_KEYUP vk=002e lParam=c1530001"},
        // The keypad without Num Lock: a caret key, but not an extended one.
        {"KP_Up", "WM_KEYDOWN vk=0026 lParam=00480001", "WM_KEYUP vk=0026 lParam=c0480001"},
    };
    size_t from = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(display_.key(c.key));
        EXPECT_EQ(awaitLine("WM_KEYDOWN", from), c.down) << c.key;
        EXPECT_EQ(awaitLine("WM_KEYUP", from), c.up) << c.key;
    }
    size_t chars = 0;
    ASSERT_TRUE(display_.type("q"));
    EXPECT_EQ(awaitLine("WM_CHAR ch=71", chars), "WM_CHAR ch=71");
}

TEST_F(WindowProbe, GermanLayoutGivesItsKeysAndCharacters) {
    ASSERT_TRUE(display_.keyboardLayout("de"));
    struct Case {
        const char* key;
        const char* down;
        const char* character;
    };
    // Z sits where the US layout has Y; the umlauts and ß type their cp1252 codes.
    const Case cases[] = {
        {"z", "WM_KEYDOWN vk=005a lParam=00150001", "WM_CHAR ch=7a"},
        {"adiaeresis", "WM_KEYDOWN vk=00de lParam=00280001", "WM_CHAR ch=e4"},
        {"odiaeresis", "WM_KEYDOWN vk=00c0 lParam=00270001", "WM_CHAR ch=f6"},
        {"udiaeresis", "WM_KEYDOWN vk=00ba lParam=001a0001", "WM_CHAR ch=fc"},
        {"ssharp", "WM_KEYDOWN vk=00db lParam=000c0001", "WM_CHAR ch=df"},
        {"shift+adiaeresis", "WM_KEYDOWN vk=00de lParam=00280001", "WM_CHAR ch=c4"},
        // AltGr is Ctrl+Alt, as on Windows: the keys stay WM_KEYDOWN, with the Alt flag.
        {"ISO_Level3_Shift+q", "WM_KEYDOWN vk=0051 lParam=20100001", "WM_CHAR ch=40"},
        {"ISO_Level3_Shift+e", "WM_KEYDOWN vk=0045 lParam=20120001", "WM_CHAR ch=80"},
    };
    size_t from = display_.output(probe_).size();
    for (const Case& c : cases) {
        ASSERT_TRUE(display_.key(c.key)) << c.key;
        size_t chars = from;
        std::string down;
        // Shift or AltGr may come first.
        do down = awaitLine("WM_KEYDOWN", from);
        while (down == "WM_KEYDOWN vk=0010 lParam=002a0001" ||
               down.rfind("WM_KEYDOWN vk=0012 ", 0) == 0);
        EXPECT_EQ(down, c.down) << c.key;
        EXPECT_EQ(awaitLine("WM_CHAR", chars), c.character) << c.key;
        from = std::max(from, chars);
    }
    EXPECT_EQ(display_.output(probe_).find("WM_SYS"), std::string::npos) << display_.output(probe_);
}

// What the layout lacks is typed by mapping a spare key to it for the moment
// (xdotool does so): each new mapping of the same key must be followed. The
// mapping is changed only once the last character came, since a key read
// after a later change can only be looked up in the later map.
TEST_F(WindowProbe, CharactersOutsideTheLayoutArriveAsTyped) {
    constexpr const char* kSpareKeycode = "248";  // no symbol in Xvfb's US layout
    struct Case {
        const char* keysym;
        const char* character;
    };
    const Case cases[] = {{"adiaeresis", "WM_CHAR ch=e4"},
                          {"odiaeresis", "WM_CHAR ch=f6"},
                          {"ssharp", "WM_CHAR ch=df"},
                          {"EuroSign", "WM_CHAR ch=80"}};
    size_t from = display_.output(probe_).size();
    for (const Case& c : cases) {
        ASSERT_TRUE(display_.command(
            {"xmodmap", "-e", std::string("keycode ") + kSpareKeycode + " = " + c.keysym}));
        ASSERT_TRUE(display_.key(c.keysym)) << c.keysym;
        EXPECT_EQ(awaitLine("WM_CHAR", from), c.character) << c.keysym;
    }
}

TEST_F(WindowProbe, PointerMovesReportTheRealCursorPosition) {
    // Motion from before the test may still come in first; each move must be
    // followed by a message that sees the pointer where it went.
    size_t from = 0;
    ASSERT_TRUE(display_.mouseMove(100, 120));
    EXPECT_FALSE(awaitLine("WM_MOUSEMOVE msg=0200 wParam=0000 cursor=100,120", from).empty());
    // Four pixels further: the distance that ends a show.
    ASSERT_TRUE(display_.mouseMove(104, 120));
    EXPECT_FALSE(awaitLine("WM_MOUSEMOVE msg=0200 wParam=0000 cursor=104,120", from).empty());
    ASSERT_TRUE(display_.xdotool({"mousemove", "102", "122", "click", "1"}));
    EXPECT_FALSE(awaitLine("WM_BUTTONDOWN msg=0201 wParam=0001 cursor=102,122", from).empty())
        << display_.output(probe_);
}

TEST_F(WindowProbe, NoOtherClientCanTakeTheKeyboardOrPointer) {
    e2e::Process grabber = display_.run({kPrograms + "/e2eprog_grab_probe"});
    int code = -1;
    ASSERT_TRUE(grabber.wait(10000, &code));
    EXPECT_EQ(code, 0) << display_.errors(grabber);
    EXPECT_EQ(display_.output(grabber), "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed\n");
}

// Another program's window, mapped before the saver or while it runs, never
// shows through the full-screen window.
TEST(CoveringWindow, StaysAboveOtherClients) {
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000FF;
    e2e::Process before =
        display.run({kPrograms + "/e2eprog_plain_window", "300", "250", "200", "150", "0xFFFFFF"});
    ASSERT_TRUE(
        display.waitForScreen([&](const e2e::Image& s) { return s.at(400, 300) == kWhite; }, 5000));
    e2e::Process probe = display.run({kPrograms + "/e2eprog_window_probe"});
    e2e::Image shot;
    EXPECT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return s.at(50, 50) == 0xFF0000 && s.at(400, 300) == 0; }, 5000,
        &shot))
        << "at 400,300: " << std::hex << shot.at(400, 300);
    EXPECT_EQ(shot.count(kWhite), 0);

    e2e::Process after =
        display.run({kPrograms + "/e2eprog_plain_window", "10", "10", "200", "150", "0x0000FF"});
    ASSERT_TRUE(display.waitForOutput(after, "mapped", 5000));
    // Mapped later, it lands on top at first; the full-screen window must come back over it.
    EXPECT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) { return s.at(50, 50) == 0xFF0000 && s.count(kBlue) == 0; }, 5000,
        &shot))
        << "at 50,50: " << std::hex << shot.at(50, 50);
    EXPECT_TRUE(probe.running());
}

// While another program holds the input, the show must not freeze waiting for
// it; once that program lets go, the full-screen window takes the grab.
TEST(CoveringWindow, TakesTheGrabOnceAnotherClientLetsGo) {
    e2e::Display display(640, 480);
    ASSERT_TRUE(display.ok());
    e2e::Process holder = display.run({kPrograms + "/e2eprog_grab_probe", "hold", "2"});
    ASSERT_TRUE(display.waitForOutput(holder, "keyboard=GrabSuccess pointer=GrabSuccess", 5000));
    const int64_t started = e2e::NowMs();
    e2e::Process probe = display.run({kPrograms + "/e2eprog_window_probe"});
    ASSERT_TRUE(display.waitForOutput(probe, "painted", 10000));
    EXPECT_LT(e2e::NowMs() - started, 1500) << "painting waited for the grab";
    ASSERT_TRUE(holder.wait(5000));
    bool held = false;
    for (int i = 0; i < 20 && !held; ++i) {
        display.mouseMove(10 + i, 10);  // a turn of the probe's queue, which retries the grab
        e2e::Process grabber = display.run({kPrograms + "/e2eprog_grab_probe"});
        ASSERT_TRUE(grabber.wait(5000));
        held = display.output(grabber) == "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed\n";
        if (!held) e2e::Poll([] { return false; }, 100);
    }
    EXPECT_TRUE(held);
}

// Another program's new window takes the focus; the full-screen window takes
// keyboard and pointer straight back.
TEST_F(WindowProbe, KeepsTheGrabWhenAnotherProgramTakesTheFocus) {
    e2e::Process other = display_.run({kPrograms + "/e2eprog_window_probe", "small"});
    ASSERT_TRUE(display_.waitForOutput(other, "painted", 10000));
    bool held = false;
    e2e::Poll(
        [&] {
            e2e::Process grabber = display_.run({kPrograms + "/e2eprog_grab_probe"});
            held = grabber.wait(5000) &&
                   display_.output(grabber) == "keyboard=AlreadyGrabbed pointer=AlreadyGrabbed\n";
            return held;
        },
        3000, 100);
    EXPECT_TRUE(held);
    size_t from = 0;
    ASSERT_TRUE(display_.key("b"));
    EXPECT_EQ(awaitLine("WM_KEYDOWN vk=0042", from), "WM_KEYDOWN vk=0042 lParam=00300001");
    EXPECT_EQ(display_.output(other).find("WM_KEYDOWN"), std::string::npos);
}

// Without a window that holds it, the same probe gets the keyboard: the check
// above can fail.
TEST(GrabProbe, TakesTheKeyboardOfAnIdleServer) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok());
    e2e::Process grabber = display.run({kPrograms + "/e2eprog_grab_probe"});
    ASSERT_TRUE(grabber.wait(10000));
    EXPECT_EQ(display.output(grabber), "keyboard=GrabSuccess pointer=GrabSuccess\n");
}

TEST(Program, WithoutADisplayEndsWithAMessage) {
    e2e::TempDir home;
    e2e::Process program = e2e::Process::start(
        {QUORIN_EXE, "/s"},
        {{"DISPLAY", ":65000"}, {"XDG_CONFIG_HOME", home.path()}, {"XDG_RUNTIME_DIR", home.path()}},
        "", home.path() + "/err");
    int code = -1;
    ASSERT_TRUE(program.wait(20000, &code));
    EXPECT_EQ(code, 1);
    std::ifstream in(home.path() + "/err");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("cannot open the display"), std::string::npos) << text.str();
}

TEST(SdlAudio, PlaysAWaveAndRefusesBrokenOnes) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok());
    const std::string sink = display.home() + "/audio.raw";
    e2e::Process probe =
        display.run({kPrograms + "/e2eprog_sound_probe", "truncated", "garbage", "good"},
                    {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sink}});
    int code = -1;
    ASSERT_TRUE(probe.wait(20000, &code));
    ASSERT_EQ(code, 0) << display.errors(probe);
    EXPECT_EQ(display.output(probe), "truncated played=0\ngarbage played=0\ngood played=1\ndone\n");
    std::ifstream in(sink, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string raw = bytes.str();
    ASSERT_GT(raw.size(), 4000u) << "the disk driver wrote nothing";
    // The device plays signed 16-bit samples: a 440 Hz tone at 12000 shows as loud.
    int peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                                 static_cast<uint8_t>(raw[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 8000);
}

// No audio device: nothing plays, and the program goes on.
TEST(SdlAudio, WithoutADeviceNothingPlays) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok());
    e2e::Process probe = display.run({kPrograms + "/e2eprog_sound_probe", "good", "good"},
                                     {{"SDL_AUDIODRIVER", "no-such-driver"}});
    int code = -1;
    ASSERT_TRUE(probe.wait(20000, &code));
    EXPECT_EQ(code, 0) << display.errors(probe);
    EXPECT_EQ(display.output(probe), "good played=0\ngood played=0\ndone\n");
}

}  // namespace

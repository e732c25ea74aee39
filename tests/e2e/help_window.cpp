// The help window of `quorin /c` on a real display: F1 in the
// change-password dialog opens it over that dialog; "Inhalt", a jump,
// "Zurück" and "Bisher" each show the topic they should, told apart by the
// pixels of the topic's bold title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kJumpGreen = 0x008000;

// Where the parts of the help window lie on a screenshot.
struct HelpLayout {
    int paneTop = -1;                          // first row of the white topic pane
    std::vector<std::pair<int, int>> buttons;  // left and right edge of each button
    int buttonY = 0;                           // a row through the buttons' labels
};

// Read down the window's left edge: the grey row of buttons ends in a black
// line, the pane starts below it. The buttons' black outlines cut a row just
// inside their tops.
bool ReadHelpLayout(const e2e::Image& shot, const e2e::Box& help, HelpLayout* out) {
    const int x = help.left + 6;
    int bandTop = -1, bandBottom = -1;
    int menu = help.top;  // the white menu bar below the caption
    while (menu < help.bottom && shot.at(x, menu) != e2e::kWhite) ++menu;
    for (int y = menu; y < help.bottom; ++y) {
        const uint32_t p = shot.at(x, y);
        if (p == kFace && bandTop < 0) bandTop = y;
        if (bandTop >= 0 && p != kFace) {
            bandBottom = y;
            break;
        }
    }
    if (bandTop < 0 || bandBottom < 0 || shot.at(x, bandBottom) != e2e::kBlack) return false;
    out->paneTop = bandBottom + 1;
    int outline = -1;
    for (int y = bandTop; y < bandBottom && outline < 0; ++y)
        if (shot.at(help.left + 10, y) == e2e::kBlack) outline = y;
    if (outline < 0) return false;
    const int row = outline + 2;
    out->buttons.clear();
    int left = -1;
    for (int bx = help.left + 4; bx < help.right; ++bx) {
        if (shot.at(bx, row) != e2e::kBlack) continue;
        if (left < 0) {
            left = bx;
        } else if (bx - left > 20) {
            out->buttons.push_back({left, bx});
            left = -1;
        }
    }
    out->buttonY = (outline + bandBottom) / 2;
    return out->buttons.size() >= 4;
}

// The pixels of the topic's first lines: its bold title.
std::vector<uint32_t> TitlePixels(const e2e::Image& shot, const e2e::Box& help, int paneTop) {
    std::vector<uint32_t> pixels;
    for (int y = paneTop; y < paneTop + 24; ++y)
        for (int x = help.left + 6; x < help.left + 360; ++x) pixels.push_back(shot.at(x, y));
    return pixels;
}

int BlackIn(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += p == e2e::kBlack;
    return n;
}

// The rows of green jump text in the pane, one entry (a point on it) per line.
std::vector<std::pair<int, int>> JumpLines(const e2e::Image& shot, const e2e::Box& help,
                                           int paneTop) {
    // A line's text and its underline may have a blank row between them:
    // lines are told apart by a wider gap.
    std::vector<std::pair<int, int>> lines;
    int lastGreen = -100;
    for (int y = paneTop; y < help.bottom - 4; ++y) {
        int first = -1;
        for (int x = help.left + 4; x < help.right - 24 && first < 0; ++x)
            if (shot.at(x, y) == kJumpGreen) first = x;
        if (first < 0) continue;
        if (y - lastGreen > 4) lines.push_back({first + 2, y + 4});
        lastGreen = y;
    }
    return lines;
}

class HelpWindowOnScreen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display.ok()) << "Xvfb did not start"; }

    bool waitForDialog(e2e::Box* box, const std::function<bool(const e2e::Box&)>& which) {
        return display.waitForScreen(
            [&](const e2e::Image& shot) { return e2e::FindDialog(shot, box) && which(*box); },
            8000);
    }
    bool clickAt(int x, int y) {
        return display.xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    // Waits until the title shown differs from `before` (or equals `expected`
    // when one is given), and gives the title then.
    std::vector<uint32_t> titleAfter(const std::vector<uint32_t>& before,
                                     const std::vector<uint32_t>* expected = nullptr) {
        std::vector<uint32_t> now;
        display.waitForScreen(
            [&](const e2e::Image& shot) {
                e2e::Box box;
                if (!e2e::FindDialog(shot, &box) || !(box == help)) return false;
                now = TitlePixels(shot, help, layout.paneTop);
                return expected ? now == *expected : now != before;
            },
            8000);
        return now;
    }

    e2e::Display display{1024, 768};
    e2e::Process program;
    e2e::Box help;
    HelpLayout layout;
};

TEST_F(HelpWindowOnScreen, ButtonsAndJumpsShowTheirTopics) {
    // With protection on, the configure dialog's "Kennwort einstellen..." is enabled.
    ASSERT_TRUE(e2e::WriteControlIni(display, "[ScreenSaver.Quorin]\nPWProtected=1\n"));
    program = display.run({kQuorin, "/c"});
    e2e::Box configure, change;
    ASSERT_TRUE(waitForDialog(&configure, [](const e2e::Box&) { return true; }))
        << "no dialog; stderr: " << display.errors(program);
    ASSERT_TRUE(display.key("alt+k"));
    ASSERT_TRUE(waitForDialog(&change, [&](const e2e::Box& b) { return !(b == configure); }));

    // F1: help over the dialog, cascaded from its top-left corner.
    const int64_t asked = e2e::NowMs();
    ASSERT_TRUE(display.key("F1"));
    ASSERT_TRUE(waitForDialog(&help, [&](const e2e::Box& b) {
        return !(b == change) && !(b == configure) && b.width() > 400;
    })) << "no help window after F1";
    std::printf("help window shown %lld ms after F1\n", (long long)(e2e::NowMs() - asked));
    // One caption and frame down, as far right as that and the screen's edge allow.
    const int step = help.top - change.top;
    EXPECT_GT(step, 10);
    EXPECT_LT(step, 40);
    // (The boxes found are the blue bands, one pixel inside the windows' black outlines.)
    EXPECT_EQ(help.left - 1, std::min(change.left - 1 + step, 1024 - (help.width() + 2)));
    EXPECT_LE(help.right, 1023);
    EXPECT_LE(help.bottom, 767);
    e2e::Image shot = display.screenshot();
    e2e::KeepScreenshot(shot, "help-9000");
    ASSERT_TRUE(ReadHelpLayout(shot, help, &layout)) << "no button row in the help window";
    ASSERT_EQ(layout.buttons.size(), 4u);
    const std::vector<uint32_t> password = TitlePixels(shot, help, layout.paneTop);
    ASSERT_GT(BlackIn(password), 100) << "no bold title in the pane";
    EXPECT_TRUE(JumpLines(shot, help, layout.paneTop).empty()) << "its jumps lie further down";

    auto button = [&](int i) {
        return clickAt((layout.buttons[i].first + layout.buttons[i].second) / 2, layout.buttonY);
    };
    // "Inhalt": the contents, with its jumps.
    ASSERT_TRUE(button(0));
    const std::vector<uint32_t> contents = titleAfter(password);
    ASSERT_NE(contents, password) << "\"Inhalt\" showed no other topic";
    shot = display.screenshot();
    e2e::KeepScreenshot(shot, "help-contents");
    const std::vector<std::pair<int, int>> jumps = JumpLines(shot, help, layout.paneTop);
    ASSERT_GE(jumps.size(), 4u) << "the contents list the password topics as jumps";

    // The first jump leads to the password topic, the second to another one.
    ASSERT_TRUE(clickAt(jumps[0].first, jumps[0].second));
    EXPECT_EQ(titleAfter(contents, &password), password) << "the first jump";
    ASSERT_TRUE(button(2));  // "Zurück"
    EXPECT_EQ(titleAfter(password, &contents), contents) << "\"Zur\xC3\xBC"
                                                            "ck\"";
    ASSERT_TRUE(clickAt(jumps[1].first, jumps[1].second));
    const std::vector<uint32_t> setting = titleAfter(contents);
    EXPECT_NE(setting, contents);
    EXPECT_NE(setting, password);
    ASSERT_TRUE(button(2));
    EXPECT_EQ(titleAfter(setting, &contents), contents) << "\"Zur\xC3\xBC"
                                                           "ck\" again";

    // "Bisher": the topics seen, the latest first; the third is the password topic.
    ASSERT_TRUE(button(3));
    e2e::Box history;
    ASSERT_TRUE(waitForDialog(&history, [&](const e2e::Box& b) { return !(b == help); }))
        << "no \"Bisher\" list";
    e2e::KeepScreenshot(display.screenshot(), "help-history");
    ASSERT_TRUE(display.key("Down"));
    ASSERT_TRUE(display.key("Down"));
    ASSERT_TRUE(display.key("Return"));
    EXPECT_EQ(titleAfter(contents, &password), password) << "the topic chosen in \"Bisher\"";

    // F1 again from the dialog brings the open window forward with topic 9000.
    ASSERT_TRUE(button(0));
    EXPECT_EQ(titleAfter(password, &contents), contents);
    ASSERT_TRUE(clickAt(change.left + 30, change.top + 8));
    e2e::Box active;
    ASSERT_TRUE(waitForDialog(&active, [&](const e2e::Box& b) { return b == change; }))
        << "the change-password dialog did not come forward";
    ASSERT_TRUE(display.key("F1"));
    EXPECT_EQ(titleAfter(contents, &password), password) << "the second F1";

    // HELP_QUIT when the dialog ends closes help too.
    ASSERT_TRUE(clickAt(change.left + 30, change.top + 8));
    ASSERT_TRUE(display.key("Escape"));
    EXPECT_TRUE(display.waitForScreen(
        [&](const e2e::Image& s) {
            e2e::Box box;
            // Where help was, most of the screen is black desktop now.
            return e2e::FindDialog(s, &box) && box == configure &&
                   2 * e2e::ChangedInside(shot, s, help) > help.width() * help.height();
        },
        8000))
        << "help stayed after the dialog ended";
    ASSERT_TRUE(display.key("Escape"));
    int code = -1;
    EXPECT_TRUE(program.wait(5000, &code));
    EXPECT_EQ(code, 1);
}

}  // namespace

// The configure dialog follows the desktop's font resolution, which the
// real backend reads from the X resource Xft.dpi: at 192 it is twice its
// size at the default of 96.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;
constexpr uint32_t kDesktop = 0x008080;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Box NotDesktop(const e2e::Image& shot) {
    Box b;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) != kDesktop) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// Opens the configure dialog and gives the box it covers once it stands still.
Box ConfigureDialogBox(e2e::Display& display) {
    e2e::Process configure = display.run({kQuorin, "/c"});
    e2e::Image previous, shot;
    const bool still = e2e::Poll(
        [&] {
            shot = display.screenshot();
            const bool same = !previous.empty() && shot.pixels == previous.pixels &&
                              shot.count(kDesktop) < shot.width * shot.height;
            previous = shot;
            return same;
        },
        20000, 200);
    display.key("Escape");
    configure.wait(5000);
    return still ? NotDesktop(shot) : Box{};
}

TEST(DesktopDpi, XftDpiOf192DoublesTheConfigureDialog) {
    e2e::Display display(1600, 1200);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#008080"}));
    const Box vga = ConfigureDialogBox(display);
    ASSERT_GT(vga.width(), 300);

    const std::string resources = display.home() + "/Xresources";
    std::ofstream(resources) << "Xft.dpi: 192\n";
    ASSERT_TRUE(display.command({"xrdb", "-merge", resources}));
    const Box large = ConfigureDialogBox(display);
    std::printf("configure dialog: %d x %d at 96 dpi, %d x %d at 192\n", vga.width(), vga.height(),
                large.width(), large.height());
    // Twice the size, give or take the half pixel that 96 dpi truncates.
    EXPECT_GE(large.width(), 2 * vga.width());
    EXPECT_LE(large.width(), 2 * vga.width() + 1);
    EXPECT_GE(large.height(), 2 * vga.height());
    EXPECT_LE(large.height(), 2 * vga.height() + 1);
}

// ---- text clear of the frames ----

constexpr int kClearance = 2;  // blank pixels between any text and the frame round it

// The bounding box of the area of one colour that `seed` lies in (4-connected).
e2e::Box AreaAround(const e2e::Image& shot, int seedX, int seedY) {
    const uint32_t colour = shot.at(seedX, seedY);
    e2e::Box box{seedX, seedY, seedX, seedY};
    std::vector<uint8_t> seen(shot.pixels.size(), 0);
    std::vector<std::pair<int, int>> todo{{seedX, seedY}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
        uint8_t& mark = seen[static_cast<size_t>(y) * shot.width + x];
        if (mark || shot.at(x, y) != colour) continue;
        mark = 1;
        box = e2e::Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return box;
}

// The blank pixels between each edge of the area and the nearest pixel of
// another colour than the area's (text, a control's frame).
struct Margins {
    int left = 1 << 30, top = 1 << 30, right = 1 << 30, bottom = 1 << 30;
};

Margins MarginsOf(const e2e::Image& shot, const e2e::Box& area) {
    const uint32_t background = shot.at(area.left, area.top);
    Margins m;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            if (shot.at(x, y) == background) continue;
            m.left = std::min(m.left, x - area.left);
            m.top = std::min(m.top, y - area.top);
            m.right = std::min(m.right, area.right - x);
            m.bottom = std::min(m.bottom, area.bottom - y);
        }
    return m;
}

// The area just inside the active window's left frame, on its middle row: a
// dialog's client area, the help window's topic pane.
bool ActiveWindowArea(const e2e::Image& shot, e2e::Box* area) {
    e2e::Box frame;
    if (!e2e::FindDialog(shot, &frame)) return false;
    const int y = (frame.top + frame.bottom) / 2;
    int x = frame.left;
    while (x < frame.right &&
           (shot.at(x, y) == e2e::kBlack || shot.at(x, y) == e2e::kActiveCaption))
        ++x;
    *area = AreaAround(shot, x, y);
    return area->width() > 100 && area->height() > 50;
}

// The margins inside the configure dialog, the help window's topic pane and
// the password prompt, each measured on a screenshot that stood still.
struct DialogMargins {
    Margins configure, help, prompt;
};

class TextClearOfFrames {
public:
    explicit TextClearOfFrames(e2e::Display& display) : display_(display) {}

    ::testing::AssertionResult measureAt(int dpi, DialogMargins* margins) {
        const std::string resources = display_.home() + "/Xresources";
        std::ofstream(resources) << "Xft.dpi: " << dpi << "\n";
        if (!display_.command({"xrdb", "-merge", resources})) return Failed("xrdb", dpi);
        e2e::Image shot;
        e2e::Box area;
        {
            // Protection on: the button that changes the password is enabled.
            if (!e2e::WriteControlIni(display_, e2e::kProtectedByAbc))
                return Failed("control.ini", dpi);
            e2e::Process configure = display_.run({kQuorin, "/c"});
            if (!settled(&area, &shot, "configure-dialog", dpi))
                return Failed("the configure dialog", dpi) << display_.errors(configure);
            margins->configure = MarginsOf(shot, area);
            // The help text, from the change-password dialog's help button.
            const e2e::Box configureArea = area;
            display_.key("alt+k");
            if (!display_.waitForScreen(
                    [&](const e2e::Image& s) {
                        return ActiveWindowArea(s, &area) && !(area == configureArea);
                    },
                    10000))
                return Failed("the change-password dialog", dpi);
            display_.key("alt+h");
            if (!settled(&area, &shot, "help-text", dpi)) return Failed("the help window", dpi);
            margins->help = MarginsOf(shot, area);
        }
        e2e::Process saver;
        if (!e2e::StartShow(display_, kQuorin, e2e::kProtectedByAbc, &saver))
            return Failed("the show", dpi);
        display_.key("space");
        if (!settled(&area, &shot, "password-prompt", dpi))
            return Failed("the password prompt", dpi) << display_.errors(saver);
        margins->prompt = MarginsOf(shot, area);
        display_.type("AbC");
        display_.key("Return");
        if (!saver.wait(5000)) return Failed("the end of the show", dpi);
        return ::testing::AssertionSuccess();
    }

private:
    static ::testing::AssertionResult Failed(const char* what, int dpi) {
        return ::testing::AssertionFailure() << "no " << what << " at " << dpi << " dpi ";
    }

    // A screenshot whose active window stays the same twice in a row (the
    // prompt's caret blinks: one of its phases will do).
    bool settled(e2e::Box* area, e2e::Image* shot, const std::string& name, int dpi) {
        e2e::Image previous;
        const bool still = e2e::Poll(
            [&] {
                *shot = display_.screenshot();
                const bool same = !previous.empty() && ActiveWindowArea(*shot, area) &&
                                  e2e::ChangedInside(previous, *shot, *area) == 0;
                previous = *shot;
                return same;
            },
            20000, 200);
        e2e::KeepScreenshot(*shot, name + "-" + std::to_string(dpi) + "dpi");
        return still;
    }

    e2e::Display& display_;
};

// No text within kClearance pixels of a frame at either resolution, and at
// 192 dpi every margin is twice the one at 96 (less the pixel or two that
// glyphs drawn at the larger size may reach further). The topic pane scrolls:
// its bottom edge cuts its text, as any scrolled view does.
TEST(DesktopDpi, DialogsKeepTheirMarginsAtTwiceTheResolution) {
    e2e::Display display(1600, 1200);
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(display.command({"xsetroot", "-solid", "#008080"}));
    TextClearOfFrames dialogs(display);
    DialogMargins vga, large;
    ASSERT_TRUE(dialogs.measureAt(96, &vga));
    ASSERT_TRUE(dialogs.measureAt(192, &large));
    auto check = [&](const char* what, const Margins& at96, const Margins& at192, bool bottom) {
        const int small[] = {at96.left, at96.top, at96.right, at96.bottom};
        const int big[] = {at192.left, at192.top, at192.right, at192.bottom};
        const char* edges[] = {"left", "top", "right", "bottom"};
        for (int e = 0; e < (bottom ? 4 : 3); ++e) {
            std::printf("%s, %s: %d px at 96 dpi, %d at 192\n", what, edges[e], small[e], big[e]);
            EXPECT_GE(small[e], kClearance) << what << ", " << edges[e] << " at 96 dpi";
            EXPECT_GE(big[e], 2 * small[e] - 2) << what << ", " << edges[e] << " at 192 dpi";
        }
    };
    check("configure dialog", vga.configure, large.configure, true);
    check("help text", vga.help, large.help, false);
    check("password prompt", vga.prompt, large.prompt, true);
}

}  // namespace

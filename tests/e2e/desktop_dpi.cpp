// The configure dialog follows the desktop's font resolution, which the
// real backend reads from the X resource Xft.dpi: at 192 it is twice its
// size at the default of 96.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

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

}  // namespace

// The composed screen shows the topmost window at each pixel, black elsewhere,
// and screen-covering windows stay above ordinary ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pixel_tiles.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_dir.h"

using platform::IntRect;
using platform::NativeId;
using platform::NativeWindowSpec;
using platform::headless::HeadlessBackend;

namespace {

// Stacks solid-colour windows on a small headless screen and reads pixels back, so the colour
// found at a point tells which window supplied it. Each test has its own HeadlessBackend, creates
// windows through Filled, then raises, moves or destroys them and samples the points where the
// change must show. The last test takes the same composed picture out through the BMP and PNG
// writers and has an external converter decode it.
NativeId Filled(HeadlessBackend& backend, IntRect bounds, uint32_t colour, bool covers = false) {
    NativeWindowSpec spec;
    spec.bounds = bounds;
    spec.coversScreen = covers;
    const NativeId id = backend.createWindow(spec);
    platform::PixelBuffer buffer = backend.pixels(id);
    // The loop follows the buffer's own size, not the bounds asked for: a covering window asks for
    // 10 by 10 and must still show its colour at (99, 79).
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) platform::SetPixelAt(buffer, x, y, colour);
    return id;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

TEST(HeadlessScreen, TopmostWindowWinsAndRaiseReorders) {
    HeadlessBackend backend(100, 80, 0);
    const NativeId red = Filled(backend, {10, 10, 40, 30}, kRed);
    const NativeId green = Filled(backend, {30, 20, 40, 30}, kGreen);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // Every probe is read both ways, by screenPixel and from the composed array, so the two cannot
    // drift apart.
    auto check = [&](std::initializer_list<Probe> probes, const char* when) {
        const std::vector<uint32_t> screen = backend.composeScreen();
        for (const Probe& p : probes) {
            EXPECT_EQ(backend.screenPixel(p.x, p.y), p.colour)
                << when << " at " << p.x << "," << p.y;
            // Rows lie one after another, 100 pixels each: (35, 25) is element 2535.
            EXPECT_EQ(screen[p.y * 100 + p.x], p.colour) << when << " at " << p.x << "," << p.y;
        }
    };
    // Green spans x 30 to 69 and y 20 to 49, so (69, 49) is its last pixel and (70, 50) is just
    // outside; (35, 25) lies in both windows.
    check({{0, 0, 0}, {15, 15, kRed}, {35, 25, kGreen}, {69, 49, kGreen}, {70, 50, 0}},
          "new window on top");
    backend.raiseWindow(red);
    check({{35, 25, kRed}, {60, 45, kGreen}}, "after raising red");
    backend.destroyWindow(red);
    check({{15, 15, 0}, {35, 25, kGreen}}, "after destroying red");
    backend.moveWindow(green, {0, 0, 40, 30});
    // (45, 35) was inside green before the move; black there shows that the old place is given up.
    check({{0, 0, kGreen}, {45, 35, 0}}, "after moving green");
    EXPECT_EQ(backend.nativeWindowCount(), 1);
}

TEST(HeadlessScreen, CoveringWindowStaysAboveRaisedOrdinaryWindows) {
    HeadlessBackend backend(100, 80, 0);
    const NativeId cover = Filled(backend, {5, 5, 10, 10}, kBlue, true);
    const NativeId plain = Filled(backend, {0, 0, 20, 20}, kRed);
    backend.raiseWindow(plain);
    // The plain window is newer, was raised and contains (1, 1), yet the covering one must win.
    EXPECT_EQ(backend.screenPixel(1, 1), kBlue);
    EXPECT_EQ(backend.screenPixel(99, 79), kBlue);  // covers the whole screen whatever its bounds
    backend.destroyWindow(cover);
    EXPECT_EQ(backend.screenPixel(1, 1), kRed);
}

TEST(HeadlessScreen, ResizeKeepsTheOverlappingPixels) {
    HeadlessBackend backend(100, 80, 0);
    const NativeId id = Filled(backend, {0, 0, 10, 10}, kRed);
    backend.moveWindow(id, {0, 0, 20, 5});
    platform::PixelBuffer buffer = backend.pixels(id);
    ASSERT_EQ(buffer.width, 20);
    ASSERT_EQ(buffer.height, 5);
    // The overlap of 10 by 10 and 20 by 5 is 10 by 5, so (9, 4) is its last kept pixel and column
    // 10 is new and zero.
    EXPECT_EQ(platform::PixelAt(buffer, 9, 4), kRed);
    EXPECT_EQ(platform::PixelAt(buffer, 10, 4), 0u);
}

// Screenshots must be readable by an ordinary image reader, pixel for pixel.
TEST(HeadlessScreen, BmpAndPngFilesReadBackAsTheComposedScreen) {
    const char* convert = "/usr/bin/convert";
    if (std::FILE* f = std::fopen(convert, "rb"))
        std::fclose(f);
    else
        GTEST_SKIP() << "ImageMagick is not installed";
    HeadlessBackend backend(3, 2, 0);
    const NativeId id = Filled(backend, {0, 0, 3, 2}, 0);
    platform::PixelBuffer buffer = backend.pixels(id);
    const uint32_t colours[6] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
    for (int i = 0; i < 6; ++i) platform::SetPixelAt(buffer, i % 3, i / 3, colours[i]);
    // A folder of its own: a file of that name left in /tmp by another user is not ours to replace.
    const testsupport::TempDir scratch("headless-shot");
    const std::string& dir = scratch.path();
    for (const char* ext : {"bmp", "png"}) {
        const std::string path = dir + "/headless_shot." + ext;
        ASSERT_TRUE(ext[0] == 'b' ? backend.writeBmp(path) : backend.writePng(path));
        // The converter writes bare RGB bytes to its output: 6 pixels of 3 bytes make the 18 read
        // below.
        const std::string command = std::string(convert) + " " + path + " -depth 8 rgb:-";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        unsigned char rgb[18] = {};
        const size_t got = std::fread(rgb, 1, sizeof rgb, pipe);
        pclose(pipe);
        ASSERT_EQ(got, sizeof rgb) << ext;
        for (int i = 0; i < 6; ++i) {
            const uint32_t p =
                uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
            EXPECT_EQ(p, colours[i]) << ext << " pixel " << i;
        }
    }
}

}  // namespace

// Pixels written in the layouts of true-colour visuals that are not 32-bit XRGB.
#include "platform/x11/visual_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform::x11 {
namespace {

// The masks are handed to MakeVisualFormat, and the expected pixels are literals so that the test
// does not repeat the arithmetic it checks. In Rgb565 orange's green 0x80 keeps its top six bits,
// 0x20, which at bit 5 is 0x0400; with red's 0xF800 that makes 0xFC00. In Rgb101010 the same 0x80
// widens to 0x202.
struct Layout {
    const char* name;
    int bitsPerPixel;
    unsigned long red, green, blue;
    // 0x00RRGGBB in, the pixel's value out.
    uint32_t white, orange, darkBlue;
};

// Orange 0xFF8000, dark blue 0x000040.
const Layout kLayouts[] = {
    {"Rgb565", 16, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFC00, 0x0008},
    {"Rgb555", 16, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x7E00, 0x0008},
    {"Rgb888In24", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF8000, 0x000040},
    {"Bgr888In32", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0080FF, 0x400000},
    {"Rgb101010", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF, 0x3FF80800, 0x00000101},
};

class VisualFormatWrite : public ::testing::TestWithParam<Layout> {};

TEST_P(VisualFormatWrite, EachColourBecomesThePixelOfTheLayout) {
    const Layout& l = GetParam();
    VisualFormat format;
    ASSERT_TRUE(MakeVisualFormat(l.bitsPerPixel, l.red, l.green, l.blue, format));
    const int bytes = l.bitsPerPixel / 8;
    // Two rows of three, the target's rows padded, the source's pitch wider than the rect.
    const uint32_t source[2][4] = {{0xFFFFFF, 0xFF8000, 0x000040, 0x123456},
                                   {0x000040, 0xFFFFFF, 0xFF8000, 0x123456}};
    // With 16 bits a row takes 3 * 2 + 5 = 11 bytes, so the second row starts at an odd offset and
    // the writer cannot count on aligned pixels.
    const int pitchBytes = 3 * bytes + 5;
    std::vector<char> target(2 * pitchBytes, 0x55);
    // The source pitch counts pixels, the target pitch bytes. A writer that took the width 3 for
    // the source pitch would start its second row at 0x123456.
    WriteInFormat(format, &source[0][0], 4, target.data(), pitchBytes, 3, 2);
    const uint32_t expected[2][3] = {{l.white, l.orange, l.darkBlue},
                                     {l.darkBlue, l.white, l.orange}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Cleared first, because the copy fills just two or three of the four bytes in the
            // narrower layouts.
            uint32_t got = 0;
            std::memcpy(&got, target.data() + y * pitchBytes + x * bytes, bytes);
            EXPECT_EQ(got, expected[y][x]) << "pixel " << x << "," << y;
        }
        // Nothing written past the rectangle's row.
        for (int i = 3 * bytes; i < pitchBytes; ++i)
            EXPECT_EQ(target[y * pitchBytes + i], 0x55) << "row " << y << " byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, VisualFormatWrite, ::testing::ValuesIn(kLayouts),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VisualFormat, RefusesWhatItCannotWrite) {
    VisualFormat format;
    EXPECT_FALSE(MakeVisualFormat(8, 0xE0, 0x1C, 0x03, format)) << "8 bits a pixel";
    EXPECT_FALSE(MakeVisualFormat(32, 0xFF00FF, 0x00FF00, 0x000000, format)) << "no blue";
    // Bit 0 lies apart from red's run at bits 11 to 15. Blue leaves that bit free, so the masks do
    // not overlap and the split run alone is tested.
    EXPECT_FALSE(MakeVisualFormat(16, 0xF801, 0x07E0, 0x001E, format)) << "red in two runs";
    EXPECT_FALSE(MakeVisualFormat(16, 0xF8000, 0x07E0, 0x001F, format)) << "red beyond 16 bits";
    EXPECT_FALSE(MakeVisualFormat(32, 0xFFFFF000000, 0xFFF, 0, format)) << "wider than 16";
}

}  // namespace
}  // namespace platform::x11

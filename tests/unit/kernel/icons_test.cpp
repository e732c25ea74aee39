/*
 * Loads icons through LoadIcon and inspects the decoded picture that IconFromHandle gives for the
 * handle. Module icons come from the fixture's group icon 100, which refers to icon image 1, while
 * system icons are asked for with instance 0. Pixels are 0xRRGGBB values in rows from the top,
 * with a separate transparency entry for each pixel.
 */
#include "module_fixture.h"
#include "platform/user.h"
#include "platform/user/icon_image.h"

namespace kernel_test {
namespace {

using IconsTest = KernelTest;

TEST_F(IconsTest, ModuleIconIsDecodedWithItsMask) {
    HICON icon = LoadIcon(instance, MAKEINTRESOURCE(100));
    ASSERT_NE(icon, 0);
    const platform::IconImage* image = platform::IconFromHandle(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    // The index is row times 32 plus column. In the fixture a row starts with eight bytes of 0x11,
    // two pixels to a byte, so columns 0 to 15 have colour 1 and column 16 is the first of colour
    // 2.
    EXPECT_EQ(image->pixels[5 * 32 + 0], 0xFF0000u);  // left half: colour 1
    EXPECT_EQ(image->pixels[5 * 32 + 15], 0xFF0000u);
    EXPECT_EQ(image->pixels[5 * 32 + 16], 0x00FF00u);  // right half: colour 2
    EXPECT_EQ(image->pixels[31 * 32 + 31], 0x00FF00u);
    for (int x = 0; x < 32; ++x) {
        EXPECT_TRUE(image->transparent[x]) << "top row, x " << x;
        // The fixture sets only the last stored mask row. Without the bottom-up flip, row 31 would
        // be transparent instead of row 0.
        EXPECT_FALSE(image->transparent[32 + x]) << "second row, x " << x;
    }
}

TEST_F(IconsTest, SameIconGivesSameHandleAndMissingGivesNone) {
    HICON icon = LoadIcon(instance, MAKEINTRESOURCE(100));
    EXPECT_EQ(LoadIcon(instance, "#100"), icon);
    EXPECT_EQ(LoadIcon(instance, MAKEINTRESOURCE(101)), 0);
    EXPECT_EQ(LoadIcon(instance, "BILD1"), 0);  // a bitmap is no group icon
    EXPECT_EQ(LoadIcon(instance, nullptr), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(100)), 0);
    EXPECT_EQ(platform::IconFromHandle(0), nullptr);
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, 4);
    // A live handle of another kind is refused just like 0.
    EXPECT_EQ(platform::IconFromHandle(memory), nullptr);
}

TEST_F(IconsTest, BrokenIconImageGivesNoIcon) {
    ModuleFixture other;
    // The full image has 40 + 64 + 512 + 128 = 744 bytes; 200 cover the header, the colour table
    // and only 96 bytes of pixels.
    other.resources[6].size = 200;  // the icon image: its header says 32 x 32, its bytes end early
    HINSTANCE second = platform::LoadModuleImage(other.image);
    EXPECT_EQ(LoadIcon(second, MAKEINTRESOURCE(100)), 0);
}

int CountColour(const platform::IconImage& image, uint32_t colour) {
    int count = 0;
    // Transparent pixels do not count, whatever colour is stored beneath them.
    for (int i = 0; i < 32 * 32; ++i) count += !image.transparent[i] && image.pixels[i] == colour;
    return count;
}

TEST_F(IconsTest, SystemIconsHaveTheirColoursAndClearCorners) {
    const struct {
        LPCSTR id;
        const char* what;
        uint32_t field;
        uint32_t mark;
    } cases[] = {
        {IDI_HAND, "hand", 0xFF0000, 0xFFFFFF},
        {IDI_EXCLAMATION, "exclamation", 0xFFFF00, 0x000000},
        {IDI_QUESTION, "question", 0xFFFFFF, 0x0000FF},
        {IDI_ASTERISK, "asterisk", 0xFFFFFF, 0x0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = LoadIcon(0, c.id);
        ASSERT_NE(icon, 0);
        EXPECT_EQ(LoadIcon(0, c.id), icon);
        const platform::IconImage* image = platform::IconFromHandle(icon);
        ASSERT_NE(image, nullptr);
        // Lower bounds only, so the drawing may change a little as long as field and mark stay
        // clearly visible.
        EXPECT_GT(CountColour(*image, c.field), 150);
        EXPECT_GT(CountColour(*image, c.mark), 20);
        EXPECT_TRUE(image->transparent[0]);
        EXPECT_TRUE(image->transparent[31 * 32 + 31]);
        EXPECT_FALSE(image->transparent[16 * 32 + 16]);
    }
    EXPECT_NE(LoadIcon(0, IDI_HAND), LoadIcon(0, IDI_EXCLAMATION));
    EXPECT_NE(LoadIcon(0, IDI_APPLICATION), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32600)), 0);
}

}  // namespace
}  // namespace kernel_test

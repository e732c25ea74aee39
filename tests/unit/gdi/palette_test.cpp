/*
 * Creates palettes from memory blocks, reads their entries back, and selects and realises them in
 * the fixture's DC. The tests mostly judge return values: a number of entries, the palette
 * selected before, or 0 for a refusal. A palette cannot be deleted while a DC has it selected, so
 * each test selects another one before it cleans up.
 */
#include <memory>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

// A LOGPALETTE with room for `count` entries; entry i is (i, 255 - i, i / 2, 0).
std::unique_ptr<uint8_t[]> MakeLogPalette(int count) {
    // Four bytes of header and four for each entry, 1028 for 256. LOGPALETTE itself declares one
    // entry, so a count of 0 still gets room for one.
    auto block = std::make_unique<uint8_t[]>(4 + 4 * (size_t)std::max(count, 1));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)count;
    for (int i = 0; i < count; ++i) {
        // The casts wrap above 255: entry 256 is (0, 255, 128, 0).
        lp->palPalEntry[i] = {(BYTE)i, (BYTE)(255 - i), (BYTE)(i / 2), 0};
    }
    return block;
}

// Only a view of the block, valid as long as the block lives.
const LOGPALETTE* Log(const std::unique_ptr<uint8_t[]>& block) {
    return reinterpret_cast<const LOGPALETTE*>(block.get());
}

TEST_F(GdiTest, PaletteKeepsItsEntriesInOrder) {
    auto block = MakeLogPalette(256);
    HPALETTE pal = CreatePalette(Log(block));
    ASSERT_NE(pal, 0);
    // the caller's block may go at once: the palette has its own copy
    block.reset();
    // Without a buffer the call just tells how many entries there are.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 256);
    PALETTEENTRY got[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, got), 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(got[i].peRed, i);
        EXPECT_EQ(got[i].peGreen, 255 - i);
        EXPECT_EQ(got[i].peBlue, i / 2);
        EXPECT_EQ(got[i].peFlags, 0);
    }
    // a window into the middle, and one that runs past the end
    PALETTEENTRY part[10];
    // Entries 250 to 255 are all that is left, so 6 of the 10 are delivered.
    ASSERT_EQ(GetPaletteEntries(pal, 250, 10, part), 6);
    EXPECT_EQ(part[0].peRed, 250);
    EXPECT_EQ(part[5].peRed, 255);
    EXPECT_EQ(GetPaletteEntries(pal, 256, 1, part), 0);
    EXPECT_TRUE(DeleteObject(pal));
}

TEST_F(GdiTest, PaletteSizesFromOneTo1024) {
    struct {
        // Both limits are tried from either side: 0 and 1 below, 1024 and 1025 above.
        int count;
        bool made;
    } cases[] = {{0, false}, {1, true}, {16, true}, {1024, true}, {1025, false}};
    for (const auto& c : cases) {
        auto block = MakeLogPalette(c.count);
        HPALETTE pal = CreatePalette(Log(block));
        EXPECT_EQ(pal != 0, c.made) << c.count;
        if (pal) {
            EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), c.count);
            DeleteObject(pal);
        }
    }
    EXPECT_EQ(CreatePalette(nullptr), 0);
}

TEST_F(GdiTest, SelectPaletteGivesThePreviousAndRestoresIt) {
    auto a = MakeLogPalette(16), b = MakeLogPalette(3);
    HPALETTE first = CreatePalette(Log(a)), second = CreatePalette(Log(b));
    HPALETTE defaultPalette = GetStockObject(DEFAULT_PALETTE);
    EXPECT_EQ(RealizePalette(dc), 0) << "the default palette needs no realising";

    EXPECT_EQ(SelectPalette(dc, first, FALSE), defaultPalette);
    // The palette just selected has 16 entries, and realising it reports that many.
    EXPECT_EQ(RealizePalette(dc), 16);
    EXPECT_EQ(SelectPalette(dc, second, TRUE), first);
    EXPECT_EQ(RealizePalette(dc), 3);
    EXPECT_EQ(SelectPalette(dc, first, FALSE), second);
    EXPECT_EQ(SelectPalette(dc, defaultPalette, FALSE), first);
    EXPECT_EQ(SelectPalette(dc, 0x7777, FALSE), 0) << "no palette";
    EXPECT_EQ(SelectPalette(dc, GetStockObject(WHITE_BRUSH), FALSE), 0) << "a brush";

    // a palette changes no pixel: the screen is true colour
    SelectPalette(dc, second, FALSE);
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    RECT r{0, 0, 2, 2};
    FillRect(dc, &r, brush);
    // 200, 100, 50 is C8, 64, 32 in hex. The selected palette has three entries and none is this
    // colour, yet it arrives unchanged.
    EXPECT_EQ(At(0, 0), 0xC86432u);
    SelectPalette(dc, defaultPalette, FALSE);
    DeleteObject(brush);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST_F(GdiTest, DeletedPaletteIsGoneAndASelectedOneStays) {
    auto a = MakeLogPalette(4);
    HPALETTE pal = CreatePalette(Log(a));
    HPALETTE previous = SelectPalette(dc, pal, FALSE);
    EXPECT_FALSE(DeleteObject(pal)) << "still selected";
    // The refused deletion left the palette whole, with its 4 entries readable.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4);
    SelectPalette(dc, previous, FALSE);
    EXPECT_TRUE(DeleteObject(pal));
    PALETTEENTRY e;
    // The old handle is now refused by reading, selecting and a second deletion alike.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 1, &e), 0);
    EXPECT_EQ(SelectPalette(dc, pal, FALSE), 0);
    EXPECT_FALSE(DeleteObject(pal));
}

}  // namespace
}  // namespace gdi_test

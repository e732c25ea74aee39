/*
 * Checks the packed DIB routines: header queries, drawing and palette creation. Each test
 * describes a bitmap in a DibSpec, has it packed into bytes or global memory, and passes it to the
 * routine. Results are then read from three places: the return value, the pixels of a small
 * headless screen, and the message boxes and picture transfers noted by the trace recorder.
 * Refusals matter as much as successes, so message texts, silent failures and the lock count left
 * on the handle are compared as well.
 */
#include <gtest/gtest.h>

#include "dib/packed_dib.h"
#include "platform/headless/headless.h"
#include "platform/kernel/failure_injection.h"
#include "tests/unit/dib/dib_builder.h"
#include "tests/unit/show/trace_recorder.h"

namespace {

const UINT WarningStyle = MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL;

// A stated biClrUsed wins over the bit count, so 8 bits with 3 used gives 3 and 24 bits with 16
// gives 16. With 0 stated, the bit count decides: 1, 4 and 8 bits give 2, 16 and 256, while 24
// bits gives 0. The specs carry no table, so the answer has to come from the header alone.
TEST(DIBColorCount, TableSizeFromClrUsedOrBitCount) {
    struct Case {
        uint16_t bitCount;
        uint32_t clrUsed;
        WORD count;
    };
    const Case cases[] = {
        {8, 256, 256},
        {8, 0, 256},
        {4, 16, 16},
        {4, 0, 16},
        {1, 0, 2},
        {24, 0, 0},
        {24, 16, 16},
        {8, 3, 3},
        // Only the low 16 bits of a stated count are taken.
        {8, 0x00010002, 2},
    };
    for (const Case& c : cases) {
        DibSpec spec;
        spec.bitCount = c.bitCount;
        spec.clrUsed = c.clrUsed;
        const std::vector<uint8_t> bytes = PackDib(spec);
        EXPECT_EQ(DIBColorCount(bytes.data()), c.count)
            << c.bitCount << " bits, biClrUsed " << c.clrUsed;
    }
}

// The canvas is a frameless popup over the whole 64 x 48 screen, so its DC coordinates are also
// screen coordinates and the tests can read back the very positions they drew at. Its black
// background makes untouched pixels read as 0.
class DibTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &platform::headless::InstallHeadless(64, 48);
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "DibTestCanvas";
        RegisterClass(&wc);
        canvas = CreateWindowEx(WS_EX_TOPMOST, "DibTestCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                48, 0, 0, 0, nullptr);
        dc = GetDC(canvas);
        // Drops whatever creating the window left in the trace, so that tests can count records
        // from zero.
        trace.clear();
    }
    void TearDown() override {
        ReleaseDC(canvas, dc);
        DestroyWindow(canvas);
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    HWND canvas = 0;
    HDC dc = 0;
    TraceRecorder trace;
};

TEST_F(DibTest, PixelSizeIsTheLowWordOfTheHeader) {
    DibSpec spec;
    spec.width = 418;
    spec.height = 47;
    const HGLOBAL banner = DibInGlobalMemory(spec);
    EXPECT_EQ(DIBPixelWidth(banner), 418);
    EXPECT_EQ(DIBPixelHeight(banner), 47);

    // Both sizes have a non-zero upper half that must be dropped: 0x00020007 gives 7 and
    // 0x7FFF0009 gives 9. No pixels are stored, so only the header can be consulted.
    spec.width = 0x00020007;
    spec.height = 0x7FFF0009;
    const HGLOBAL wide = DibInGlobalMemory(spec);
    EXPECT_EQ(DIBPixelWidth(wide), 7);
    EXPECT_EQ(DIBPixelHeight(wide), 9);
    EXPECT_TRUE(trace.boxes.empty());
}

// Each routine must return 0 and show exactly one box with its own text. The texts are compared in
// full, including the space at the end of "Fehler 2 ".
TEST_F(DibTest, NullHandlesAreReportedInEachRoutinesWords) {
    struct Case {
        const char* routine;
        int (*call)(HDC);
        const char* text;
    };
    const Case cases[] = {
        {"DIBPixelWidth", [](HDC) { return int(DIBPixelWidth(0)); }, "Fehler 1"},
        {"DIBPixelHeight", [](HDC) { return int(DIBPixelHeight(0)); }, "Fehler 2 "},
        {"DrawDIB", [](HDC d) { return int(DrawDIB(d, 0, 0, 0, 0)); },
         "DrawDIB: Keine DIB vorhanden!"},
        {"CreateDIBPalette", [](HDC) { return int(CreateDIBPalette(0)); }, "Fehler 3"},
    };
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_EQ(c.call(dc), 0) << c.routine;
        // Has to be an ASSERT: the lines below index boxes[0], which does not exist if no message
        // came.
        ASSERT_EQ(trace.boxes.size(), 1u) << c.routine;
        EXPECT_EQ(trace.boxes[0].text, c.text) << c.routine;
        EXPECT_EQ(trace.boxes[0].caption, "Warnung") << c.routine;
        EXPECT_EQ(trace.boxes[0].style, WarningStyle) << c.routine;
        EXPECT_TRUE(trace.pictures.empty()) << c.routine;
    }
}

// 3 x 2 pixels at 8 bits: the table holds only the three colours used, so
// the rows start 12 bytes behind the header, not 1024.
DibSpec ThreeByTwo() {
    DibSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bitCount = 8;
    spec.clrUsed = 3;
    spec.table = {Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)};
    spec.pixels = {0, 1, 2, 0,   // bottom row, padded to 4 bytes
                   2, 2, 1, 0};  // top row
    return spec;
}

// The second stored row is the top one, so indices 2, 2, 1 appear as blue, blue, green at y 20,
// and the first stored row 0, 1, 2 as red, green, blue at y 21.
TEST_F(DibTest, DrawDIBPutsTheTopRowAtTheGivenPlace) {
    const HGLOBAL dib = DibInGlobalMemory(ThreeByTwo());
    EXPECT_EQ(DrawDIB(dc, dib, 0, 10, 20), 1);
    EXPECT_EQ(backend->screenPixel(10, 20), 0x0000FFu);
    EXPECT_EQ(backend->screenPixel(11, 20), 0x0000FFu);
    EXPECT_EQ(backend->screenPixel(12, 20), 0x00FF00u);
    EXPECT_EQ(backend->screenPixel(10, 21), 0xFF0000u);
    EXPECT_EQ(backend->screenPixel(11, 21), 0x00FF00u);
    EXPECT_EQ(backend->screenPixel(12, 21), 0x0000FFu);
    // The padding byte after the bottom row is 0, which would show as red here if it were drawn as
    // a fourth pixel.
    EXPECT_EQ(backend->screenPixel(13, 21), 0x000000u);
    EXPECT_EQ(backend->screenPixel(10, 22), 0x000000u);

    // All rows in one transfer.
    ASSERT_EQ(trace.pictures.size(), 1u);
    EXPECT_EQ(trace.pictures[0].width, 3);
    EXPECT_EQ(trace.pictures[0].height, 2);
}

TEST_F(DibTest, DrawDIBFindsThePixelsBehindTablesOfEachKind) {
    DibSpec noTable;  // 24 bits: blue, green, red per pixel, rows start at 40
    noTable.width = 1;
    noTable.height = 1;
    noTable.bitCount = 24;
    noTable.pixels = {0x30, 0x20, 0x10, 0};
    EXPECT_EQ(DrawDIB(dc, DibInGlobalMemory(noTable), 0, 0, 0), 1);
    EXPECT_EQ(backend->screenPixel(0, 0), 0x102030u);

    DibSpec fullTable;  // 4 bits, biClrUsed 0: sixteen entries
    fullTable.width = 2;
    fullTable.height = 1;
    fullTable.bitCount = 4;
    fullTable.table.assign(16, Quad(0, 0, 0));
    fullTable.table[5] = Quad(1, 2, 3);
    fullTable.table[12] = Quad(200, 100, 50);
    // The high half of the byte is the left pixel: 0x5C selects entry 5, then entry 12. The row
    // starts at 40 + 16 * 4 = 104, although biClrUsed says 0.
    fullTable.pixels = {0x5C, 0, 0, 0};
    EXPECT_EQ(DrawDIB(dc, DibInGlobalMemory(fullTable), 0, 4, 4), 1);
    EXPECT_EQ(backend->screenPixel(4, 4), 0x010203u);
    EXPECT_EQ(backend->screenPixel(5, 4), 0xC86432u);
}

// At x -2 only source column 2 is visible, index 1 (green) above index 2 (blue). The next two
// calls lie wholly outside the screen and still return 1. At 63, 47 just the top left pixel fits,
// index 2.
TEST_F(DibTest, DrawDIBClipsAtTheScreenEdgesAndStillSucceeds) {
    const HGLOBAL dib = DibInGlobalMemory(ThreeByTwo());
    EXPECT_EQ(DrawDIB(dc, dib, 0, -2, 0), 1);
    EXPECT_EQ(backend->screenPixel(0, 0), 0x00FF00u);  // the right column only
    EXPECT_EQ(backend->screenPixel(0, 1), 0x0000FFu);
    EXPECT_EQ(backend->screenPixel(1, 0), 0x000000u);
    EXPECT_EQ(DrawDIB(dc, dib, 0, -3, 0), 1);
    EXPECT_EQ(DrawDIB(dc, dib, 0, 0, -2), 1);
    EXPECT_EQ(DrawDIB(dc, dib, 0, 63, 47), 1);
    EXPECT_EQ(backend->screenPixel(63, 47), 0x0000FFu);
}

struct PaletteEntryCase {
    int index;
    BYTE red, green, blue;
};

// Asks for 300 entries, more than the 256 expected at most, so a palette that is too large shows
// up in the size. The vector is then cut to the number actually returned.
std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
    std::vector<PALETTEENTRY> entries(300);
    entries.resize(GetPaletteEntries(palette, 0, 300, entries.data()));
    return entries;
}

TEST_F(DibTest, PaletteFromTheColourTableKeepsItsOrder) {
    DibSpec spec;
    spec.bitCount = 8;
    // The three channels run differently, so swapped channels or shifted entries are noticed. Blue
    // wraps in its byte: entry 37 holds 259 - 256 = 3.
    for (int i = 0; i < 256; ++i) spec.table.push_back(Quad(BYTE(i), BYTE(255 - i), BYTE(i * 7)));
    spec.pixels = {0, 0, 0, 0};
    const HPALETTE palette = CreateDIBPalette(DibInGlobalMemory(spec));
    ASSERT_NE(palette, 0);
    const std::vector<PALETTEENTRY> entries = EntriesOf(palette);
    ASSERT_EQ(entries.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(entries[i].peRed, BYTE(i)) << i;
        EXPECT_EQ(entries[i].peGreen, BYTE(255 - i)) << i;
        EXPECT_EQ(entries[i].peBlue, BYTE(i * 7)) << i;
        EXPECT_EQ(entries[i].peFlags, 0) << i;
    }
    EXPECT_TRUE(trace.boxes.empty());
}

// The last entry is checked as well as the size, to show that the table was read to its end: red
// is 10 + 15 = 25 for sixteen entries and 11 for two. A 24-bit DIB that states 16 colours gets its
// palette from the table, not the generated one.
TEST_F(DibTest, PaletteSizeFollowsTheColourCount) {
    struct Case {
        uint16_t bitCount;
        uint32_t clrUsed;
        size_t tableEntries;
        size_t paletteEntries;
    };
    const Case cases[] = {{4, 16, 16, 16}, {4, 0, 16, 16}, {1, 0, 2, 2}, {24, 16, 16, 16}};
    for (const Case& c : cases) {
        DibSpec spec;
        spec.bitCount = c.bitCount;
        spec.clrUsed = c.clrUsed;
        for (size_t i = 0; i < c.tableEntries; ++i) spec.table.push_back(Quad(BYTE(10 + i), 0, 0));
        spec.pixels = {0, 0, 0, 0};
        const std::vector<PALETTEENTRY> entries =
            EntriesOf(CreateDIBPalette(DibInGlobalMemory(spec)));
        ASSERT_EQ(entries.size(), c.paletteEntries) << c.bitCount << " bits";
        EXPECT_EQ(entries.back().peRed, BYTE(10 + c.tableEntries - 1)) << c.bitCount << " bits";
    }
}

// The index is split into bits: the low three give red and the next three green, both in steps of
// 32, and the top two give blue in steps of 64. Index 63 is thus 224, 224, 0, and index 255 is
// 224, 224, 192.
TEST_F(DibTest, TwentyFourBitsWithoutTableGetTheGeneratedPalette) {
    DibSpec spec;
    spec.bitCount = 24;
    spec.pixels = {0, 0, 0, 0};
    const std::vector<PALETTEENTRY> entries = EntriesOf(CreateDIBPalette(DibInGlobalMemory(spec)));
    ASSERT_EQ(entries.size(), 256u);
    const PaletteEntryCase expected[] = {
        {0, 0, 0, 0},   {1, 32, 0, 0},    {7, 224, 0, 0},   {8, 0, 32, 0},        {63, 224, 224, 0},
        {64, 0, 0, 64}, {128, 0, 0, 128}, {192, 0, 0, 192}, {255, 224, 224, 192},
    };
    for (const PaletteEntryCase& e : expected) {
        EXPECT_EQ(entries[e.index].peRed, e.red) << e.index;
        EXPECT_EQ(entries[e.index].peGreen, e.green) << e.index;
        EXPECT_EQ(entries[e.index].peBlue, e.blue) << e.index;
    }
    for (const PALETTEENTRY& entry : entries) EXPECT_EQ(entry.peFlags, 0);
}

TEST_F(DibTest, PaletteRefusals) {
    struct Case {
        const char* what;
        DibSpec spec;
        int failAllocs;
        const char* text;  // null: no message
    };
    DibSpec osTwo;
    osTwo.headerSize = 12;
    DibSpec upperHalf;
    // The low word is 0x0028, the valid 40, so this is refused only if all 32 bits of the size are
    // compared.
    upperHalf.headerSize = 0x00010028;
    DibSpec sixteenBits;
    sixteenBits.bitCount = 16;
    DibSpec withTable = ThreeByTwo();
    DibSpec generated;
    generated.bitCount = 24;
    const Case cases[] = {
        {"12-byte header", osTwo, 0, "Fehler 4"},
        {"header size with an upper half", upperHalf, 0, "Fehler 4"},
        {"no table, not 24 bits", sixteenBits, 0, nullptr},
        {"no memory for a table palette", withTable, 1,
         "CreateDIBPalette: Zu wenig Speicher vorhanden!"},
        {"no memory for the generated palette", generated, 1,
         "CreateDIBPalette: Zu wenig Speicher vorhanden!"},
    };
    for (const Case& c : cases) {
        trace.clear();
        const HGLOBAL dib = DibInGlobalMemory(c.spec);
        // Armed only once the DIB exists, so the failure hits the routine under test. The call
        // with 0 afterwards disarms it, or an unused failure would carry over into the next case.
        platform::FailNextLocalAllocs(c.failAllocs);
        EXPECT_EQ(CreateDIBPalette(dib), 0) << c.what;
        platform::FailNextLocalAllocs(0);
        if (c.text == nullptr) {
            EXPECT_TRUE(trace.boxes.empty()) << c.what;
        } else {
            ASSERT_EQ(trace.boxes.size(), 1u) << c.what;
            EXPECT_EQ(trace.boxes[0].text, c.text) << c.what;
            EXPECT_EQ(trace.boxes[0].caption, "Warnung") << c.what;
            EXPECT_EQ(trace.boxes[0].style, WarningStyle) << c.what;
        }
        // A refusal must release its lock too, on the early exits as well as after a failed
        // allocation.
        EXPECT_EQ(LockCount(dib), 0u) << c.what;
    }
}

// Return values are ignored here, as only the balance of locks counts. The refused spec, with its
// header size of 12, sends CreateDIBPalette down a failing path, the other two down its two
// successful ones.
TEST_F(DibTest, EveryRoutineLeavesTheLockCountAsItFoundIt) {
    DibSpec generated;
    generated.bitCount = 24;
    generated.pixels = {0, 0, 0, 0};
    DibSpec refused = ThreeByTwo();
    refused.headerSize = 12;
    for (const DibSpec& spec : {ThreeByTwo(), generated, refused}) {
        const HGLOBAL dib = DibInGlobalMemory(spec);
        // Starting from 1 also exposes one unlock too many, which a count already at 0 could not
        // show.
        GlobalLock(dib);  // the show keeps its bitmaps locked
        ASSERT_EQ(LockCount(dib), 1u);
        DIBPixelWidth(dib);
        EXPECT_EQ(LockCount(dib), 1u);
        DIBPixelHeight(dib);
        EXPECT_EQ(LockCount(dib), 1u);
        DrawDIB(dc, dib, 0, 1, 1);
        EXPECT_EQ(LockCount(dib), 1u);
        CreateDIBPalette(dib);
        EXPECT_EQ(LockCount(dib), 1u);
    }
}

}  // namespace

#include <cstring>
#include <memory>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

// A packed DIB made by hand: header, colour table, rows padded to 32 bits.
// `pixels` are given top row first: palette indices, or 0xRRGGBB at 24 bits.
struct Dib {
    std::vector<uint8_t> header;  // header and colour table, exactly
    std::vector<uint8_t> bits;    // exactly the rows
    size_t stride = 0;
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

Dib MakeDib(int width, const std::vector<std::vector<uint32_t>>& pixels, int bitCount,
            const std::vector<uint32_t>& table, bool topDown = false, DWORD clrUsed = 0) {
    Dib d;
    int height = (int)pixels.size();
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)bitCount;
    h.biCompression = BI_RGB;
    h.biClrUsed = clrUsed;
    d.header.resize(40 + 4 * table.size());
    std::memcpy(d.header.data(), &h, 40);
    for (size_t i = 0; i < table.size(); ++i) {
        uint8_t* q = &d.header[40 + 4 * i];
        q[0] = table[i] & 0xFF;
        q[1] = (table[i] >> 8) & 0xFF;
        q[2] = (table[i] >> 16) & 0xFF;
        q[3] = 0;
    }
    d.stride = ((size_t)width * bitCount + 31) / 32 * 4;
    d.bits.assign(d.stride * height, 0);
    for (int r = 0; r < height; ++r) {
        int stored = topDown ? r : height - 1 - r;
        uint8_t* row = &d.bits[stored * d.stride];
        for (int x = 0; x < width; ++x) {
            uint32_t v = pixels[r][x];
            switch (bitCount) {
            case 1:
                row[x / 8] |= (uint8_t)((v & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= (uint8_t)((v & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = (uint8_t)v;
                break;
            case 24:
                row[3 * x] = v & 0xFF;
                row[3 * x + 1] = (v >> 8) & 0xFF;
                row[3 * x + 2] = (v >> 16) & 0xFF;
                break;
            }
        }
    }
    return d;
}

int16_t DrawWhole(HDC dc, const Dib& d, int x, int y) {
    const BITMAPINFOHEADER& h = d.info()->bmiHeader;
    WORD w = (WORD)h.biWidth, ht = (WORD)(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    return SetDIBitsToDevice(dc, (int16_t)x, (int16_t)y, w, ht, 0, 0, 0, ht, d.bits.data(),
                             d.info(), DIB_RGB_COLORS);
}

const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};

// What each depth can hold of a 5 x 3 test picture, as table indices.
std::vector<std::vector<uint32_t>> Picture5x3(int bitCount) {
    std::vector<std::vector<uint32_t>> p(3, std::vector<uint32_t>(5));
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x) p[r][x] = bitCount == 1 ? (r + x) % 2 : (r * 5 + x) % 8;
    return p;
}

struct DepthCase {
    int bitCount;
    bool topDown;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.bitCount << " bits" << (c.topDown ? " top-down" : "");
}

class DibDepths : public GdiTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DibDepths, EveryPixelLandsInItsPlaceAndColour) {
    const DepthCase& c = GetParam();
    auto indices = Picture5x3(c.bitCount);
    Dib d;
    if (c.bitCount == 24) {
        auto rgb = indices;
        for (auto& row : rgb)
            for (auto& v : row) v = kColours[v];
        d = MakeDib(5, rgb, 24, {}, c.topDown);
    } else {
        std::vector<uint32_t> table(kColours.begin(), kColours.begin() + (c.bitCount == 1 ? 2 : 8));
        if (c.bitCount == 8) table.resize(256, 0x123456);  // full table, biClrUsed 0
        if (c.bitCount == 4) table.resize(16, 0x123456);
        d = MakeDib(5, indices, c.bitCount, table, c.topDown);
    }
    Clear(kWhite);
    EXPECT_EQ(DrawWhole(dc, d, 2, 1), 3);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(2 + x, 1 + r), kColours[indices[r][x]]) << "row " << r << " column " << x;
    // opaque (black entries too) and exactly its size: none of the colours is white
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 5 * 3);
}

INSTANTIATE_TEST_SUITE_P(Depths, DibDepths,
                         ::testing::Values(DepthCase{1, false}, DepthCase{4, false},
                                           DepthCase{8, false}, DepthCase{24, false},
                                           DepthCase{8, true}, DepthCase{4, true}),
                         [](const auto& param) {
                             return std::to_string(param.param.bitCount) + "bit" +
                                    (param.param.topDown ? "TopDown" : "BottomUp");
                         });

TEST_F(GdiTest, DibIsClippedAtTheScreenEdges) {
    Dib d = MakeDib(5, Picture5x3(8), 8, std::vector<uint32_t>(kColours.begin(), kColours.end()),
                    false, 8);
    auto p = Picture5x3(8);
    Clear(kWhite);
    DrawWhole(dc, d, -2, -1);
    // source column 2 and row 1 land at the corner
    for (int r = 1; r < 3; ++r)
        for (int x = 2; x < 5; ++x) EXPECT_EQ(At(x - 2, r - 1), kColours[p[r][x]]);
    EXPECT_EQ(At(3, 0), kWhite);
    DrawWhole(dc, d, kScreenW - 3, kScreenH - 2);
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(kScreenW - 3 + x, kScreenH - 2 + r), kColours[p[r][x]]);
    // wholly off the screen: nothing, and still the lines handed over
    EXPECT_EQ(DrawWhole(dc, d, -5, 10), 3);
    EXPECT_EQ(DrawWhole(dc, d, 10, kScreenH), 3);
    // none of the test colours is white: 3 x 2 visible pixels at each corner
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 12);
}

// Two pixels share a byte at 4 bits: a run that starts or ends halfway
// through one must take the right half.
TEST_F(GdiTest, FourBitRunsMayStartAndEndHalfwayThroughAByte) {
    auto p = Picture5x3(4);
    std::vector<uint32_t> table(kColours.begin(), kColours.end());
    table.resize(16, 0x123456);
    Dib d = MakeDib(5, p, 4, table, false);
    struct Case {
        int x;     // where the picture's left edge goes
        int from;  // first source column that lands on the screen
    };
    for (const Case c : {Case{-1, 1}, Case{-2, 2}, Case{-3, 3}}) {
        Clear(kWhite);
        DrawWhole(dc, d, c.x, 0);
        for (int r = 0; r < 3; ++r)
            for (int x = c.from; x < 5; ++x)
                EXPECT_EQ(At(c.x + x, r), kColours[p[r][x]])
                    << "from column " << c.from << ", row " << r << ", column " << x;
        EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 3 * (5 - c.from))
            << "from column " << c.from;
    }
    // a source rectangle of one pixel, at an odd and at an even column
    for (int column : {1, 2}) {
        Clear(kWhite);
        SetDIBitsToDevice(dc, 10, 10, 1, 1, (int16_t)column, 2, 0, 3, d.bits.data(), d.info(),
                          DIB_RGB_COLORS);
        EXPECT_EQ(At(10, 10), kColours[p[0][column]]) << "column " << column;
        EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 1) << "column " << column;
    }
}

TEST_F(GdiTest, DibSourceRectangleCountsRowsFromTheBottom) {
    // 4 x 3, bottom-up: ySrc 1 with one row is the middle row; xSrc 1 skips a column
    std::vector<std::vector<uint32_t>> p = {{1, 2, 3, 4}, {5, 6, 7, 0}, {2, 3, 4, 5}};
    Dib d = MakeDib(4, p, 8, kColours, false, 8);
    Clear(kWhite);
    EXPECT_EQ(
        SetDIBitsToDevice(dc, 10, 10, 2, 1, 1, 1, 0, 3, d.bits.data(), d.info(), DIB_RGB_COLORS),
        3);
    EXPECT_EQ(At(10, 10), kColours[6]);
    EXPECT_EQ(At(11, 10), kColours[7]);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 2);
}

TEST_F(GdiTest, DibBandReadsOnlyTheScanLinesGiven) {
    std::vector<std::vector<uint32_t>> p = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    Dib d = MakeDib(3, p, 8, kColours, false, 8);
    // Only scan line 1 (the middle row) is handed over, in a block of its own size.
    auto band = std::make_unique<uint8_t[]>(d.stride);
    std::memcpy(band.get(), d.bits.data() + d.stride, d.stride);
    Clear(kWhite);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 3, 0, 0, 1, 1, band.get(), d.info(), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(Count(0, 1, 3, 2, kColours[2]), 3);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 3) << Picture(0, 0, 4, 4);

    // more lines asked for than the bitmap has: only what it has, counted
    EXPECT_EQ(
        SetDIBitsToDevice(dc, 0, 0, 3, 3, 0, 0, 2, 50, d.bits.data(), d.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(
        SetDIBitsToDevice(dc, 0, 0, 3, 3, 0, 0, 3, 1, d.bits.data(), d.info(), DIB_RGB_COLORS), 0);
}

TEST_F(GdiTest, DibColourTableFollowsClrUsed) {
    // two entries at 8 bits, the header block allocated to exactly that size
    std::vector<std::vector<uint32_t>> p = {{0, 1, 2}};
    Dib d = MakeDib(3, p, 8, {0x112233, 0x445566}, false, 2);
    ASSERT_EQ(d.header.size(), 48u);
    Clear(kWhite);
    DrawWhole(dc, d, 0, 0);
    EXPECT_EQ(At(0, 0), 0x112233u);
    EXPECT_EQ(At(1, 0), 0x445566u);
    EXPECT_EQ(At(2, 0), kBlack) << "an index past the table";
}

TEST_F(GdiTest, DibFormatsItCannotDrawAreRefused) {
    Dib d = MakeDib(2, {{0, 1}}, 8, kColours, false, 8);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(d.header.data());
    Clear(kWhite);
    h->biBitCount = 16;
    EXPECT_EQ(DrawWhole(dc, d, 0, 0), 0);
    h->biBitCount = 8;
    h->biCompression = 1;  // run-length encoded
    EXPECT_EQ(DrawWhole(dc, d, 0, 0), 0);
    h->biCompression = BI_RGB;
    h->biSize = 12;
    EXPECT_EQ(DrawWhole(dc, d, 0, 0), 0);
    EXPECT_EQ(CountNot(0, 0, kScreenW, kScreenH, kWhite), 0);
}

TEST_F(GdiTest, DibWithPaletteIndicesUsesTheSelectedPalette) {
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } lp{};
    lp.head.palVersion = 0x300;
    lp.head.palNumEntries = 2;
    lp.head.palPalEntry[0] = {10, 20, 30, 0};
    lp.more[0] = {40, 50, 60, 0};
    HPALETTE pal = CreatePalette(&lp.head);
    SelectPalette(dc, pal, FALSE);
    Dib d = MakeDib(2, {{0, 1}}, 8, {}, false, 2);
    d.header.resize(44);
    const WORD indices[2] = {1, 0};
    std::memcpy(&d.header[40], indices, 4);
    SetDIBitsToDevice(dc, 0, 0, 2, 1, 0, 0, 0, 1, d.bits.data(), d.info(), DIB_PAL_COLORS);
    EXPECT_EQ(At(0, 0), 0x28323Cu);
    EXPECT_EQ(At(1, 0), 0x0A141Eu);
    SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
}

}  // namespace
}  // namespace gdi_test

// The committed pictures, icon and sounds, read as files: the show relies on their
// layouts, sizes and black borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "show/show_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Loads the asset files from the source tree and checks their headers byte by byte, then their
// pixels and samples. ReadAsset returns a whole file, Dib and Wave give it structure, and the
// tests compare the result with fixed figures. Dib reads its bytes with at(), so a truncated
// picture throws and fails the test instead of being read past its end. A file that cannot be
// opened arrives as an empty vector. Tests load their files afresh and share no state.
Bytes ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/resources/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads little-endian: the bytes 44 AC give 0xAC44, which is 44100. The result is unsigned, so
// Le32 can shift the upper half by 16 without overflowing a signed int.
uint32_t Le16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t Le32(const Bytes& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A BMP file read the way the show reads the resource: header, table, rows bottom-up.
struct Dib {
    Bytes file;
    size_t dib = 14;  // the packed DIB starts behind the file header

    int Width() const { return static_cast<int>(Le32(file, dib + 4)); }
    int Height() const { return static_cast<int>(Le32(file, dib + 8)); }
    int Bits() const { return static_cast<int>(Le16(file, dib + 14)); }
    uint32_t ClrUsed() const { return Le32(file, dib + 32); }
    // Rows are padded to a multiple of four bytes. A frame 175 pixels wide at 8 bits has 1400
    // bits; (1400 + 31) / 32 is 44 words, so a row takes 176 bytes.
    size_t Stride() const { return static_cast<size_t>((Width() * Bits() + 31) / 32 * 4); }
    // The pixels follow the 40-byte header and the colour table at four bytes an entry. This needs
    // the true entry count in the header: a 0 there would place the pixels where the table begins.
    size_t PixelsAt() const { return dib + 40 + 4 * ClrUsed(); }

    Rgb Entry(int i) const {
        size_t at = dib + 40 + 4 * static_cast<size_t>(i);
        // The table stores blue, green, red and a reserved byte, so the channels are picked in
        // reverse.
        return {file.at(at + 2), file.at(at + 1), file.at(at)};
    }
    // x from the left, y from the top.
    int Index(int x, int y) const {
        // The bottom row comes first in the file: in a picture 160 high, y = 0 is stored row 159.
        // The height must be positive for this to hold.
        size_t row = PixelsAt() + static_cast<size_t>(Height() - 1 - y) * Stride();
        if (Bits() == 8) return file.at(row + x);
        uint8_t pair = file.at(row + x / 2);
        // At 4 bits the left pixel of a pair sits in the high nibble: x = 4 is the high half of
        // byte 2, x = 5 its low half. Any depth other than 8 is read this way.
        return x % 2 ? pair & 0x0F : pair >> 4;
    }
    Rgb Colour(int x, int y) const { return Entry(Index(x, y)); }
    // Compares the colour and not the index, so any table entry that is black counts.
    bool Black(int x, int y) const { return Colour(x, y) == Rgb{0, 0, 0}; }
};

Dib LoadDib(const std::string& name) { return Dib{ReadAsset("bitmaps/" + name + ".bmp")}; }

std::string FrameName(int n) { return "bild" + std::to_string(n); }

struct BitmapCase {
    std::string name;
    int width, height, bits;
    uint32_t clrUsed, clrImportant, sizeImage;
};

std::vector<BitmapCase> AllBitmaps() {
    std::vector<BitmapCase> cases;
    for (int n = 1; n <= LogoFrameCount; ++n)
        cases.push_back({FrameName(n), 175, 160, 8, 256, 256, 28160});
    // The image size follows from the padded row: 418 pixels at 4 bits fill 209 bytes, padded to
    // 212, and 212 times 47 rows is 9964.
    cases.push_back({"text1", 418, 47, 4, 16, 0, 9964});
    cases.push_back({"text2", 352, 42, 4, 16, 0, 7392});
    cases.push_back({"text3", 463, 41, 4, 16, 0, 9512});
    return cases;
}

TEST(AssetBitmaps, HeadersMatchTheCatalogue) {
    for (const BitmapCase& c : AllBitmaps()) {
        SCOPED_TRACE(c.name);
        Dib d = LoadDib(c.name);
        // 54 bytes are the file header of 14 and the info header of 40. The unchecked file[0] and
        // file[1] below depend on this stop.
        ASSERT_GE(d.file.size(), 54u);
        EXPECT_EQ(d.file[0], 'B');
        EXPECT_EQ(d.file[1], 'M');
        EXPECT_EQ(Le32(d.file, 2), d.file.size());
        // Offset of the pixels: 14 + 40 + 1024 = 1078 for a frame and 14 + 40 + 64 = 118 for a
        // banner.
        EXPECT_EQ(Le32(d.file, 10), 14 + 40 + 4 * c.clrUsed);
        EXPECT_EQ(Le32(d.file, d.dib), 40u);
        EXPECT_EQ(d.Width(), c.width);
        EXPECT_EQ(d.Height(), c.height);
        EXPECT_EQ(Le16(d.file, d.dib + 12), 1u);
        EXPECT_EQ(d.Bits(), c.bits);
        // Compression 0 means plain rows. Dib::Index computes pixel positions directly and would
        // read nonsense from run-length data.
        EXPECT_EQ(Le32(d.file, d.dib + 16), 0u);
        EXPECT_EQ(Le32(d.file, d.dib + 20), c.sizeImage);
        EXPECT_EQ(d.ClrUsed(), c.clrUsed);
        EXPECT_EQ(Le32(d.file, d.dib + 36), c.clrImportant);
        EXPECT_EQ(d.Stride() * static_cast<size_t>(c.height), c.sizeImage);
        // Nothing may follow the pixels: the headers, table and image size account for the whole
        // file.
        EXPECT_EQ(d.file.size(), 14 + 40 + 4 * c.clrUsed + c.sizeImage);
    }
}

TEST(AssetBitmaps, TableReservedBytesAndRowPaddingAreZero) {
    for (const BitmapCase& c : AllBitmaps()) {
        SCOPED_TRACE(c.name);
        Dib d = LoadDib(c.name);
        for (uint32_t i = 0; i < c.clrUsed; ++i)
            EXPECT_EQ(d.file.at(d.dib + 40 + 4 * i + 3), 0) << "entry " << i;
        // Bytes of a row that hold pixels, rounded up. For text1 that is 209 of 212, leaving three
        // padding bytes. For text3, 463 pixels fill 231.5 bytes, so all 232 are used and only half
        // of the last one is spare.
        const size_t usedBytes = static_cast<size_t>((c.width * c.bits + 7) / 8);
        for (int row = 0; row < c.height; ++row)
            for (size_t at = usedBytes; at < d.Stride(); ++at)
                ASSERT_EQ(d.file.at(d.PixelsAt() + row * d.Stride() + at), 0) << "row " << row;
        if (c.bits == 4 && c.width % 2) {  // the unused low nibble of each row's last pixel byte
            for (int row = 0; row < c.height; ++row)
                ASSERT_EQ(d.file.at(d.PixelsAt() + row * d.Stride() + usedBytes - 1) & 0x0F, 0)
                    << "row " << row;
        }
    }
}

TEST(AssetFrames, EntryZeroIsBlackAndEveryFrameHasABlackBorder) {
    const int border = 7;
    for (int n = 1; n <= LogoFrameCount; ++n) {
        SCOPED_TRACE(FrameName(n));
        Dib d = LoadDib(FrameName(n));
        // The extra parentheses keep the macro from splitting the braces at their commas.
        EXPECT_EQ(d.Entry(0), (Rgb{0, 0, 0}));
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < d.Width(); ++x) {
                bool inBorder =
                    x < border || y < border || x >= d.Width() - border || y >= d.Height() - border;
                if (inBorder) {
                    ASSERT_TRUE(d.Black(x, y)) << "pixel " << x << "," << y;
                }
            }
    }
}

// The emblem's outline: which pixels are not black.
std::vector<bool> Silhouette(const Dib& d, bool mirrored) {
    // One flag a pixel, row by row from the top. Mirroring reverses only the order within a row,
    // so equal positions in two silhouettes of the same size can be compared directly.
    std::vector<bool> s;
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x)
            s.push_back(!d.Black(mirrored ? d.Width() - 1 - x : x, y));
    return s;
}

// Pixels set in both, divided by pixels set in at least one. Two shapes of 100 pixels that share
// 80 score 80 / 120, about 0.67. Both vectors must have the same length; two empty shapes score 0.
double Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<double>(both) / either : 0.0;
}

// Distance from the leftmost to the rightmost pixel that is not black, over all rows, gaps
// included. The starting values make a wholly black frame come out negative.
int SilhouetteWidth(const Dib& d) {
    int left = d.Width(), right = -1;
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x)
            if (!d.Black(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

TEST(AssetFrames, EachFrameDiffersFromTheNextOneRoundTheLoop) {
    for (int n = 1; n <= LogoFrameCount; ++n) {
        // The last frame is followed by frame 1: n equal to the count leaves remainder 0, plus 1.
        int next = n % LogoFrameCount + 1;
        SCOPED_TRACE(FrameName(n) + " to " + FrameName(next));
        Dib a = LoadDib(FrameName(n)), b = LoadDib(FrameName(next));
        int changed = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) changed += !(a.Colour(x, y) == b.Colour(x, y));
        // Colours are compared because each frame has its own table, in which the same index could
        // mean another colour. Of the 175 * 160 = 28000 pixels, more than 200 must change.
        EXPECT_GT(changed, 200);
    }
}

TEST(AssetFrames, TheTurnShowsFrontEdgeAndMirroredBack) {
    Dib front = LoadDib("bild1"), edge = LoadDib("bild8"), back = LoadDib("bild15");
    // The front must be wide in itself, since the edge-on limit is taken from it: a front 150 wide
    // requires an edge narrower than 60.
    ASSERT_GT(SilhouetteWidth(front), 100);
    EXPECT_LT(SilhouetteWidth(edge), SilhouetteWidth(front) * 2 / 5)
        << "frame 8 should read as edge-on";
    // From behind, the outline is the front one mirrored, not the front one as it is.
    double mirrored = Overlap(Silhouette(back, false), Silhouette(front, true));
    double unmirrored = Overlap(Silhouette(back, false), Silhouette(front, false));
    EXPECT_GT(mirrored, 0.85);
    // A symmetrical outline would score the same both ways. The margin demands that the back fits
    // the mirrored front measurably better.
    EXPECT_GT(mirrored, unmirrored + 0.02);
}

TEST(AssetBanners, ColourTableIsTheFixedSixteen) {
    // Written as red, green, blue; Entry has already turned the file's order round, so {0, 0, 127}
    // is stored as 127, 0, 0.
    const Rgb expected[16] = {{0, 0, 0},    {0, 0, 127},   {0, 127, 0},   {0, 127, 127},
                              {127, 0, 0},  {127, 0, 127}, {127, 127, 0}, {127, 127, 127},
                              {64, 64, 64}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                              {255, 0, 0},  {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    for (const char* name : {"text1", "text2", "text3"}) {
        SCOPED_TRACE(name);
        Dib d = LoadDib(name);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(d.Entry(i), expected[i]) << "entry " << i;
    }
}

TEST(AssetBanners, TextLiesInsideBlackEdges) {
    const int rows = 2, columns = 2;
    for (const char* name : {"text1", "text2", "text3"}) {
        SCOPED_TRACE(name);
        Dib d = LoadDib(name);
        int ink = 0;
        for (int y = 0; y < d.Height(); ++y)
            for (int x = 0; x < d.Width(); ++x) {
                bool edge =
                    y < rows || y >= d.Height() - rows || x < columns || x >= d.Width() - columns;
                if (edge) {
                    ASSERT_TRUE(d.Black(x, y)) << "pixel " << x << "," << y;
                }
                // Counts over the whole picture; edge pixels have just been proved black and add
                // nothing.
                ink += !d.Black(x, y);
            }
        EXPECT_GT(ink, d.Width() * d.Height() / 10) << "the banner should show its text";
    }
}

TEST(AssetIcon, OneSixteenColourImageOf744Bytes) {
    Bytes ico = ReadAsset("icons/quorin.ico");
    // A directory header of 6 bytes, one entry of 16 and the image. The image's 744 bytes are
    // header 40, colour table 64, colour rows 32 * 16 = 512 and mask rows 32 * 4 = 128.
    ASSERT_EQ(ico.size(), 6u + 16u + 744u);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u);
    EXPECT_EQ(Le16(ico, 4), 1u);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16);
    EXPECT_EQ(Le16(ico, 10), 1u);
    EXPECT_EQ(Le16(ico, 12), 4u);
    EXPECT_EQ(Le32(ico, 14), 744u);
    const size_t image = Le32(ico, 18);
    ASSERT_EQ(image, 22u);
    EXPECT_EQ(Le32(ico, image), 40u);
    EXPECT_EQ(Le32(ico, image + 4), 32u);
    EXPECT_EQ(Le32(ico, image + 8), 64u) << "the height counts colour image and mask";
    EXPECT_EQ(Le16(ico, image + 12), 1u);
    EXPECT_EQ(Le16(ico, image + 14), 4u);
    // Colour rows and mask together, 512 + 128.
    EXPECT_EQ(Le32(ico, image + 20), 640u);

    // The mask lets the ground through but not the emblem.
    const size_t mask = image + 40 + 64 + 512;
    int clear = 0;
    // A set mask bit leaves the ground visible. Of 1024 pixels, more than 102 and fewer than 921
    // must do so. The size and offset asserted above keep these unchecked reads inside the file:
    // 22 + 616 + 128 = 766.
    for (size_t i = mask; i < mask + 128; ++i) clear += std::popcount(ico[i]);
    EXPECT_GT(clear, 32 * 32 / 10);
    EXPECT_LT(clear, 32 * 32 * 9 / 10);
}

struct Wave {
    Bytes file;
    std::vector<int16_t> samples;
};

// Takes the samples from byte 44, behind a header of fixed layout. A shorter file gives no
// samples, and an odd last byte is dropped. The cast restores the sign: FFFF becomes -1.
Wave LoadWave(int n) {
    Wave w{ReadAsset("sounds/wave" + std::to_string(n) + ".wav"), {}};
    if (w.file.size() >= 44)
        for (size_t at = 44; at + 1 < w.file.size(); at += 2)
            w.samples.push_back(static_cast<int16_t>(Le16(w.file, at)));
    return w;
}

TEST(AssetSounds, PcmMono22050SixteenBitOfAPleasantLength) {
    for (int n = 1; n <= SoundCount; ++n) {
        SCOPED_TRACE("wave" + std::to_string(n));
        Wave w = LoadWave(n);
        ASSERT_GE(w.file.size(), 44u);
        const Bytes& f = w.file;
        EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes; the data size further down
        // leaves out the whole 44-byte header.
        EXPECT_EQ(Le32(f, 4), f.size() - 8);
        EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(f, 16), 16u);
        EXPECT_EQ(Le16(f, 20), 1u) << "PCM";
        EXPECT_EQ(Le16(f, 22), 1u) << "mono";
        EXPECT_EQ(Le32(f, 24), 22050u);
        // Bytes a second: 22050 samples of 2 bytes on one channel.
        EXPECT_EQ(Le32(f, 28), 44100u);
        EXPECT_EQ(Le16(f, 32), 2u);
        EXPECT_EQ(Le16(f, 34), 16u);
        EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
        EXPECT_EQ(Le32(f, 40), f.size() - 44);
        // With one channel, samples divided by the rate are seconds, so the limits allow 4410 to
        // 33075 samples.
        double seconds = w.samples.size() / 22050.0;
        EXPECT_GE(seconds, 0.2);
        EXPECT_LE(seconds, 1.5);
    }
}

TEST(AssetSounds, AudibleBelowFullScaleWithoutClicksAtTheEnds) {
    for (int n = 1; n <= SoundCount; ++n) {
        SCOPED_TRACE("wave" + std::to_string(n));
        Wave w = LoadWave(n);
        ASSERT_FALSE(w.samples.empty());
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "silent";
        EXPECT_LT(peak, 32000) << "clipping";
        // A sound that starts or stops far from zero makes the speaker jump, which is heard as a
        // click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.front())), 300);
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 300);
    }
}

// Takes each pair once. Only the samples are compared, so a difference in the header would not
// count, and two files without samples would fail as equal.
TEST(AssetSounds, FiveDifferentSounds) {
    for (int a = 1; a <= SoundCount; ++a)
        for (int b = a + 1; b <= SoundCount; ++b)
            EXPECT_NE(LoadWave(a).samples, LoadWave(b).samples) << a << " and " << b;
}

}  // namespace

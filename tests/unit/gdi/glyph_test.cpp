// Text as the dialogs and the help window draw it, at 96 and 192 dots per
// inch: letters that stand apart, umlauts with two dots, text that measures
// at 192 twice what it measures at 96, and icons drawn at twice the size.
#include <cstring>
#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "platform/gdi/font_sizes.h"
#include "platform/user/icon_image.h"

namespace gdi_test {
namespace {

constexpr int kW = 480, kH = 120;
constexpr uint32_t kInk = 0xFFFFFF;

// A black window over the whole screen and a DC on it, white text without
// a background, on a screen of `dpi` dots per inch.
class TextAtDpi : public GdiTest {
protected:
    void SetUp() override {}
    void open(int dpi) {
        OpenScreen(kW, kH, dpi);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
    }

    void clear() { PatBlt(dc, 0, 0, kW, kH, BLACKNESS); }
    // Pieces of ink that touch side by side or one above the other.
    int inkPieces() const {
        const std::vector<uint32_t> shown = screen->composeScreen();
        auto inked = [&](int x, int y) { return (shown[(size_t)y * kW + x] & 0xFFFFFF) == kInk; };
        std::vector<uint8_t> seen((size_t)kW * kH, 0);
        int pieces = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (seen[(size_t)y * kW + x] || !inked(x, y)) continue;
                ++pieces;
                std::vector<std::pair<int, int>> todo{{x, y}};
                while (!todo.empty()) {
                    auto [px, py] = todo.back();
                    todo.pop_back();
                    if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
                    uint8_t& mark = seen[(size_t)py * kW + px];
                    if (mark || !inked(px, py)) continue;
                    mark = 1;
                    todo.insert(todo.end(),
                                {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
                }
            }
        return pieces;
    }
    int piecesOf(const std::string& text) {
        clear();
        TextOut(dc, 4, 4, text.c_str(), (int16_t)text.size());
        return inkPieces();
    }
};

struct FontCase {
    const char* name;
    int points;
    int dpi;
};
// The dialogs' font and the help text's, at the two resolutions.
const FontCase kFonts[] = {
    {"Dialog96", 8, 96}, {"Help96", 10, 96}, {"Dialog192", 8, 192}, {"Help192", 10, 192}};

class LettersApart : public TextAtDpi, public ::testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override {
        open(GetParam().dpi);
        font = platform::CreateFontForDpi(GetParam().points, FW_NORMAL, "MS Sans Serif",
                                          GetParam().dpi);
        SelectObject(dc, font);
    }
    void TearDown() override {
        GdiTest::TearDown();
        DeleteObject(font);
    }
    HFONT font = 0;
};

// A word keeps as many pieces of ink as its letters have drawn one by one:
// no two neighbours touch.
TEST_P(LettersApart, NoLetterTouchesTheNext) {
    const char* const words[] = {"darf",
                                 "entfernen",
                                 "sch\xFCtzen",
                                 "Kennwort",
                                 "benutzen",
                                 "h\xF6"
                                 "chstens",
                                 "\xDC"
                                 "berpr\xFC"
                                 "fen",
                                 "Tonausgabe"};
    for (const char* word : words) {
        int letters = 0;
        for (const char* p = word; *p; ++p) letters += piecesOf(std::string(1, *p));
        EXPECT_EQ(piecesOf(word), letters) << word;
    }
}

// Each umlaut draws its letter and two dots apart, over it, a blank row between.
TEST_P(LettersApart, UmlautsHaveTwoDots) {
    for (const char* umlaut : {"\xE4", "\xF6", "\xFC", "\xC4", "\xD6", "\xDC"}) {
        const std::string base(1, umlaut[0] == '\xE4'   ? 'a'
                                  : umlaut[0] == '\xF6' ? 'o'
                                  : umlaut[0] == '\xFC' ? 'u'
                                  : umlaut[0] == '\xC4' ? 'A'
                                  : umlaut[0] == '\xD6' ? 'O'
                                                        : 'U');
        EXPECT_EQ(piecesOf(umlaut), piecesOf(base) + 2) << base << " with dots";
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, LettersApart, ::testing::ValuesIn(kFonts),
                         [](const auto& c) { return std::string(c.param.name); });

// The prompt's text as the dialog font measures and breaks it: at 192 dpi
// each line is twice as wide as at 96 (to the pixel), and breaks at the same word.
TEST_F(TextAtDpi, TwiceTheResolutionMeasuresTwiceAsWideAndBreaksAlike) {
    const char* text =
        "Der Bildschirmschoner, den Sie benutzen, ist kennwortgesch\xFCtzt. Sie m\xFCssen nun Ihr "
        "Kennwort eingeben, um den Bildschirmschoner zu deaktivieren.";
    struct Measure {
        int width, lines, lineHeight;
    };
    auto measure = [&](int dpi) {
        open(dpi);
        HFONT font = platform::CreateFontForDpi(8, FW_NORMAL, "MS Sans Serif", dpi);
        SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        RECT r{0, 0, (int16_t)(210 * dpi / 96), 0};
        const int height = DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
        const Measure m{LOWORD(GetTextExtent(dc, text, (int16_t)std::strlen(text))),
                        height / tm.tmHeight, tm.tmHeight};
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        ReleaseDC(show, dc);
        dc = 0;
        return m;
    };
    const Measure vga = measure(96), large = measure(192);
    EXPECT_NEAR(large.width, 2 * vga.width, 1);
    EXPECT_EQ(large.lines, vga.lines);
    EXPECT_EQ(large.lineHeight, 2 * vga.lineHeight);
}

// At 192 dpi an icon covers 64 x 64 pixels: a system icon drawn anew at that
// size, a module's icon from its own pixels, each one a block of four.
TEST_F(TextAtDpi, IconsAreDrawnTwiceAsLargeAtTwiceTheResolution) {
    auto drawnSide = [&](int dpi) {
        open(dpi);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32 * dpi / 96);
        EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32 * dpi / 96);
        EXPECT_TRUE(DrawIcon(dc, 10, 10, LoadIcon(0, IDI_EXCLAMATION)));
        int left = kW, right = -1, top = kH, bottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(x, y) != 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_EQ(right - left, bottom - top);
        return right - left + 1;
    };
    const int vga = drawnSide(96), large = drawnSide(192);
    EXPECT_GT(vga, 24);
    EXPECT_NEAR(large, 2 * vga, 2);  // the round field, sampled finer
    HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
    // Its round field is smooth at the larger size, not made of doubled pixels:
    // somewhere on its outline a pixel differs from the other three of its block.
    const platform::IconImage* small = platform::IconFromHandle(exclamation);
    ASSERT_NE(small, nullptr);
    const platform::IconImage sized = platform::IconAtSide(*small, 64);
    bool finer = false;
    for (int y = 0; y < 64 && !finer; y += 2)
        for (int x = 0; x < 64 && !finer; x += 2)
            finer = sized.pixels[y * 64 + x] != sized.pixels[y * 64 + x + 1] ||
                    sized.pixels[y * 64 + x] != sized.pixels[(y + 1) * 64 + x];
    EXPECT_TRUE(finer);

    // A module's icon: each of its pixels becomes a block of 2 x 2.
    platform::IconImage module;
    module.clear(32);
    for (int i = 0; i < 32 * 32; ++i) {
        module.pixels[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
        module.transparent[i] = i % 7 == 0;
    }
    const platform::IconImage doubled = platform::IconAtSide(module, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int from = (y / 2) * 32 + x / 2;
            ASSERT_EQ(doubled.pixels[y * 64 + x], module.pixels[from]) << x << "," << y;
            ASSERT_EQ(doubled.transparent[y * 64 + x], module.transparent[from]) << x << "," << y;
        }
}

}  // namespace
}  // namespace gdi_test

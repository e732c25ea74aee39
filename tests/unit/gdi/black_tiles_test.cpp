// The headless screen keeps its pixels in tiles, and a tile that is black
// again is given back when the window is presented. Nothing may tell but the
// memory: every pixel reads as drawn, and a tile used again starts black.
#include <functional>
#include <random>

#include "gdi_fixture.h"
#include "platform/pixel_tiles.h"
#include "platform/user/window_internal.h"

namespace gdi_test {
namespace {

constexpr int kWide = 4 * platform::kTileSide, kHigh = 3 * platform::kTileSide;

struct TileCase {
    const char* name;
    std::function<void(HDC)> draw;
    size_t tiles;     // in use once presented
    int lit;          // pixels not black on the screen
    int litLeft = 0;  // ... of them in [litLeft, litLeft + 16) x [0, 16)
};

class BlackTiles : public GdiTest, public ::testing::WithParamInterface<TileCase> {
protected:
    void SetUp() override { OpenScreen(kWide, kHigh, 96); }
    size_t presented() {
        platform::PresentDamage();
        return screen->tilesInUse(platform::NativeWindowOf(show));
    }
};

void Star(HDC dc, int x, int y, DWORD rop) { PatBlt(dc, (int16_t)x, (int16_t)y, 1, 1, rop); }

const TileCase kCases[] = {
    {"StarDrawnThenErased",
     [](HDC dc) {
         Star(dc, 70, 10, WHITENESS);
         platform::PresentDamage();
         Star(dc, 70, 10, BLACKNESS);
     },
     0, 0},
    {"OneOfTwoStarsErased",
     [](HDC dc) {
         Star(dc, 70, 10, WHITENESS);
         Star(dc, 72, 12, WHITENESS);
         Star(dc, 70, 10, BLACKNESS);
     },
     1, 1, 64},
    {"BlackOnBlackMakesNoTile", [](HDC dc) { PatBlt(dc, 0, 0, kWide, kHigh, BLACKNESS); }, 0, 0},
    {"FillAcrossFourTiles", [](HDC dc) { PatBlt(dc, 60, 60, 10, 10, WHITENESS); }, 4, 100},
    {"InvertedTwice",
     [](HDC dc) {
         PatBlt(dc, 0, 0, 130, 70, DSTINVERT);
         platform::PresentDamage();
         PatBlt(dc, 0, 0, 130, 70, DSTINVERT);
     },
     0, 0},
    {"PixelSetThenCleared",
     [](HDC dc) {
         SetPixel(dc, 5, 5, RGB(255, 0, 0));
         platform::PresentDamage();
         SetPixel(dc, 5, 5, RGB(0, 0, 0));
     },
     0, 0},
    {"PatternThatChangesNothing",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         PatBlt(dc, 0, 0, 100, 100, PATINVERT);
     },
     0, 0},
    {"LargeBlackFillOverALitTile",
     [](HDC dc) {
         PatBlt(dc, 0, 0, 200, 100, WHITENESS);
         platform::PresentDamage();
         PatBlt(dc, 0, 0, 200, 100, BLACKNESS);
     },
     0, 0},
    // Given back, then taken by another tile: it must start black there.
    {"TileUsedAgainStartsBlack",
     [](HDC dc) {
         PatBlt(dc, 0, 0, 16, 16, WHITENESS);
         platform::PresentDamage();
         PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
         platform::PresentDamage();
         Star(dc, 3 * platform::kTileSide, 0, WHITENESS);
     },
     1, 1, 3 * platform::kTileSide},
};

TEST_P(BlackTiles, HoldOnlyWhatIsLitAndReadAsDrawn) {
    const TileCase& c = GetParam();
    c.draw(dc);
    EXPECT_EQ(presented(), c.tiles);
    EXPECT_EQ(CountNot(0, 0, kWide, kHigh, kBlack), c.lit);
    EXPECT_EQ(CountNot(c.litLeft, 0, c.litLeft + 16, 16, kBlack), c.litLeft ? c.lit : 0)
        << Picture(c.litLeft, 0, c.litLeft + 16, 16);
}

INSTANTIATE_TEST_SUITE_P(Drawing, BlackTiles, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Stars that wander over a large screen for a while hold a tile each at
// most, however many tiles they have passed through.
TEST_F(GdiTest, WanderingStarsHoldNoMoreTilesThanThereAreStars) {
    constexpr int kWidth = 7680, kHeight = 4320, kStars = 200;
    ReleaseDC(show, dc);
    dc = 0;
    OpenScreen(kWidth, kHeight, 96);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 2), y(0, kHeight - 2);
    std::vector<POINT> stars(kStars);
    for (POINT& s : stars) s = POINT{(int16_t)x(random), (int16_t)y(random)};
    const platform::NativeId native = platform::NativeWindowOf(show);
    for (int tick = 0; tick < 200; ++tick) {
        for (POINT& s : stars) {
            PatBlt(dc, s.x, s.y, 2, 2, BLACKNESS);
            s = POINT{(int16_t)x(random), (int16_t)y(random)};
            PatBlt(dc, s.x, s.y, 2, 2, WHITENESS);
        }
        platform::PresentDamage();
        ASSERT_LE(screen->tilesInUse(native), 4u * kStars) << "tick " << tick;
    }
    int lit = 0;
    for (const POINT& s : stars)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) lit += At(s.x + dx, s.y + dy) == kWhite;
    EXPECT_EQ(lit, 4 * kStars);
}

}  // namespace
}  // namespace gdi_test

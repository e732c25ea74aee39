/*
 * Moves the logo and the banner one tick at a time and checks where they go and what is drawn. A
 * test sets up ShowState, seeds the random generator, calls StepLogo or StepBanner, and then reads
 * ShowState or the recorded pictures. Random choices are tested over many seeds, or by making the
 * same draws with NextRandom beforehand. The width of a recorded picture tells which bitmap it
 * was: a logo frame is as wide as its number, a text 100 plus its number. StepLogo has to run
 * before StepBanner for a new banner to show in the same tick.
 */
#include <set>

#include "tests/unit/show/show_fixture.h"

namespace {

// The headless screen is 640 x 480, which StepLogo reads as its bounds.
class LogoTest : public ShowFixture {
protected:
    void SetUp() override {
        ShowFixture::SetUp();
        giveBitmaps();
        // The size used for the edges is set by hand, apart from the tiny test bitmaps. It gives
        // the entry points -175 on the left and -160 at the top.
        ShowState.logoWidth = 175;
        ShowState.logoHeight = 160;
    }
    void placeLogo(int16_t x, int16_t y, int16_t vx, int16_t vy) {
        ShowState.logoX = x;
        ShowState.logoY = y;
        ShowState.logoVX = vx;
        ShowState.logoVY = vy;
        ShowState.logoFrame = 1;
    }
};

TEST_F(LogoTest, FirstTickDrawsFrameTwoAtFiveFiveAndFramesLoop) {
    StartLogo();
    StepLogo();
    ASSERT_EQ(trace.pictures.size(), 1u);
    EXPECT_EQ(trace.pictures[0].width, 2);
    EXPECT_EQ(trace.pictures[0].x, 5);
    EXPECT_EQ(trace.pictures[0].y, 5);

    // Picture i shows frame i + 2, so index LogoFrameCount - 2 holds the last frame and the one
    // after it is frame 1 again.
    for (int i = 0; i < LogoFrameCount - 1; ++i) StepLogo();
    EXPECT_EQ(trace.pictures[LogoFrameCount - 2].width, LogoFrameCount);
    EXPECT_EQ(trace.pictures[LogoFrameCount - 1].width, 1);
}

TEST_F(LogoTest, ReentersOnlyOnceBeyondTheEdge) {
    struct Case {
        int16_t x, y, vx, vy;
        bool horizontal, vertical;
    };
    // The logo moves first and is then compared with the edge: 635 + 5 = 640 still counts as
    // inside, 636 + 5 = 641 does not. On the left, -170 - 5 = -175 stays and -176 re-enters.
    const Case cases[] = {
        {635, 200, 5, 0, false, false},  // lands on the right edge
        {636, 200, 5, 0, true, false},
        {-170, 200, -5, 0, false, false},  // lands on minus the width
        {-171, 200, -5, 0, true, false},
        {300, 475, 0, 5, false, false},  // lands on the bottom edge
        {300, 476, 0, 5, false, true},
        {300, -155, 0, -5, false, false},  // lands on minus the height
        {300, -156, 0, -5, false, true},
    };
    for (const Case& c : cases) {
        // The new speed is random, but whether the logo re-enters must not depend on the seed.
        for (WORD seed = 0; seed < 40; ++seed) {
            placeLogo(c.x, c.y, c.vx, c.vy);
            SeedRandom(seed);
            StepLogo();
            const int16_t x = ShowState.logoX, y = ShowState.logoY;
            if (!c.horizontal) {
                EXPECT_EQ(ShowState.logoVX, c.vx);
                EXPECT_EQ(x, c.x + c.vx);
            } else {
                EXPECT_TRUE(ShowState.logoVX != 0 && ShowState.logoVX >= -5 &&
                            ShowState.logoVX <= 5)
                    << ShowState.logoVX;
                // The new direction chooses the side, not the edge it left by: a logo going right
                // starts just off the left edge, one going left starts at 640.
                EXPECT_EQ(x, ShowState.logoVX > 0 ? -175 : 640);
            }
            if (!c.vertical) {
                EXPECT_EQ(ShowState.logoVY, c.vy);
                EXPECT_EQ(y, c.y + c.vy);
            } else {
                EXPECT_TRUE(ShowState.logoVY != 0 && ShowState.logoVY >= -4 &&
                            ShowState.logoVY <= 4)
                    << ShowState.logoVY;
                EXPECT_EQ(y, ShowState.logoVY > 0 ? -160 : 480);
            }
        }
    }
}

TEST_F(LogoTest, ReentrySpeedsCoverTheirRangesInBothDirections) {
    std::set<int> vertical, horizontal;
    for (WORD seed = 0; seed < 500; ++seed) {
        placeLogo(300, 476, 0, 5);
        SeedRandom(seed);
        StepLogo();
        vertical.insert(ShowState.logoVY);
        placeLogo(636, 200, 5, 0);
        SeedRandom(seed);
        StepLogo();
        horizontal.insert(ShowState.logoVX);
    }
    // Comparing whole sets shows two things at once: each speed does occur, and neither 0 nor a
    // speed outside the range ever does.
    EXPECT_EQ(vertical, (std::set<int>{-4, -3, -2, -1, 1, 2, 3, 4}));
    EXPECT_EQ(horizontal, (std::set<int>{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}));
}

TEST_F(LogoTest, BothAxesReenterInOneTickVerticalDrawsFirst) {
    for (WORD seed = 0; seed < 50; ++seed) {
        placeLogo(300, 476, 0, 5);
        SeedRandom(seed);
        StepLogo();
        const int16_t verticalAlone = ShowState.logoVY;

        // A vertical re-entry uses two random draws. Skipping them gives the seed from which the
        // horizontal one has to continue when both happen in one tick.
        SeedRandom(seed);
        NextRandom();
        NextRandom();
        const DWORD seedAfterVertical = RandomSeed;
        placeLogo(636, 200, 5, 0);
        RandomSeed = seedAfterVertical;
        StepLogo();
        const int16_t horizontalAfterVertical = ShowState.logoVX;

        // Now 476 + 5 = 481 and 636 + 5 = 641 pass both edges together. Each speed must match its
        // separate run; taking the horizontal draws first would give different values.
        placeLogo(636, 476, 5, 5);
        SeedRandom(seed);
        StepLogo();
        EXPECT_EQ(ShowState.logoVY, verticalAlone) << seed;
        EXPECT_EQ(ShowState.logoVX, horizontalAfterVertical) << seed;
    }
}

TEST_F(LogoTest, BannerStartsOnlyWhenRisingExactlyOntoTheLine) {
    // Screen height 480: the line is at logoY = 140.
    std::set<WORD> indices;
    for (WORD seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        // Makes the first draw in advance. StepLogo then starts from the same seed, and the banner
        // must come up exactly when that draw is even.
        const bool coinEven = NextRandom() % 2 == 0;

        ShowState.bannerActive = FALSE;
        placeLogo(300, 142, 0, -2);
        SeedRandom(seed);
        StepLogo();
        ASSERT_EQ(bool(ShowState.bannerActive), coinEven) << seed;
        if (ShowState.bannerActive) {
            EXPECT_EQ(ShowState.bannerY, 380);
            EXPECT_EQ(ShowState.bannerVY, -2);
            indices.insert(ShowState.bannerIndex);
        }

        // Moving down onto the line, passing over it, or with a banner up: never.
        ShowState.bannerActive = FALSE;
        // 138 + 2 = 140 is on the line, but the logo is going down.
        placeLogo(300, 138, 0, 2);
        SeedRandom(seed);
        StepLogo();
        EXPECT_FALSE(ShowState.bannerActive) << seed;

        // 141 - 2 = 139 skips the line: only an exact hit counts, not a crossing.
        placeLogo(300, 141, 0, -2);
        SeedRandom(seed);
        StepLogo();
        EXPECT_FALSE(ShowState.bannerActive) << seed;

        // A restart would put bannerY back to 380, so 300 shows that the running banner was left
        // alone.
        ShowState.bannerActive = TRUE;
        ShowState.bannerY = 300;
        ShowState.bannerIndex = 1;
        placeLogo(300, 142, 0, -2);
        SeedRandom(seed);
        StepLogo();
        EXPECT_EQ(ShowState.bannerY, 300) << seed;
        EXPECT_EQ(ShowState.bannerIndex, 1) << seed;
    }
    EXPECT_EQ(indices, (std::set<WORD>{1, 2, 3}));
}

TEST_F(LogoTest, BannerRisesFrom378To238AndIsLastDrawnAt482) {
    ShowState.textWidths[2] = 102;
    ShowState.bannerActive = TRUE;
    ShowState.bannerIndex = 2;
    ShowState.bannerY = 380;
    ShowState.bannerVY = -2;
    // StepLogo does not run in this test, so the bounds are filled in here.
    ShowState.boundX = 640;
    ShowState.boundY = 480;
    for (int tick = 0; tick < 400; ++tick) StepBanner();
    // The first tick draws at 378. After 70 more steps of 2 the banner is at 238 and turns, and
    // 121 steps after 240 it reaches 482: 71 + 122 = 193 pictures. The remaining 207 ticks draw
    // nothing.
    ASSERT_EQ(trace.pictures.size(), 193u);
    EXPECT_EQ(trace.pictures.front().y, 378);
    EXPECT_EQ(trace.pictures[70].y, 238);
    EXPECT_EQ(trace.pictures[71].y, 240);
    EXPECT_EQ(trace.pictures.back().y, 482);
    for (const TraceRecorder::Picture& p : trace.pictures) {
        EXPECT_EQ(p.width, 102);  // TEXT2
        // Centred on the screen: half of 640 less half of the text width 102.
        EXPECT_EQ(p.x, 320 - 51);
    }
    EXPECT_FALSE(ShowState.bannerActive);
}

TEST_F(LogoTest, TriggeredBannerIsDrawnInTheSameTick) {
    WORD seed = 0;
    // Looks for a seed whose first draw is even, which is what lets the banner start.
    for (;; ++seed) {
        SeedRandom(seed);
        if (NextRandom() % 2 == 0) break;
    }
    placeLogo(300, 142, 0, -2);
    SeedRandom(seed);
    StepLogo();
    StepBanner();
    ASSERT_EQ(trace.pictures.size(), 2u);
    // Picture 0 is the logo. The banner starts at 380 and moves by -2 before it is drawn. Its text
    // is random, so the expected width is taken from bannerIndex.
    EXPECT_EQ(trace.pictures[1].y, 378);
    EXPECT_EQ(trace.pictures[1].width, 100 + ShowState.bannerIndex);
}

}  // namespace

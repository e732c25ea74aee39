/*
 * Checks how StepStars moves, projects, erases and draws stars, and how ResetStar places them. A
 * test sets places, depths and speeds in ShowState, runs one step and reads the recorded blits:
 * black squares erase, white squares draw. A place is projected as coordinate * 100 / depth and
 * added to the screen centre, so at depth 100 it equals the pixel offset from the centre. Speed is
 * taken off the depth between erasing and drawing.
 */
#include "tests/unit/show/show_fixture.h"

namespace {

class StarfieldTest : public ShowFixture {
protected:
    void SetUp() override {
        ShowFixture::SetUp();
        // The centre is then (50, 40), which the expected positions in the tests below build on.
        setScreen(100, 80);
        ShowState.starCount = 1;
    }
    void placeStar(LONG x, LONG y, LONG z) {
        ShowState.stars.x[0] = x;
        ShowState.stars.y[0] = y;
        ShowState.stars.z[0] = z;
    }
    // With the speed equal to its target there is no ramp, so the star moves by exactly this
    // amount.
    void holdSpeed(WORD speed) {
        ShowState.starSpeed = speed;
        ShowState.targetStarSpeed = speed;
    }
    // Returns the first white square, or null if none was drawn. The pointer goes into the trace's
    // vector, so it is valid only until the trace is cleared or grows.
    const TraceRecorder::Blit* drawn() const {
        for (const TraceRecorder::Blit& b : trace.blits)
            if (b.rop == WHITENESS) return &b;
        return nullptr;
    }
};

TEST_F(StarfieldTest, ResetPutsAStarOnAScreenPixelAtFullDepth) {
    // Odd sizes check the rounding of the centre: 333 / 2 is 166 and 211 / 2 is 105. Adding these
    // back must give a pixel from 0 to 332 and from 0 to 210.
    setScreen(333, 211);
    for (WORD seed = 0; seed < 2000; seed += 7) {
        SeedRandom(seed);
        ResetStar(5);
        EXPECT_EQ(ShowState.stars.z[5], 100);
        EXPECT_GE(ShowState.stars.x[5] + 166, 0);
        EXPECT_LT(ShowState.stars.x[5] + 166, 333);
        EXPECT_GE(ShowState.stars.y[5] + 105, 0);
        EXPECT_LT(ShowState.stars.y[5] + 105, 211);
    }
}

TEST_F(StarfieldTest, AStarIsErasedWhereItWasAndDrawnWhereItMoved) {
    // (20, -10) at depth 50: (40, -20) from the centre, 2-pixel square.
    placeStar(20, -10, 50);
    holdSpeed(10);
    StepStars();
    ASSERT_EQ(trace.blits.size(), 2u);
    // The centre (50, 40) plus the offset (40, -20) gives (90, 20), the place before the move.
    EXPECT_EQ(trace.blits[0].x, 90);
    EXPECT_EQ(trace.blits[0].y, 20);
    EXPECT_EQ(trace.blits[0].width, 2);
    EXPECT_EQ(trace.blits[0].rop, (DWORD)BLACKNESS);
    // Depth 40: 2000 / 40 = 50 and -1000 / 40 = -25, a 2-pixel square.
    EXPECT_EQ(trace.blits[1].x, 100);
    EXPECT_EQ(trace.blits[1].y, 15);
    EXPECT_EQ(trace.blits[1].width, 2);
    EXPECT_EQ(trace.blits[1].height, 2);
    EXPECT_EQ(trace.blits[1].rop, (DWORD)WHITENESS);
    EXPECT_EQ(ShowState.stars.z[0], 40);
}

TEST_F(StarfieldTest, ProjectionTruncatesTowardsZero) {
    // -7 * 100 / 30 = -23.3: truncated to -23, not floored to -24.
    placeStar(-7, 7, 30);
    holdSpeed(0);
    StepStars();
    ASSERT_NE(drawn(), nullptr);
    EXPECT_EQ(drawn()->x, 50 - 23);
    EXPECT_EQ(drawn()->y, 40 + 23);
    EXPECT_EQ(drawn()->width, 2);  // (100 - 30) / 40 + 1
}

TEST_F(StarfieldTest, SquareGrowsAsTheDepthFalls) {
    struct Case {
        LONG depth;
        int size;
    };
    // The size is (100 - depth) / 40 + 1 in whole numbers. Depth 61 gives 39 / 40 = 0 and size 1,
    // depth 60 gives 40 / 40 = 1 and size 2, and depth 20 gives 80 / 40 = 2 and size 3.
    for (const Case& c :
         {Case{100, 1}, Case{61, 1}, Case{60, 2}, Case{21, 2}, Case{20, 3}, Case{1, 3}}) {
        trace.clear();
        placeStar(0, 0, c.depth);
        holdSpeed(0);
        StepStars();
        ASSERT_NE(drawn(), nullptr);
        EXPECT_EQ(drawn()->width, c.size) << "depth " << c.depth;
    }
}

TEST_F(StarfieldTest, AStarReachingDepthZeroStartsAgainAtOnce) {
    placeStar(5, 5, 10);
    holdSpeed(10);
    SeedRandom(99);
    StepStars();
    EXPECT_EQ(ShowState.stars.z[0], 100);
    ASSERT_EQ(trace.blits.size(), 2u);
    EXPECT_EQ(trace.blits[0].width, 3);  // erased at depth 10
    const TraceRecorder::Blit& draw = trace.blits[1];
    EXPECT_EQ(draw.rop, (DWORD)WHITENESS);
    // The new star is drawn in the same step at depth 100, where the size is 1 and the projection
    // leaves the place unchanged.
    EXPECT_EQ(draw.width, 1);
    EXPECT_EQ(draw.x, ShowState.stars.x[0] + 50);
    EXPECT_EQ(draw.y, ShowState.stars.y[0] + 40);

    // A depth that would go below 0 counts as 0.
    trace.clear();
    placeStar(5, 5, 4);
    StepStars();
    EXPECT_EQ(ShowState.stars.z[0], 100);
}

TEST_F(StarfieldTest, OnlyStarsBeyondTheEdgeAreReset) {
    struct Case {
        LONG x, y;
        bool reset;
    };
    // From depth 100 to 90 a place p projects to p * 100 / 90.
    const Case cases[] = {
        {45, 0, false},   // x = 100: exactly the screen width
        {46, 0, true},    // 101
        {0, 36, false},   // y = 80: exactly the screen height
        {0, 37, true},    // 81
        {-45, 0, false},  // x = 0
        {-46, 0, true},   // -1
        {0, -36, false},  // y = 0
        {0, -37, true},   // -1
    };
    for (const Case& c : cases) {
        trace.clear();
        placeStar(c.x, c.y, 100);
        holdSpeed(10);
        StepStars();
        // The depth tells the two outcomes apart: a kept star has moved on to 90, a reset one is
        // back at 100.
        EXPECT_EQ(ShowState.stars.z[0], c.reset ? 100 : 90) << c.x << "," << c.y;
        if (!c.reset) {
            ASSERT_NE(drawn(), nullptr);
            EXPECT_EQ(drawn()->x, 50 + c.x * 100 / 90) << c.x << "," << c.y;
            EXPECT_EQ(drawn()->y, 40 + c.y * 100 / 90) << c.x << "," << c.y;
        }
    }
}

TEST_F(StarfieldTest, TheLogoHidesStarsNearItFromDrawingAndDeepInsideFromErasing) {
    setScreen(400, 300);
    ShowState.logoX = 100;
    ShowState.logoY = 50;
    ShowState.logoWidth = 40;
    ShowState.logoHeight = 30;
    struct Case {
        int16_t sx, sy;
        bool erased, drawn;
    };
    // Drawing is skipped in rows 48 to 82, two pixels beyond the logo's 50 to 80, and erasing only
    // in rows 52 to 78. Both apply only in columns 102 to 138, two pixels inside the logo's sides.
    const Case cases[] = {
        {120, 47, true, true},                             // 3 above the logo
        {120, 48, true, false},                            // 2 above: drawn over by the logo
        {120, 51, true, false},  {120, 52, false, false},  // 2 inside the top edge
        {120, 78, false, false},                           // 2 inside the bottom edge
        {120, 79, true, false},  {120, 82, true, false},   // 2 below
        {120, 83, true, true},   {101, 60, true, true},    // columns: 2 inside on each side
        {102, 60, false, false}, {138, 60, false, false}, {139, 60, true, true},
    };
    for (const Case& c : cases) {
        trace.clear();
        // At depth 100 and speed 0 the star stays at its place plus the centre (200, 150), so
        // taking the centre off puts it exactly on (sx, sy).
        placeStar(c.sx - 200, c.sy - 150, 100);
        holdSpeed(0);
        StepStars();
        EXPECT_EQ(trace.blitAt(c.sx, c.sy, BLACKNESS), c.erased) << c.sx << "," << c.sy;
        EXPECT_EQ(trace.blitAt(c.sx, c.sy, WHITENESS), c.drawn) << c.sx << "," << c.sy;
    }
}

TEST_F(StarfieldTest, SpeedRampsOneUnitPerStarInTheFirstTick) {
    setScreen(640, 480);
    ShowState.starCount = 12;
    for (WORD i = 0; i < ShowState.starCount; ++i) {
        // Stars at the centre project to the centre at every depth, so none leaves the screen and
        // has its depth reset.
        ShowState.stars.x[i] = ShowState.stars.y[i] = 0;
        ShowState.stars.z[i] = 100;
    }
    ShowState.starSpeed = 0;
    ShowState.targetStarSpeed = 10;
    StepStars();
    // The speed changes before each star moves. Star 0 moves by 1 to depth 99, star 8 by 9 to 91,
    // and from star 9 on the full speed of 10 gives 90.
    for (WORD i = 0; i < ShowState.starCount; ++i)
        EXPECT_EQ(ShowState.stars.z[i], 100 - (i < 9 ? i + 1 : 10)) << "star " << i;
    EXPECT_EQ(ShowState.starSpeed, 10);

    // Above the target the ramp comes down again, one unit per star.
    for (WORD i = 0; i < ShowState.starCount; ++i) ShowState.stars.z[i] = 100;
    // The first star already moves by 12, the second by 11, and the rest by the target of 10.
    ShowState.starSpeed = 13;
    StepStars();
    EXPECT_EQ(ShowState.stars.z[0], 88);
    EXPECT_EQ(ShowState.stars.z[1], 89);
    EXPECT_EQ(ShowState.stars.z[2], 90);
    EXPECT_EQ(ShowState.stars.z[3], 90);
}

// The ramp advances only as stars are visited, so with none the speed stays at 0 despite a target
// of 10.
TEST_F(StarfieldTest, NoStarsMeansNoDrawingAndNoRamp) {
    ShowState.starCount = 0;
    ShowState.targetStarSpeed = 10;
    StepStars();
    EXPECT_TRUE(trace.blits.empty());
    EXPECT_EQ(ShowState.starSpeed, 0);
}

}  // namespace

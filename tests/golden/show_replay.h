// A second implementation of the picture show, step for step: the seeded
// generator, the star field with its speed ramp and logo holes, the logo
// with its re-entry, the banner and the sound step. It restates the
// program's arithmetic rather than reasoning from the rules, so it catches
// any change of a trace line, wanted or not; only replay_trace_test.cpp uses
// it. The other golden tests check what the rules imply on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/golden/golden_runs.h"

class ShowReplay {
public:
    ShowReplay(int screenWidth, int screenHeight, uint32_t createClock, const ShowSizes& sizes,
               bool soundOn);

    // One timer tick handled at `clock`; gives its trace lines, in order.
    std::vector<std::string> tick(uint32_t clock);

    bool bannerActive() const { return bannerActive_; }
    int logoFrame() const { return logoFrame_; }

private:
    uint16_t nextRandom();
    void resetStar(int i);
    void project(int i, int16_t& sx, int16_t& sy) const;
    int16_t squareSize(int i) const;
    bool inLogoErase(int16_t sx, int16_t sy) const;
    bool inLogoDraw(int16_t sx, int16_t sy) const;
    void stepStars(std::vector<std::string>& out);
    void stepLogo(std::vector<std::string>& out);
    void stepBanner(std::vector<std::string>& out);
    void stepSound(std::vector<std::string>& out);

    static constexpr int kStars = 100;
    uint32_t seed_ = 1;
    uint16_t width_, height_, centreX_, centreY_;
    ShowSizes sizes_;
    bool soundOn_;
    int32_t x_[kStars], y_[kStars], z_[kStars];
    uint16_t starSpeed_ = 0;
    uint16_t targetSpeed_ = 10;
    bool firstTickDone_ = false;
    int16_t logoX_ = 10000, logoY_ = 10000, logoVX_ = 0, logoVY_ = 0;
    int logoFrame_ = 0;
    bool bannerActive_ = false;
    int bannerIndex_ = 0;
    int16_t bannerY_ = 0, bannerVY_ = 0;
};

// What the replay says the trace of `setup` reads, line by line.
std::vector<std::string> PredictedTrace(const RunSetup& setup, bool soundOn);

// The first tick (0-based) at which a banner starts, -1 when none does within `ticks`.
int PredictedBannerStart(int width, int height, uint32_t clock, int ticks);

/*
 * Replays the show in memory and writes the lines the trace should contain. Stars, logo, banner
 * and sound take their random values from one shared seed, so the order of the steps and of each
 * draw within them decides the result. Each tick resets that seed from the clock, while positions,
 * speeds and the banner carry over. PredictedTrace frames the ticks with the creation and exit
 * lines; PredictedBannerStart runs the same model only to find when a banner begins.
 */
#include "tests/golden/show_replay.h"

namespace {

uint32_t TickClock(uint32_t start, int index) { return start + 50u * static_cast<uint32_t>(index); }

std::string Blt(int x, int y, int s, bool black) {
    return "patblt " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(s) + " " +
           std::to_string(s) + (black ? " BLACKNESS" : " WHITENESS");
}

std::string Dib(const std::string& name, int x, int y, int w, int h) {
    return "dib " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h);
}

}  // namespace

ShowReplay::ShowReplay(int screenWidth, int screenHeight, uint32_t createClock,
                       const ShowSizes& sizes, bool soundOn)
    : width_(static_cast<uint16_t>(screenWidth)),
      height_(static_cast<uint16_t>(screenHeight)),
      centreX_(static_cast<uint16_t>(screenWidth / 2)),
      centreY_(static_cast<uint16_t>(screenHeight / 2)),
      sizes_(sizes),
      soundOn_(soundOn) {
    // Only the low 16 bits of the clock seed the generator, here and at each tick: a clock of
    // 65580 seeds with 44.
    seed_ = createClock & 0xFFFF;
    for (int i = 0; i < kStars; ++i) resetStar(i);
}

// Advances the seed modulo 2^32 and returns bits 16 to 30, so 0 to 32767. From a seed of 1 the
// first value is 41.
uint16_t ShowReplay::nextRandom() {
    seed_ = seed_ * 214013u + 2531011u;
    return static_cast<uint16_t>((seed_ >> 16) & 0x7FFF);
}

void ShowReplay::resetStar(int i) {
    // x must be drawn before y. On a width of 640 this gives -320 to 319, and since a depth of 100
    // leaves the offset unscaled, a new star projects to 0 to 639, on the screen.
    x_[i] = static_cast<int16_t>(static_cast<uint16_t>(nextRandom() % width_ - centreX_));
    y_[i] = static_cast<int16_t>(static_cast<uint16_t>(nextRandom() % height_ - centreY_));
    z_[i] = 100;
}

// Scales the offset from the centre by 100 / z, truncating toward zero: x = 100 at z = 50 lies 200
// right of the centre, at 520 on a 640 screen. z must not be 0, which stepStars ensures by
// resetting such a star first.
void ShowReplay::project(int i, int16_t& sx, int16_t& sy) const {
    const int32_t qx = (x_[i] * 100) / z_[i];
    const int32_t qy = (y_[i] * 100) / z_[i];
    sx = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(qx) + centreX_));
    sy = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(qy) + centreY_));
}

// Integer division makes steps: size 1 down to z = 61, 2 from 60 to 21, 3 from 20 on.
int16_t ShowReplay::squareSize(int i) const { return static_cast<int16_t>((100 - z_[i]) / 40 + 1); }

bool ShowReplay::inLogoErase(int16_t sx, int16_t sy) const {
    return logoX_ + 2 <= sx && sx <= logoX_ + sizes_.logoWidth - 2 && logoY_ + 2 <= sy &&
           sy <= logoY_ + sizes_.logoHeight - 2;
}

// Reaches 2 pixels beyond the logo's top and bottom, where the erase test stops 2 pixels inside.
// With the logo at y = 5 and 160 high, drawing is held back for 3 to 167, erasing for 7 to 163.
// Both test only the square's top left corner.
bool ShowReplay::inLogoDraw(int16_t sx, int16_t sy) const {
    return logoX_ + 2 <= sx && sx <= logoX_ + sizes_.logoWidth - 2 && logoY_ - 2 <= sy &&
           sy <= logoY_ + sizes_.logoHeight + 2;
}

void ShowReplay::stepStars(std::vector<std::string>& out) {
    for (int i = 0; i < kStars; ++i) {
        int16_t sx, sy;
        project(i, sx, sy);
        // Must come before z changes, since the old place and size are worked out from it.
        if (!inLogoErase(sx, sy)) out.push_back(Blt(sx, sy, squareSize(i), true));
        // The ramp moves on with each star, not each tick, so full speed is reached at the tenth
        // star of the first tick.
        if (starSpeed_ < targetSpeed_)
            ++starSpeed_;
        else if (starSpeed_ > targetSpeed_)
            --starSpeed_;
        int16_t z = static_cast<int16_t>(static_cast<uint16_t>(z_[i]) - starSpeed_);
        // A star can step past zero, as from 9 by 10 to -1; clamping sends it through the same
        // reset as an exact 0.
        if (z < 0) z = 0;
        z_[i] = z;
        if (z_[i] == 0) resetStar(i);
        project(i, sx, sy);
        // A point exactly at width_ or height_ still counts as on the screen. Each reset takes two
        // draws, which shifts every later random value in the tick.
        if (sx < 0 || sy < 0 || sx > width_ || sy > height_) {
            resetStar(i);
            project(i, sx, sy);
        }
        if (!inLogoDraw(sx, sy)) out.push_back(Blt(sx, sy, squareSize(i), false));
    }
}

void ShowReplay::stepLogo(std::vector<std::string>& out) {
    const int16_t boundX = static_cast<int16_t>(width_);
    const int16_t boundY = static_cast<int16_t>(height_);
    logoFrame_ = logoFrame_ == 30 ? 1 : logoFrame_ + 1;
    logoX_ = static_cast<int16_t>(logoX_ + logoVX_);
    logoY_ = static_cast<int16_t>(logoY_ + logoVY_);
    // Leaving vertically draws a speed of 1 to 4, then its sign, and puts the logo at the edge it
    // will move in from. This precedes the horizontal check, so y takes its draws first when both
    // axes leave together.
    if (logoY_ > boundY || logoY_ < -sizes_.logoHeight) {
        logoVY_ = static_cast<int16_t>(nextRandom() % 4 + 1);
        if (nextRandom() & 1) logoVY_ = static_cast<int16_t>(-logoVY_);
        logoY_ = logoVY_ > 0 ? static_cast<int16_t>(-sizes_.logoHeight) : boundY;
    }
    if (logoX_ > boundX || logoX_ < -sizes_.logoWidth) {
        logoVX_ = static_cast<int16_t>(nextRandom() % 5 + 1);
        if (nextRandom() & 1) logoVX_ = static_cast<int16_t>(-logoVX_);
        logoX_ = logoVX_ > 0 ? static_cast<int16_t>(-sizes_.logoWidth) : boundX;
    }
    // The draw stands last so that it is taken only when the other conditions hold. The height
    // must match exactly: on a 480 screen the logo must be at 140, which a climb from 480 by 3 a
    // tick steps over.
    if (boundY / 2 - logoY_ == 100 && logoVY_ < 0 && !bannerActive_ && nextRandom() % 2 == 0) {
        bannerActive_ = true;
        bannerIndex_ = nextRandom() % 3 + 1;
        bannerY_ = static_cast<int16_t>(boundY - 100);
        bannerVY_ = -2;
    }
    out.push_back(Dib("BILD" + std::to_string(logoFrame_), logoX_, logoY_, sizes_.logoWidth,
                      sizes_.logoHeight));
}

void ShowReplay::stepBanner(std::vector<std::string>& out) {
    if (!bannerActive_) return;
    const int16_t boundY = static_cast<int16_t>(height_);
    bannerY_ = static_cast<int16_t>(bannerY_ + bannerVY_);
    // On a 480 screen the banner is first drawn at 378, rises to 238, then sinks to 482. That last
    // position is still drawn, though the banner is already marked inactive: 193 ticks in all.
    if (bannerY_ < boundY - 240) bannerVY_ = 2;
    if (bannerY_ > boundY) bannerActive_ = false;
    const int width = sizes_.textWidths[bannerIndex_ - 1];
    out.push_back(Dib("TEXT" + std::to_string(bannerIndex_),
                      static_cast<int16_t>(width_) / 2 - width / 2, bannerY_, width,
                      sizes_.textHeights[bannerIndex_ - 1]));
}

void ShowReplay::stepSound(std::vector<std::string>& out) {
    // The wave number comes from the draw after the one that passed the chance. As the last step
    // before the next reseeding, these draws affect no other step.
    if (nextRandom() % 5 != 0 || !soundOn_ || logoFrame_ != 3) return;
    out.push_back("sound WAVE" + std::to_string(nextRandom() % 5 + 1) + " 7");
}

std::vector<std::string> ShowReplay::tick(uint32_t clock) {
    seed_ = clock & 0xFFFF;
    std::vector<std::string> out;
    stepStars(out);
    // Set up only after the stars have moved, so the first star pass still sees the logo at 10000,
    // 10000 and leaves no hole for it on smaller screens.
    if (!firstTickDone_) {
        logoFrame_ = 1;
        logoVX_ = logoVY_ = 5;
        logoX_ = logoY_ = 0;
        firstTickDone_ = true;
    }
    stepLogo(out);
    stepBanner(out);
    stepSound(out);
    return out;
}

// The ini text in the setup is not read here, so soundOn has to agree with it.
std::vector<std::string> PredictedTrace(const RunSetup& setup, bool soundOn) {
    // The virtual clock moves only while the program waits: creation and the
    // posted first tick happen at the start, later ticks every 50 ms.
    ShowReplay model(setup.width, setup.height, setup.clock, ModuleSizes(), soundOn);
    std::vector<std::string> lines = {"create " + std::to_string(setup.clock)};
    for (int k = 0; k < setup.ticks; ++k) {
        const uint32_t clock = TickClock(setup.clock, k);
        lines.push_back("tick " + std::to_string(clock));
        for (std::string& line : model.tick(clock)) lines.push_back(std::move(line));
    }
    // The key ends the show: destruction stops any sound before freeing it.
    lines.push_back("sound null 0");
    lines.push_back("exit 0");
    return lines;
}

int PredictedBannerStart(int width, int height, uint32_t clock, int ticks) {
    ShowReplay model(width, height, clock, ModuleSizes(), false);
    for (int k = 0; k < ticks; ++k) {
        model.tick(TickClock(clock, k));
        // stepLogo starts a banner and stepBanner draws it in the same tick, so this index matches
        // the first TEXT line of the trace.
        if (model.bannerActive()) return k;
    }
    return -1;
}

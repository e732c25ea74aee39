#include "show/starfield.h"

#include "show/random.h"
#include "show/show_state.h"

LONG StarX[StarTableSize];
LONG StarY[StarTableSize];
LONG StarZ[StarTableSize];

static const WORD FixedStarCount = 100;

WORD starCount = FixedStarCount;
WORD starSpeedLevel = 0;
WORD targetStarSpeed = 0;
WORD starSpeed = 0;

void ResetStarfield() {
    for (WORD i = 0; i < StarTableSize; ++i) StarX[i] = StarY[i] = StarZ[i] = 0;
    starCount = FixedStarCount;
    starSpeedLevel = 0;
    targetStarSpeed = 0;
    starSpeed = 0;
}

namespace {

struct StarSquare {
    int16_t x;
    int16_t y;
    int16_t size;
};

int16_t ProjectAxis(LONG place, LONG depth, WORD centre) {
    const LONG quotient = (place * 100) / depth;
    return static_cast<int16_t>(static_cast<WORD>(quotient) + centre);
}

StarSquare ProjectStar(WORD i) {
    return StarSquare{ProjectAxis(StarX[i], StarZ[i], ShowState.centreX),
                      ProjectAxis(StarY[i], StarZ[i], ShowState.centreY),
                      static_cast<int16_t>((100 - StarZ[i]) / 40 + 1)};
}

bool InLogoColumns(int16_t sx) {
    const int16_t left = static_cast<int16_t>(ShowState.logoX + 2);
    const int16_t right = static_cast<int16_t>(ShowState.logoX + ShowState.logoWidth - 2);
    return left <= sx && sx <= right;
}

// The logo is drawn over the stars later in the tick; a star well inside it
// need not be erased, and one near its edges must not be drawn.
bool HiddenFromErase(int16_t sx, int16_t sy) {
    const int16_t top = static_cast<int16_t>(ShowState.logoY + 2);
    const int16_t bottom = static_cast<int16_t>(ShowState.logoY + ShowState.logoHeight - 2);
    return InLogoColumns(sx) && top <= sy && sy <= bottom;
}

bool HiddenFromDraw(int16_t sx, int16_t sy) {
    const int16_t top = static_cast<int16_t>(ShowState.logoY - 2);
    const int16_t bottom = static_cast<int16_t>(ShowState.logoY + ShowState.logoHeight + 2);
    return InLogoColumns(sx) && top <= sy && sy <= bottom;
}

void RampStarSpeed() {
    if (starSpeed < targetStarSpeed)
        ++starSpeed;
    else if (starSpeed > targetStarSpeed)
        --starSpeed;
}

bool OffScreen(const StarSquare& square) {
    return square.x < 0 || square.y < 0 || square.x > ShowState.screenWidth ||
           square.y > ShowState.screenHeight;
}

}  // namespace

void ResetStar(WORD i) {
    const int16_t x =
        static_cast<int16_t>(NextRandom() % ShowState.screenWidth - ShowState.centreX);
    const int16_t y =
        static_cast<int16_t>(NextRandom() % ShowState.screenHeight - ShowState.centreY);
    StarX[i] = x;
    StarY[i] = y;
    StarZ[i] = 100;
}

void StepStars() {
    for (WORD i = 0; i < starCount; ++i) {
        StarSquare square = ProjectStar(i);
        if (!HiddenFromErase(square.x, square.y))
            PatBlt(ShowState.showDC, square.x, square.y, square.size, square.size, BLACKNESS);

        RampStarSpeed();
        int16_t depth = static_cast<int16_t>(static_cast<WORD>(StarZ[i]) - starSpeed);
        if (depth < 0) depth = 0;
        StarZ[i] = depth;
        if (StarZ[i] == 0) ResetStar(i);

        square = ProjectStar(i);
        if (OffScreen(square)) {
            ResetStar(i);
            square = ProjectStar(i);
        }
        if (!HiddenFromDraw(square.x, square.y))
            PatBlt(ShowState.showDC, square.x, square.y, square.size, square.size, WHITENESS);
    }
}

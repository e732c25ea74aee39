/*
 * Animates the stars by lowering each one's depth and projecting its fixed place onto the screen,
 * so that it moves outwards and grows. For each star, StepStars erases the old square, moves the
 * star and draws the new square. The logo's position from the tick before decides which squares
 * are skipped, so this has to run before the logo moves.
 */
#include "show/starfield.h"

#include "show/random.h"
#include "show/show_state.h"

namespace {

struct StarSquare {
    int16_t x;
    int16_t y;
    int16_t size;
};

int16_t ProjectAxis(LONG place, LONG depth, WORD centre) {
    // Place 50 lies 50 pixels from the centre at depth 100 and 100 pixels at depth 50. The depth
    // must not be 0.
    const LONG quotient = (place * 100) / depth;
    // The sum wraps in 16 bits, which keeps negative places right: -50 becomes 65486, and with
    // centre 320 the result is 270.
    return static_cast<int16_t>(static_cast<WORD>(quotient) + centre);
}

StarSquare ProjectStar(WORD i) {
    const StarTable& stars = ShowState.stars;
    // The square is 1 pixel wide down to depth 61, 2 from 60 to 21, and 3 from 20 on.
    return StarSquare{ProjectAxis(stars.x[i], stars.z[i], ShowState.centreX),
                      ProjectAxis(stars.y[i], stars.z[i], ShowState.centreY),
                      static_cast<int16_t>((100 - stars.z[i]) / 40 + 1)};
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
    // For a logo at 100 with height 50, drawing is skipped from 98 to 152, but erasing only from
    // 102 to 148.
    const int16_t top = static_cast<int16_t>(ShowState.logoY - 2);
    const int16_t bottom = static_cast<int16_t>(ShowState.logoY + ShowState.logoHeight + 2);
    return InLogoColumns(sx) && top <= sy && sy <= bottom;
}

void RampStarSpeed() {
    if (ShowState.starSpeed < ShowState.targetStarSpeed)
        ++ShowState.starSpeed;
    else if (ShowState.starSpeed > ShowState.targetStarSpeed)
        --ShowState.starSpeed;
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
    ShowState.stars.x[i] = x;
    ShowState.stars.y[i] = y;
    ShowState.stars.z[i] = 100;
}

void StepStars() {
    for (WORD i = 0; i < ShowState.starCount; ++i) {
        StarSquare square = ProjectStar(i);
        if (!HiddenFromErase(square.x, square.y))
            PatBlt(ShowState.showDC, square.x, square.y, square.size, square.size, BLACKNESS);

        // Runs per star, not per tick: with 100 stars and a target of 50, the first star moves by
        // 1 and the fiftieth already by 50.
        RampStarSpeed();
        int16_t depth =
            static_cast<int16_t>(static_cast<WORD>(ShowState.stars.z[i]) - ShowState.starSpeed);
        if (depth < 0) depth = 0;
        ShowState.stars.z[i] = depth;
        // A star at depth 0 starts afresh before it is projected again, which would otherwise
        // divide by zero.
        if (ShowState.stars.z[i] == 0) ResetStar(i);

        square = ProjectStar(i);
        if (OffScreen(square)) {
            ResetStar(i);
            square = ProjectStar(i);
        }
        if (!HiddenFromDraw(square.x, square.y))
            PatBlt(ShowState.showDC, square.x, square.y, square.size, square.size, WHITENESS);
    }
}

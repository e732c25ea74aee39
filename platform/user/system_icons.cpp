// The system icons of message boxes, drawn in the manner of Windows 3.1:
// a red stop sign, and black or blue marks on round yellow or white fields.
// They are laid out on the 32 x 32 grid of their time; at a larger size the
// round shapes are drawn anew, smooth, and the marks' grid cells grow.
#include <cstdlib>

#include "platform/user/icon_image.h"

namespace platform {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kGrey = 0xC0C0C0;

void PutPixel(IconImage& icon, int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= icon.width || y >= icon.height) return;
    icon.pixels[(size_t)y * icon.width + x] = colour;
    icon.transparent[(size_t)y * icon.width + x] = 0;
}

// One cell of the 32 x 32 grid: a block of pixels at a larger size.
void Put(IconImage& icon, int x, int y, uint32_t colour) {
    const int side = icon.width;
    for (int py = y * side / 32; py < (y + 1) * side / 32; ++py)
        for (int px = x * side / 32; px < (x + 1) * side / 32; ++px) PutPixel(icon, px, py, colour);
}

// Where a pixel's centre lies on the 32 x 32 grid, from the icon's centre.
double GridOffset(const IconImage& icon, int pixel) { return (pixel + 0.5) * 32 / icon.width - 16; }

// Pixels whose centres lie within `radius` (grid cells) of the icon's centre.
void Disc(IconImage& icon, double radius, uint32_t colour) {
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            double dx = GridOffset(icon, x), dy = GridOffset(icon, y);
            if (dx * dx + dy * dy <= radius * radius) PutPixel(icon, x, y, colour);
        }
}

// An octagon: a square of half-side `half` with its corners cut at `cut`.
void Octagon(IconImage& icon, double half, double cut, uint32_t colour) {
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            double dx = std::abs(GridOffset(icon, x)), dy = std::abs(GridOffset(icon, y));
            if (dx <= half && dy <= half && dx + dy <= cut) PutPixel(icon, x, y, colour);
        }
}

void Glyph(IconImage& icon, const char* const* rows, int count, int left, int top,
           uint32_t colour) {
    for (int r = 0; r < count; ++r)
        for (int c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#') Put(icon, left + c, top + r, colour);
}

const char* const kCross[] = {
    "##........##", "###......###", ".###....###.", "..###..###..", "...######...", "....####....",
    "....####....", "...######...", "..###..###..", ".###....###.", "###......###", "##........##",
};
const char* const kExclamation[] = {
    ".##.", "####", "####", "####", "####", "####", "####", ".##.", ".##.",
    ".##.", ".##.", ".##.", "....", "....", ".##.", "####", "####", ".##.",
};
const char* const kQuestion[] = {
    "..######..", ".########.", "###....###", "###....###", "......###.",
    ".....###..", "....###...", "....###...", "....###...", "....###...",
    "..........", "..........", "....###...", "....###...", "....###...",
};
const char* const kInformation[] = {
    ".##.", "####", ".##.", "....", "....", "###.", ".##.",
    ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####",
};

void DrawHand(IconImage& icon) {
    Octagon(icon, 15, 22, kBlack);
    Octagon(icon, 14, 20.5, kWhite);
    Octagon(icon, 12.5, 18.5, kRed);
    Glyph(icon, kCross, 12, 10, 10, kWhite);
}

void DrawRoundField(IconImage& icon, uint32_t field) {
    Disc(icon, 15.5, kBlack);
    Disc(icon, 14.5, field);
}

void DrawApplication(IconImage& icon) {
    for (int y = 3; y < 29; ++y)
        for (int x = 1; x < 31; ++x) {
            bool border = y == 3 || y == 28 || x == 1 || x == 30;
            Put(icon, x, y, border ? kBlack : (y < 8 ? kNavy : kWhite));
        }
    for (int x = 3; x < 7; ++x) Put(icon, x, 5, kGrey);
}

}  // namespace

bool DrawSystemIcon(uintptr_t id, IconImage& icon, int side) {
    icon.clear(side);
    icon.systemIcon = id;
    switch (id) {
    case 32513:  // IDI_HAND
        DrawHand(icon);
        return true;
    case 32515:  // IDI_EXCLAMATION
        DrawRoundField(icon, kYellow);
        Glyph(icon, kExclamation, 18, 14, 7, kBlack);
        return true;
    case 32514:  // IDI_QUESTION
        DrawRoundField(icon, kWhite);
        Glyph(icon, kQuestion, 15, 11, 8, kBlue);
        return true;
    case 32516:  // IDI_ASTERISK
        DrawRoundField(icon, kWhite);
        Glyph(icon, kInformation, 14, 14, 9, kBlue);
        return true;
    case 32512:  // IDI_APPLICATION
        DrawApplication(icon);
        return true;
    default:
        icon.systemIcon = 0;
        return false;
    }
}

}  // namespace platform

/*
 * Lays frames, banners and icon out on one RGB sheet. ContactSheet first adds up the size the
 * sheet needs, then pastes the frames as a grid, stacks the banners beneath and draws the icon to
 * their right. The size sums and the paste positions use the same constants and must change
 * together, as the pasting does no clipping of its own.
 */
#include "tools/gen/contact_sheet.h"

#include <algorithm>
#include <string>

namespace gen {

namespace {

constexpr int kGap = 8;
constexpr int kColumns = 6;
constexpr int kIconZoom = 4;
constexpr int kLabel = 14;         // room under each frame for its number
const Rgb8 kBackdrop{48, 48, 56};  // not black, so the pictures' black borders show

// Each picture pixel becomes a block of zoom by zoom sheet pixels, coloured through the picture's
// own palette.
void Paste(Rgb8Image& sheet, const IndexedImage& picture, int left, int top, int zoom = 1) {
    for (int y = 0; y < picture.height * zoom; ++y)
        for (int x = 0; x < picture.width * zoom; ++x)
            sheet.At(left + x, top + y) = picture.palette[picture.At(x / zoom, y / zoom)];
}

void Label(Rgb8Image& sheet, const TextRasterizer& font, const std::string& text, int left,
           int top) {
    CoverageMask mask = font.Render(text, 11);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            Rgb8& p = sheet.At(left + x, top + y);
            double a = mask.At(x, y);
            auto blend = [a](uint8_t under) {
                // Moves the colour underneath towards 220 by the ink's coverage; the 0.5 rounds.
                // Over a backdrop value of 48, half coverage gives 134.
                return static_cast<uint8_t>(under + (220 - under) * a + 0.5);
            };
            p = {blend(p.r), blend(p.g), blend(p.b)};
        }
}

}  // namespace

Rgb8Image ContactSheet(const std::vector<IndexedImage>& frames,
                       const std::vector<IndexedImage>& banners, const IconImage& icon,
                       const TextRasterizer& font) {
    // The first frame sets the cell size for the whole grid, so there must be at least one frame
    // and none larger than it.
    const int fw = frames.front().width, fh = frames.front().height;
    // Rounds up so that a part-filled last row gets its room: 13 frames need (13 + 5) / 6 = 3
    // rows.
    const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
    int bannersWidth = 0, bannersHeight = 0;
    for (const IndexedImage& b : banners) {
        bannersWidth = std::max(bannersWidth, b.width);
        bannersHeight += b.height + kGap;
    }
    const int iconSide = icon.colours.width * kIconZoom;
    // Columns kept free to the right of the widest banner for the banners' labels.
    const int bannerLabels = 44;
    const int width = std::max(kGap + kColumns * (fw + kGap),
                               kGap + bannersWidth + bannerLabels + kGap + iconSide + kGap);
    const int gridHeight = kGap + rows * (fh + kLabel + kGap);
    const int height = gridHeight + std::max(bannersHeight, iconSide + kGap);

    Rgb8Image sheet(width, height, kBackdrop);
    for (size_t i = 0; i < frames.size(); ++i) {
        int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        int left = kGap + col * (fw + kGap), top = kGap + row * (fh + kLabel + kGap);
        Paste(sheet, frames[i], left, top);
        Label(sheet, font, "BILD" + std::to_string(i + 1), left, top + fh + 3);
    }
    int top = gridHeight;
    for (const IndexedImage& b : banners) {
        Paste(sheet, b, kGap, top);
        // The number comes from the element's address within the vector, so the loop must go by
        // reference, not by copy.
        Label(sheet, font, "TEXT" + std::to_string(&b - banners.data() + 1), kGap + b.width + 4,
              top + 2);
        top += b.height + kGap;
    }
    // The icon over a checkerboard, so its transparent pixels stand out.
    const int iconLeft = kGap + bannersWidth + bannerLabels + kGap;
    for (int y = 0; y < iconSide; ++y)
        for (int x = 0; x < iconSide; ++x) {
            int ix = x / kIconZoom, iy = y / kIconZoom;
            bool clear = icon.transparent[static_cast<size_t>(iy) * icon.colours.width + ix];
            // Checks are 8 sheet pixels wide, two icon pixels at this zoom.
            Rgb8 checker = (x / 8 + y / 8) % 2 ? Rgb8{200, 200, 200} : Rgb8{150, 150, 150};
            sheet.At(iconLeft + x, gridHeight + y) =
                clear ? checker : icon.colours.palette[icon.colours.At(ix, iy)];
        }
    return sheet;
}

}  // namespace gen

#include "tools/gen/contact_sheet.h"

#include <algorithm>

namespace gen {

namespace {

constexpr int kGap = 8;
constexpr int kColumns = 6;
constexpr int kIconZoom = 4;
const Rgb8 kBackdrop{48, 48, 56};  // not black, so the pictures' black borders show

void Paste(Rgb8Image& sheet, const IndexedImage& picture, int left, int top, int zoom = 1) {
    for (int y = 0; y < picture.height * zoom; ++y)
        for (int x = 0; x < picture.width * zoom; ++x)
            sheet.At(left + x, top + y) = picture.palette[picture.At(x / zoom, y / zoom)];
}

}  // namespace

Rgb8Image ContactSheet(const std::vector<IndexedImage>& frames, const std::vector<IndexedImage>& banners,
                       const IconImage& icon) {
    const int fw = frames.front().width, fh = frames.front().height;
    const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
    int bannersWidth = 0, bannersHeight = 0;
    for (const IndexedImage& b : banners) {
        bannersWidth = std::max(bannersWidth, b.width);
        bannersHeight += b.height + kGap;
    }
    const int iconSide = icon.colours.width * kIconZoom;
    const int width = std::max(kGap + kColumns * (fw + kGap), kGap + bannersWidth + kGap + iconSide + kGap);
    const int gridHeight = kGap + rows * (fh + kGap);
    const int height = gridHeight + std::max(bannersHeight, iconSide + kGap);

    Rgb8Image sheet(width, height, kBackdrop);
    for (size_t i = 0; i < frames.size(); ++i) {
        int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        Paste(sheet, frames[i], kGap + col * (fw + kGap), kGap + row * (fh + kGap));
    }
    int top = gridHeight;
    for (const IndexedImage& b : banners) {
        Paste(sheet, b, kGap, top);
        top += b.height + kGap;
    }
    // The icon over a checkerboard, so its transparent pixels stand out.
    const int iconLeft = kGap + bannersWidth + kGap;
    for (int y = 0; y < iconSide; ++y)
        for (int x = 0; x < iconSide; ++x) {
            int ix = x / kIconZoom, iy = y / kIconZoom;
            bool clear = icon.transparent[static_cast<size_t>(iy) * icon.colours.width + ix];
            Rgb8 checker = (x / 8 + y / 8) % 2 ? Rgb8{200, 200, 200} : Rgb8{150, 150, 150};
            sheet.At(iconLeft + x, gridHeight + y) = clear ? checker : icon.colours.palette[icon.colours.At(ix, iy)];
        }
    return sheet;
}

}  // namespace gen

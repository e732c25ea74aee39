// Antialiased text through FreeType, with the font found by fontconfig.
#pragma once

#include <string>
#include <vector>

namespace gen {

// Ink coverage 0..1, cropped tight to the glyphs' ink.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return alpha[static_cast<size_t>(y) * width + x];
    }
};

class TextRasterizer {
public:
    // `pattern` is a fontconfig pattern, e.g. "Liberation Sans:bold". Throws when not found.
    explicit TextRasterizer(const std::string& pattern);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // `text` is Windows ANSI; converted here, at the font's edge.
    CoverageMask Render(const std::string& text, int pixelSize) const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace gen

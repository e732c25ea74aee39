// The Quorin emblem: a thick gold ring with the tail of a Q, a blue plate inside it
// carrying the name in raised gold letters.
#pragma once

#include <string>

#include "tools/gen/mesh.h"
#include "tools/gen/renderer.h"
#include "tools/gen/text_raster.h"

namespace gen {

struct Emblem {
    Mesh mesh;
    CoverageMask lettering;    // the name, laid onto both faces of the plate
    CoverageMask relief;       // the lettering softened: the height of the raised letters
    double letteringLeft = 0;  // object-space x of the mask's left edge
    double letteringTop = 0;   // object-space y of the mask's top edge
    double texelSize = 0;      // object units per mask pixel
};

// The lettering's font, a fontconfig pattern, and the name it spells.
inline constexpr const char* kEmblemFont = "Liberation Sans:bold";
inline constexpr const char* kEmblemName = "QUORIN";

// `name` goes on the plate (Windows ANSI); empty leaves the plate plain.
Emblem BuildEmblem(const TextRasterizer& font, const std::string& name = kEmblemName);

// Lights and materials of the emblem; the lettering is shaded as raised gold relief.
Shader EmblemShader(const Emblem& emblem);

}  // namespace gen

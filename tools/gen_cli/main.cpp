// quorin-gen: renders the module's logo frames, banners, icon and sounds.
//   quorin-gen --out DIR [--preview FILE.png]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/gen/banners.h"
#include "tools/gen/bmp_writer.h"
#include "tools/gen/contact_sheet.h"
#include "tools/gen/emblem.h"
#include "tools/gen/icon.h"
#include "tools/gen/logo_frames.h"
#include "tools/gen/png_writer.h"
#include "tools/gen/wave_synth.h"

using namespace gen;

namespace {

// Exit status 2 marks a wrong command line; main returns 1 when generating fails.
int Usage() {
    std::fprintf(stderr, "usage: quorin-gen --out DIR [--preview FILE.png]\n");
    return 2;
}

// One font serves emblem, banners and contact sheet. A failure throws out of here and leaves the
// files written so far in place.
void Generate(const std::string& out, const std::string& preview) {
    TextRasterizer font(kEmblemFont);
    Emblem emblem = BuildEmblem(font);

    std::vector<IndexedImage> frames = RenderLogoFrames(emblem);
    // File numbers start at 1, so frames[0] becomes bild1.bmp. The frames stay in memory because
    // the contact sheet needs them again.
    for (size_t i = 0; i < frames.size(); ++i)
        WriteFile(out + "/bitmaps/bild" + std::to_string(i + 1) + ".bmp",
                  BmpFile(frames[i], {8, 256}));

    std::vector<IndexedImage> banners;
    for (const BannerSpec& spec : BannerSpecs()) banners.push_back(RenderBanner(spec, font));
    for (size_t i = 0; i < banners.size(); ++i)
        WriteFile(out + "/bitmaps/text" + std::to_string(i + 1) + ".bmp",
                  BmpFile(banners[i], {4, 0}));

    IconImage icon = RenderIcon(BuildEmblem(font, ""));
    WriteFile(out + "/icons/quorin.ico", IconFile(icon));

    std::vector<std::vector<int16_t>> sounds = SynthesiseSounds();
    for (size_t i = 0; i < sounds.size(); ++i)
        WriteFile(out + "/sounds/wave" + std::to_string(i + 1) + ".wav", WaveFile(sounds[i]));

    // Comes last, since it gathers the finished images; by then the files under `out` have been
    // written.
    if (!preview.empty()) WriteFile(preview, PngFile(ContactSheet(frames, banners, icon, font)));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, preview;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option at the very end has no value, fails the `i + 1 < argc` test and ends in Usage.
        // When an option is repeated, the last value wins.
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--preview" && i + 1 < argc)
            preview = argv[++i];
        else
            return Usage();
    }
    if (out.empty()) return Usage();
    try {
        Generate(out, preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorin-gen: %s\n", e.what());
        return 1;
    }
    return 0;
}

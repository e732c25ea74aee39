/*
 * Builds and shares the trace runs that the golden tests compare. A RunSetup is turned into
 * quorin-trace arguments, run once, and kept in a function-level cache, so tests that ask for
 * equal setups read the same TraceRun. Bitmap sizes come straight from the resource files' headers
 * and are likewise read once.
 */
#include "tests/golden/golden_runs.h"

#include <fstream>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Yields the fallback when the file cannot be opened or ends before offset + 4, so a missing
// bitmap shows up as a size of -1 rather than as an exception.
int32_t ReadLong(const std::string& path, size_t offset, int32_t fallback) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[4];
    if (!in.seekg(static_cast<std::streamoff>(offset)) || !in.read(reinterpret_cast<char*>(b), 4))
        return fallback;
    // The value is put together byte by byte, lowest first, so the host's byte order does not
    // matter. The top byte is shifted as unsigned because a set high bit would not fit a signed
    // int.
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                (static_cast<uint32_t>(b[3]) << 24));
}

}  // namespace

ShowSizes SizesFromResourceFiles(const std::string& folder) {
    // Width and height of a BMP file's bitmap header stand at offsets 18 and 22.
    ShowSizes sizes;
    sizes.logoWidth = ReadLong(folder + "/bild1.bmp", 18, -1);
    sizes.logoHeight = ReadLong(folder + "/bild1.bmp", 22, -1);
    for (int n = 0; n < 3; ++n) {
        const std::string file = folder + "/text" + std::to_string(n + 1) + ".bmp";
        sizes.textWidths[n] = ReadLong(file, 18, -1);
        sizes.textHeights[n] = ReadLong(file, 22, -1);
    }
    return sizes;
}

const ShowSizes& ModuleSizes() {
    static const ShowSizes sizes = SizesFromResourceFiles(QUORIN_SOURCE_DIR "/resources/bitmaps");
    return sizes;
}

const std::vector<RunSetup>& ShowSetups() {
    static const std::vector<RunSetup> setups = {
        {640, 480, 0, 400, ""},
        {1280, 1024, 123456, 400, ""},
        // An odd size, and a clock whose low 16 bits wrap during the run.
        {333, 211, 65530, 400, ""},
    };
    return setups;
}

std::string SetupName(const RunSetup& setup) {
    return std::to_string(setup.width) + "x" + std::to_string(setup.height) + "_at_" +
           std::to_string(setup.clock);
}

const RunSetup& SoundRun() {
    static const RunSetup run = {640, 480, 777, 900, "[ScreenSaver.Quorin]\nTonausgabe=1\n"};
    return run;
}

int FirstBannerTick(const TraceRun& trace) {
    for (size_t k = 0; k < trace.ticks.size(); ++k)
        if (!DibsOf(trace.ticks[k], "TEXT").empty()) return static_cast<int>(k);
    return -1;
}

const TraceRun& CachedRun(const RunSetup& setup) {
    using Key = std::tuple<int, int, uint32_t, int, std::string>;
    // Map nodes stay where they are when others are added, so a reference handed out earlier
    // remains valid after later runs.
    static std::map<Key, TraceRun> runs;
    const Key key{setup.width, setup.height, setup.clock, setup.ticks, setup.ini};
    auto found = runs.find(key);
    if (found != runs.end()) return found->second;
    std::string arguments = "--screen " + std::to_string(setup.width) + "x" +
                            std::to_string(setup.height) + " --clock " +
                            std::to_string(setup.clock) + " --ticks " + std::to_string(setup.ticks);
    // Declared out here so that the scratch file outlives the block below: its destructor removes
    // the file, which must still exist while RunTrace runs.
    std::unique_ptr<IniFile> ini;
    if (!setup.ini.empty()) {
        ini = std::make_unique<IniFile>(setup.ini);
        arguments += " --ini " + ini->path();
    }
    return runs.emplace(key, RunTrace(arguments)).first->second;
}

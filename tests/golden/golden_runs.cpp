#include "tests/golden/golden_runs.h"

#include <map>
#include <memory>
#include <tuple>

namespace {

uint32_t TickClock(uint32_t start, int index) { return start + 50u * static_cast<uint32_t>(index); }

}  // namespace

const ShowSizes& ModuleSizes() {
    static const ShowSizes sizes = SizesFromResourceFiles(QUORIN_SOURCE_DIR "/resources/bitmaps");
    return sizes;
}

const TraceRun& CachedRun(const RunSetup& setup) {
    using Key = std::tuple<int, int, uint32_t, int, std::string>;
    static std::map<Key, TraceRun> runs;
    const Key key{setup.width, setup.height, setup.clock, setup.ticks, setup.ini};
    auto found = runs.find(key);
    if (found != runs.end()) return found->second;
    std::string arguments = "--screen " + std::to_string(setup.width) + "x" + std::to_string(setup.height) +
                            " --clock " + std::to_string(setup.clock) + " --ticks " + std::to_string(setup.ticks);
    std::unique_ptr<IniFile> ini;
    if (!setup.ini.empty()) {
        ini = std::make_unique<IniFile>(setup.ini);
        arguments += " --ini " + ini->path();
    }
    return runs.emplace(key, RunTrace(arguments)).first->second;
}

std::vector<std::string> PredictedTrace(const RunSetup& setup, bool soundOn) {
    // The virtual clock moves only while the program waits: creation and the
    // posted first tick happen at the start, later ticks every 50 ms.
    ShowModel model(setup.width, setup.height, setup.clock, ModuleSizes(), soundOn);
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
    ShowModel model(width, height, clock, ModuleSizes(), false);
    for (int k = 0; k < ticks; ++k) {
        model.tick(TickClock(clock, k));
        if (model.bannerActive()) return k;
    }
    return -1;
}

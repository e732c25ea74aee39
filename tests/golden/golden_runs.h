// Trace runs shared by the golden tests (each run once per process), the
// sizes of the module's bitmaps, and the runs that several tests look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/golden/trace_run.h"

struct ShowSizes {
    int logoWidth = 175;
    int logoHeight = 160;
    int textWidths[3] = {418, 352, 463};
    int textHeights[3] = {47, 42, 41};
};

// The sizes of BILD1 and TEXT1..TEXT3 as the module's bitmap files give them.
ShowSizes SizesFromResourceFiles(const std::string& bitmapFolder);

struct RunSetup {
    int width;
    int height;
    uint32_t clock;
    int ticks;
    std::string ini;  // control.ini content; "" for none
};

const TraceRun& CachedRun(const RunSetup& setup);
const ShowSizes& ModuleSizes();
// The first tick (0-based) that draws a banner, -1 when none does.
int FirstBannerTick(const TraceRun& trace);

// Screens of three sizes from different clock starts, 400 ticks each.
const std::vector<RunSetup>& ShowSetups();
std::string SetupName(const RunSetup& setup);
// 900 ticks on 640 x 480 with sound switched on in control.ini.
const RunSetup& SoundRun();

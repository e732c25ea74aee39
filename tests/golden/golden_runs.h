// Trace runs shared by the golden tests (each run once per process), and the
// trace the rules predict for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/golden/show_model.h"
#include "tests/golden/trace_run.h"

struct RunSetup {
    int width;
    int height;
    uint32_t clock;
    int ticks;
    std::string ini;  // control.ini content; "" for none
};

const TraceRun& CachedRun(const RunSetup& setup);
const ShowSizes& ModuleSizes();

// What the rules say the trace of `setup` reads, line by line.
std::vector<std::string> PredictedTrace(const RunSetup& setup, bool soundOn);

// The first tick (0-based) at which a banner starts, -1 when none does within `ticks`.
int PredictedBannerStart(int width, int height, uint32_t clock, int ticks);

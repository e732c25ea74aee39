// The line bench/run.sh reads to time a program's first frame.
#pragma once

#include <chrono>
#include <cstdio>

// Elapsed time comes from the steady clock, which setting the system time cannot disturb; the wall
// clock time can be compared with one taken by another process.
inline void ReportFirstPresent(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "quorin-bench: first present %.1f ms after start (wall clock %.1f)\n",
                 std::chrono::duration<double, std::milli>(elapsed).count(),
                 std::chrono::duration<double, std::milli>(wall).count());
}

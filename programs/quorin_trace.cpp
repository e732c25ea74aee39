// quorin-trace: runs the real program in saver mode on the headless backend
// and prints what it does, one line an event.
#include <cstdio>
#include <exception>

#include "platform/headless/headless.h"
#include "platform/startup.h"
#include "platform/trace.h"
#include "platform/windows.h"
#include "tools/trace/config_home.h"
#include "tools/trace/trace_options.h"
#include "tools/trace/trace_recorder.h"

// The program's own exit code goes to the recorder, not to the caller: 2 means bad options or a
// config home that could not be made, 1 a failed run or dump, 0 a finished trace.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<TraceOptions> options = ParseTraceOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quorin-trace: %s\n%s", error.c_str(), TraceUsage);
        return 2;
    }
    ConfigHome home;
    if (!home.create(options->iniFile, error)) {
        std::fprintf(stderr, "quorin-trace: %s\n", error.c_str());
        return 2;
    }
    try {
        auto& backend = platform::headless::InstallHeadless(
            options->screenWidth, options->screenHeight, options->clockStart);
        TraceRecorder recorder(backend, *options, stdout);
        platform::SetTraceSink(&recorder);
        // With zero ticks asked for, the key press is handed over before the program starts.
        if (options->ticks == 0) backend.keyDown(VK_SPACE, ' ');
        const int exitCode = platform::RunProgram(platform::ProgramModule, "/s", SaverMain);
        // The recorder is taken off as the sink before it finishes, so no later event reaches it.
        platform::SetTraceSink(nullptr);
        if (!recorder.finish(exitCode)) {
            std::fprintf(stderr, "quorin-trace: cannot write %s\n", options->dumpFile.c_str());
            return 1;
        }
    } catch (const std::exception& failure) {
        // Flushed first, so that the events leading up to the failure come out ahead of its
        // message.
        std::fflush(stdout);
        std::fprintf(stderr, "quorin-trace: %s\n", failure.what());
        return 1;
    }
    return 0;
}

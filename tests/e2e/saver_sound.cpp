// The real program in saver mode with SDL's disk audio driver, which writes
// what the device plays to a file: sound on plays the saver's sounds, sound
// off plays nothing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

// The sounds peak at about 23000; the device plays signed 16-bit stereo.
constexpr int kLoud = 4000;
constexpr size_t kFrameBytes = 4;

// A saver on its own small display whose audio goes to a file in its home.
struct SoundRun {
    explicit SoundRun(const std::string& controlIni) : display(640, 480) {
        sink = display.home() + "/audio.raw";
        iniWritten = display.ok() && e2e::WriteControlIni(display, controlIni);
    }

    void start() {
        saver = display.run({kQuorin, "/s"},
                            {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sink}});
    }

    e2e::Display display;
    std::string sink;
    bool iniWritten = false;
    e2e::Process saver;
};

TEST(SaverSound, WithSoundOnTheShowPlaysItsSounds) {
    SoundRun run("[ScreenSaver.Quorin]\nTonausgabe=1\n");
    ASSERT_TRUE(run.iniWritten);
    run.start();
    ASSERT_TRUE(run.display.waitForScreen(e2e::LooksLikeShow, 20000))
        << run.display.errors(run.saver);
    // A sound starts once in 150 ticks on average, 7.5 s: to hear none in 90 s
    // has a chance of less than one in 100000 when the show runs at full speed.
    size_t read = 0;
    int peak = 0;
    const int64_t since = e2e::NowMs();
    const bool heard =
        e2e::Poll(
            [&] {
                peak = std::max(peak, e2e::PeakOfS16(e2e::ReadFrom(run.sink, read, kFrameBytes)));
                return peak > kLoud || !e2e::StillRunning(run.saver);
            },
            90000, 200) &&
        peak > kLoud;
    ASSERT_TRUE(e2e::StillRunning(run.saver)) << run.display.errors(run.saver);
    EXPECT_TRUE(heard) << "no sound in " << (e2e::NowMs() - since) / 1000 << " s: " << read
                       << " bytes reached the device, peak " << peak;
    // Ending the show while a sound may still play stops it cleanly.
    ASSERT_TRUE(run.display.key("a"));
    int code = -1;
    ASSERT_TRUE(run.saver.wait(2000, &code));
    EXPECT_EQ(code, 0) << run.display.errors(run.saver);
}

TEST(SaverSound, WithSoundOffOrUnsetTheDeviceGetsOnlySilence) {
    struct Case {
        const char* name;
        const char* controlIni;
    };
    const Case cases[] = {
        {"Tonausgabe=0", "[ScreenSaver.Quorin]\nTonausgabe=0\n"},
        {"no Tonausgabe", "[ScreenSaver.Quorin]\nPWProtected=0\n"},
    };
    // Four shows of each case run side by side, each on its own display, for
    // 10 s: 40 s of show for each case, in which a show with sound on would
    // have started a sound but for a chance of 1 in 200. A show costs about
    // half a percent of a processor.
    constexpr int kCopies = 4;
    constexpr int kListenMs = 10000;
    std::vector<std::unique_ptr<SoundRun>> runs;
    std::vector<const char*> names;
    for (const Case& c : cases) {
        for (int copy = 0; copy < kCopies; ++copy) {
            runs.push_back(std::make_unique<SoundRun>(c.controlIni));
            names.push_back(c.name);
            ASSERT_TRUE(runs.back()->iniWritten) << c.name;
            runs.back()->start();
        }
    }
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_TRUE(runs[i]->display.waitForScreen(e2e::LooksLikeShow, 20000))
            << names[i] << ": " << runs[i]->display.errors(runs[i]->saver);

    std::vector<size_t> read(runs.size(), 0);
    std::vector<int> peak(runs.size(), 0);
    const int64_t end = e2e::NowMs() + kListenMs;
    while (e2e::NowMs() < end) {
        for (size_t i = 0; i < runs.size(); ++i) {
            ASSERT_TRUE(e2e::StillRunning(runs[i]->saver))
                << names[i] << ": " << runs[i]->display.errors(runs[i]->saver);
            peak[i] = std::max(peak[i],
                               e2e::PeakOfS16(e2e::ReadFrom(runs[i]->sink, read[i], kFrameBytes)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        peak[i] =
            std::max(peak[i], e2e::PeakOfS16(e2e::ReadFrom(runs[i]->sink, read[i], kFrameBytes)));
        // The device opens with the first sound, so there is mostly no file at all.
        EXPECT_EQ(peak[i], 0) << names[i] << ": " << read[i] << " bytes, "
                              << (std::filesystem::exists(runs[i]->sink) ? "file" : "no file");
        ASSERT_TRUE(runs[i]->display.key("a"));
        int code = -1;
        ASSERT_TRUE(runs[i]->saver.wait(2000, &code)) << names[i];
        EXPECT_EQ(code, 0) << names[i] << ": " << runs[i]->display.errors(runs[i]->saver);
    }
}

}  // namespace

// A desktop without sound hardware: the real backend's audio says so in one
// line, once, however many sounds the show tries, and the libraries below it
// add nothing of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/harness/harness.h"

namespace {

const std::string kPrograms = E2E_PROGRAM_DIR;

struct NoDevice {
    const char* name;
    std::map<std::string, std::string> env;
};

class SoundWithoutDevice : public ::testing::TestWithParam<NoDevice> {};

TEST_P(SoundWithoutDevice, SaysSoInOneLineOnce) {
    e2e::Display display(320, 240);
    ASSERT_TRUE(display.ok());
    e2e::Process probe = display.run(
        {kPrograms + "/e2eprog_sound_probe", "good", "good", "good", "good"}, GetParam().env);
    int code = -1;
    ASSERT_TRUE(probe.wait(20000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(display.output(probe),
              "good played=0\ngood played=0\ngood played=0\ngood played=0\ndone\n");
    const std::string errors = display.errors(probe);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("no sound device"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundWithoutDevice,
    ::testing::Values(
        // ALSA, asked for a card that is not there, writes a dozen lines of its own.
        NoDevice{"AlsaWithoutCard", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}}},
        NoDevice{"NoDriver", {{"SDL_AUDIODRIVER", "no-such-driver"}}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace

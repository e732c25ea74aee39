// The WAVE images the program writes (the alert tone, the generated sounds)
// are byte for byte what an independent writer makes of the same samples, and
// pass the checks the sound functions make before they play.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/wave_image.h"
#include "platform/sound/wave_writer.h"
#include "tests/unit/sound/wave_builder.h"

namespace {

using soundtest::PcmLayout;

TEST(WaveWriter, MonoImagesMatchTheTestsOwnWriter) {
    struct Case {
        uint16_t bits;
        uint32_t rate;
        uint32_t frames;
    };
    const Case cases[] = {{8, 11025, 1378}, {8, 8000, 2}, {16, 22050, 101}, {16, 44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits at " + std::to_string(c.rate));
        const PcmLayout layout{1, c.bits, c.rate};
        const std::vector<uint8_t> expected = soundtest::Wave(layout, c.frames);
        const std::vector<uint8_t> data = soundtest::Samples(layout, c.frames);
        std::vector<uint8_t> written;
        if (c.bits == 8) {
            written = platform::MonoWaveImage(c.rate, data);
        } else {
            std::vector<int16_t> samples;
            for (size_t i = 0; i < data.size(); i += 2)
                samples.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8));
            written = platform::MonoWaveImage(c.rate, samples);
        }
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(platform::WaveImagePlayable(written.data(), written.size()));
        EXPECT_EQ(platform::RiffImageSize(written.data(), written.size() + 10), written.size());
    }
}

}  // namespace

// Plays RIFF WAVE images through the real backend's audio, one per argument:
// "good" (a 16-bit stereo tone), "truncated" (the same, cut short) or "garbage".
// Prints whether each started, then waits for the sound to be written out.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/display_backends.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> Tone() {
    const uint32_t rate = 22050, frames = rate / 2;
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / rate));
        Put16(data, static_cast<uint16_t>(v));
        Put16(data, static_cast<uint16_t>(v));
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 2);
    Put32(out, rate);
    Put32(out, rate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<platform::Backend> backend = platform::CreateDisplayBackend();
    if (!backend) {
        std::fprintf(stderr, "sound_probe: cannot open the display\n");
        return 1;
    }
    std::vector<std::vector<uint8_t>> kept;  // each image stays valid while it may play
    for (int i = 1; i < argc; ++i) {
        std::vector<uint8_t> image = Tone();
        if (std::strcmp(argv[i], "truncated") == 0) image.resize(image.size() / 2);
        if (std::strcmp(argv[i], "garbage") == 0)
            for (size_t k = 12; k < image.size(); ++k) image[k] = static_cast<uint8_t>(k * 37);
        const bool started = backend->playWave(image.data(), image.size());
        std::printf("%s played=%d\n", argv[i], started ? 1 : 0);
        kept.push_back(std::move(image));
    }
    // Long enough for the disk driver to write the half-second tone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::printf("done\n");
    return 0;
}

// PNG files read back by an ordinary image reader byte for byte, compressed,
// and nothing at all for a picture that cannot be described.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/image/png_encoder.h"
#include "tests/support/temp_dir.h"

namespace {

const char kConvert[] = "/usr/bin/convert";

bool HaveConvert() {
    std::FILE* f = std::fopen(kConvert, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::vector<uint8_t> ReadBack(const std::string& path, const char* format, size_t size) {
    const std::string command = std::string(kConvert) + " " + path + " -depth 8 " + format + ":-";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::vector<uint8_t> bytes(size + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), pipe));
    pclose(pipe);
    return bytes;
}

TEST(PngEncoder, NoisyPicturesReadBackExactly) {
    if (!HaveConvert()) GTEST_SKIP() << "ImageMagick is not installed";
    // Random bytes make the left-neighbour differences wrap in both directions.
    std::mt19937 random(7);
    for (int channels : {3, 4}) {
        const int width = 37, height = 5;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
        for (uint8_t& byte : pixels) byte = static_cast<uint8_t>(random());
        const std::vector<uint8_t> file = png::Encode(width, height, channels, pixels);
        ASSERT_FALSE(file.empty());
        // A folder of its own: a file of that name left in /tmp by another user is not ours to
        // replace.
        const testsupport::TempDir scratch("png-encoder");
        const std::string path =
            scratch.path() + "/png_encoder_" + std::to_string(channels) + ".png";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
        std::fclose(out);
        EXPECT_EQ(ReadBack(path, channels == 4 ? "rgba" : "rgb", pixels.size()), pixels)
            << channels << " channels";
    }
}

TEST(PngEncoder, FlatScreenIsSmall) {
    const int width = 1024, height = 768;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 0);
    for (int x = 0; x < width; ++x) pixels[3 * (static_cast<size_t>(400) * width + x)] = 255;
    const std::vector<uint8_t> file = png::Encode(width, height, 3, pixels);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(file.size(), pixels.size() / 100);
}

TEST(PngEncoder, PicturesItCannotDescribeGiveNoFile) {
    struct Case {
        const char* what;
        int width, height, channels;
        size_t bytes;
    };
    const Case cases[] = {
        {"no columns", 0, 2, 3, 0},     {"negative height", 2, -1, 3, 6},
        {"two channels", 2, 2, 2, 8},   {"five channels", 2, 2, 5, 20},
        {"too few bytes", 2, 2, 4, 15},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(
            png::Encode(c.width, c.height, c.channels, std::vector<uint8_t>(c.bytes, 9)).empty())
            << c.what;
}

}  // namespace

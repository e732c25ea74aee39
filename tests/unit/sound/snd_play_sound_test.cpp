// sndPlaySound from memory: what reaches the backend is exactly the image the
// RIFF header describes, bounded by the resource it lies in; broken images
// play nothing and are never read past their resource (run under
// AddressSanitizer, each image sits in a heap block of its exact size).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/mmsystem.h"
#include "platform/module.h"
#include "platform/trace.h"
#include "tests/unit/sound/wave_builder.h"

using namespace soundtest;

namespace {

// The value is 1 + 2 + 4 = 7, which the trace test at the end expects in its text.
constexpr UINT kShowFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

// A module whose WAVE resources are the given byte blocks, each its own heap block.
class SoundModule {
public:
    explicit SoundModule(std::vector<std::vector<uint8_t>> blocks) {
        for (auto& block : blocks)
            blocks_.push_back(std::make_unique<std::vector<uint8_t>>(std::move(block)));
        // The resource table keeps c_str() pointers into these strings. Without the reserve, a
        // growing vector would move them, and a short string stored inside its object would leave
        // its pointer dangling.
        names_.reserve(blocks_.size());
        for (size_t i = 0; i < blocks_.size(); ++i) {
            names_.push_back("WAVE" + std::to_string(i + 1));
            resources_.push_back(
                {"WAVE", names_.back().c_str(), blocks_[i]->data(), blocks_[i]->size()});
        }
        // The table's address is taken only after the last entry is added, since a growing vector
        // would move it.
        image_ = {"SoundTest", "sound test", resources_.data(), resources_.size(), nullptr, 0};
        instance_ = platform::LoadModuleImage(image_);
    }
    const uint8_t* bytes(size_t i) const { return blocks_[i]->data(); }
    // Gives the pointer a program would pass with SND_MEMORY. An offset points at an image that
    // begins further inside the resource.
    LPCSTR sound(size_t i, size_t offset = 0) const {
        return reinterpret_cast<LPCSTR>(blocks_[i]->data() + offset);
    }

private:
    std::vector<std::unique_ptr<std::vector<uint8_t>>> blocks_;
    std::vector<std::string> names_;
    std::vector<platform::ModuleResource> resources_;
    platform::ModuleImage image_{};
    HINSTANCE instance_ = 0;
};

class SndPlaySound : public testing::Test {
protected:
    // A new backend for each test starts with an empty list of played sounds.
    void SetUp() override { backend_ = &platform::headless::InstallHeadless(); }
    platform::headless::HeadlessBackend* backend_ = nullptr;
};

TEST_F(SndPlaySound, EveryPcmLayoutPlaysExactlyItsImage) {
    const PcmLayout layouts[] = {{1, 8, 8000},   {2, 8, 11025}, {1, 16, 22050},
                                 {2, 16, 44100}, {1, 8, 48000}, {2, 16, 8000}};
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<size_t> sizes;
    for (const PcmLayout& layout : layouts) {
        std::vector<uint8_t> image = Wave(layout, 101);
        // The size is noted before the padding goes on, so the expected bytes end where the sound
        // does.
        sizes.push_back(image.size());
        image.resize(image.size() + 13, 0xEE);  // resources are often padded behind the sound
        blocks.push_back(std::move(image));
    }
    SoundModule module(std::move(blocks));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PcmLayout& l = layouts[i];
        SCOPED_TRACE(std::to_string(l.channels) + " ch, " + std::to_string(l.bits) + " bit, " +
                     std::to_string(l.rate) + " Hz");
        EXPECT_EQ(sndPlaySound(module.sound(i), kShowFlags), TRUE);
        // One more entry after each call shows that every image is played once and that back()
        // belongs to this layout.
        ASSERT_EQ(backend_->played.size(), i + 1);
        EXPECT_EQ(backend_->played.back(),
                  std::vector<uint8_t>(module.bytes(i), module.bytes(i) + sizes[i]));
    }
}

TEST_F(SndPlaySound, ImageInsideAResourceIsBoundedByWhatFollowsIt) {
    // Sixteen zero bytes come first, so the sound does not start where its resource starts. Only
    // the bytes from there to the resource's end may be used.
    std::vector<uint8_t> block(16, 0);
    const std::vector<uint8_t> wave = Wave({1, 8, 11025}, 50);
    block.insert(block.end(), wave.begin(), wave.end());
    SoundModule module({block});
    EXPECT_EQ(sndPlaySound(module.sound(0, 16), kShowFlags), TRUE);
    ASSERT_EQ(backend_->played.size(), 1u);
    EXPECT_EQ(backend_->played[0], wave);
}

struct BrokenCase {
    const char* name;
    std::vector<uint8_t> image;
};

// Builds one image for each kind of damage from an otherwise good 16-bit mono sound, so that a
// refusal can be put down to the fault in the case's name.
std::vector<BrokenCase> BrokenImages() {
    const PcmLayout mono16{1, 16, 22050};
    const std::vector<uint8_t> good = Wave(mono16, 64);
    std::vector<BrokenCase> cases;
    auto add = [&](const char* name, std::vector<uint8_t> image) {
        cases.push_back({name, std::move(image)});
    };

    // The sizes in the header still count the 10 bytes that are gone.
    add("cut inside the data, header unchanged",
        std::vector<uint8_t>(good.begin(), good.end() - 10));
    // The format data starts at byte 20, after the 12-byte RIFF header and the 8-byte chunk
    // header, so a cut at 30 leaves 10 of its 16 bytes.
    add("cut inside the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 30));
    add("only the RIFF tag", std::vector<uint8_t>(good.begin(), good.begin() + 4));
    add("header alone", std::vector<uint8_t>(good.begin(), good.begin() + 12));
    {
        std::vector<uint8_t> image = good;
        // In 32 bits, 0xFFFFFFFF + 8 wraps round to 7, and the data size 0xFFFFFFF8 + 44 wraps to
        // 36. Both would then look small enough to fit the image.
        Poke32(image, 4, 0xFFFFFFFF);   // RIFF size that would wrap a 32-bit sum
        Poke32(image, 40, 0xFFFFFFF8);  // data size too
        add("sizes near 2^32", image);
    }
    {
        std::vector<uint8_t> image = good;
        // The chunk's data starts at byte 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a
        // plain sum would seem to lie inside the image.
        Poke32(image, 16, 0xFFFFFFF0);  // format chunk size
        add("format chunk longer than the image", image);
    }
    {
        std::vector<uint8_t> image = good;
        image[0] = 'X';
        add("not RIFF", image);
    }
    {
        std::vector<uint8_t> image = good;
        image[8] = 'A';
        add("not WAVE", image);
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk(mono16, 2));  // ADPCM
        PutChunk(chunks, "data", Samples(mono16, 64));
        add("not PCM", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk({0, 16, 22050}));
        PutChunk(chunks, "data", Samples(mono16, 64));
        add("no channels", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk({1, 24, 22050}));
        // 192 bytes are 64 whole samples of 3 bytes, so the length is right for 24 bits and only
        // the sample size is at fault.
        PutChunk(chunks, "data", std::vector<uint8_t>(192, 1));
        add("24 bits", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        std::vector<uint8_t> fmt = FormatChunk(mono16);
        // One 16-bit channel needs a block align of 2, so 4 contradicts the channel count and
        // sample size in the same chunk.
        fmt[12] = 4;  // block align of a stereo sound
        PutChunk(chunks, "fmt ", fmt);
        PutChunk(chunks, "data", Samples(mono16, 64));
        add("wrong block align", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        // Both chunks are well formed and only their order is wrong: the data comes before the
        // format that describes it.
        PutChunk(chunks, "data", Samples(mono16, 64));
        PutChunk(chunks, "fmt ", FormatChunk(mono16));
        add("data before format", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk(mono16));
        add("no data chunk", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk(mono16));
        PutChunk(chunks, "data", {});
        add("empty data", Riff(chunks));
    }
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FormatChunk(mono16));
        // 127 bytes hold 63 samples and one byte of another.
        PutChunk(chunks, "data", std::vector<uint8_t>(127, 1));
        add("half a 16-bit sample", Riff(chunks));
    }
    return cases;
}

TEST_F(SndPlaySound, BrokenImagesPlayNothing) {
    std::vector<BrokenCase> cases = BrokenImages();
    std::vector<std::vector<uint8_t>> blocks;
    // The images are copied rather than moved, and the cases stay in the same order, so index i
    // finds both the sound and its name for the failure message.
    for (const BrokenCase& c : cases) blocks.push_back(c.image);
    SoundModule module(std::move(blocks));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sndPlaySound(module.sound(i), kShowFlags), FALSE) << cases[i].name;
        // Nothing may pile up over the loop, so an image that did reach the backend would fail at
        // its own case.
        EXPECT_TRUE(backend_->played.empty()) << cases[i].name;
    }
}

TEST_F(SndPlaySound, WhatIsNoResourceImageIsNotPlayed) {
    SoundModule module({Wave({1, 8, 8000}, 20)});
    // The same bytes as the module's sound, and still alive during the call. They are refused only
    // because no loaded resource contains them.
    const std::vector<uint8_t> loose = Wave({1, 8, 8000}, 20);  // in no resource
    struct Case {
        const char* name;
        LPCSTR sound;
        UINT flags;
    };
    // The second case passes the name of a resource that does exist, and the third a good image
    // without the flag that marks the pointer as memory.
    for (const Case& c :
         {Case{"memory outside every resource", reinterpret_cast<LPCSTR>(loose.data()), kShowFlags},
          Case{"a sound name", "WAVE1", SND_ASYNC | SND_NODEFAULT},
          Case{"a resource without SND_MEMORY", module.sound(0), SND_ASYNC}}) {
        EXPECT_EQ(sndPlaySound(c.sound, c.flags), FALSE) << c.name;
        EXPECT_TRUE(backend_->played.empty()) << c.name;
    }
}

TEST_F(SndPlaySound, NullStopsWhatPlays) {
    SoundModule module({Wave({1, 8, 8000}, 20)});
    ASSERT_EQ(sndPlaySound(module.sound(0), kShowFlags), TRUE);
    // The count is compared with its value just before the call, so stops made earlier do not
    // matter.
    const int stopsBefore = backend_->stops;
    sndPlaySound(nullptr, 0);
    EXPECT_EQ(backend_->stops, stopsBefore + 1);
    // Stopping adds no entry to the list of played sounds.
    EXPECT_EQ(backend_->played.size(), 1u);
}

// Keeps only the sound calls, each as "resource/flags" text, and ignores the rest of the trace.
class SoundRecorder : public platform::TraceSink {
public:
    void patBlt(int, int, int, int, DWORD) override {}
    void dib(const std::string&, int, int, int, int) override {}
    void sound(const std::string& resource, UINT flags) override {
        calls.push_back(resource + "/" + std::to_string(flags));
    }
    void messageBox(UINT, const std::string&, const std::string&) override {}
    std::vector<std::string> calls;
};

TEST_F(SndPlaySound, TraceNamesTheResourceOrNull) {
    SoundModule module({Wave({1, 8, 8000}, 20), Wave({2, 16, 22050}, 20)});
    SoundRecorder recorder;
    platform::SetTraceSink(&recorder);
    sndPlaySound(module.sound(1), kShowFlags);
    sndPlaySound(nullptr, kShowFlags);
    // Takes the recorder out of the global slot before it goes out of scope, so that no later call
    // reaches a destroyed object.
    platform::SetTraceSink(nullptr);
    // Index 1 is the second resource, named WAVE2 because the names count from 1. A null pointer
    // is traced as "null" with its flags unchanged.
    const std::vector<std::string> expected = {"WAVE2/7", "null/7"};
    EXPECT_EQ(recorder.calls, expected);
}

}  // namespace

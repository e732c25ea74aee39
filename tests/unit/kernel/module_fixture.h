// A small hand-made module image: a few bitmaps and sounds by name and
// number, two string-table blocks, a group icon with its image, and exports.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "platform/kernel/resource_formats.h"
#include "platform/module.h"
#include "platform/testing.h"

namespace kernel_test {

inline void FirstExport() {}
inline void SecondExport() {}

// The block of strings `first` to `first + 15`; ids missing from `texts` get length 0.
inline std::vector<uint8_t> StringBlock(unsigned first,
                                        const std::map<unsigned, std::string>& texts) {
    std::vector<uint8_t> block;
    for (unsigned id = first; id < first + 16; ++id) {
        auto it = texts.find(id);
        std::string text = it == texts.end() ? "" : it->second;
        block.push_back(static_cast<uint8_t>(text.size()));
        block.insert(block.end(), text.begin(), text.end());
    }
    return block;
}

// A 32 x 32, 4-bit icon image: the left half colour 1 (red), the right half
// colour 2 (green), the top row transparent.
inline std::vector<uint8_t> IconImageBytes() {
    std::vector<uint8_t> bytes(40 + 16 * 4 + 512 + 128, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 32);
    put32(8, 64);
    bytes[12] = 1;
    bytes[14] = 4;
    put32(20, 512 + 128);
    // colour table as blue, green, red, 0
    bytes[40 + 4 * 1 + 2] = 0xFF;
    bytes[40 + 4 * 2 + 1] = 0xFF;
    size_t pixels = 40 + 64;
    for (int row = 0; row < 32; ++row)
        for (int x = 0; x < 16; ++x) bytes[pixels + row * 16 + x] = x < 8 ? 0x11 : 0x22;
    size_t mask = pixels + 512;
    // stored bottom-up: the last mask row is the picture's top row
    for (int b = 0; b < 4; ++b) bytes[mask + 31 * 4 + b] = 0xFF;
    return bytes;
}

inline std::vector<uint8_t> GroupIconBytes(uint16_t iconId) {
    platform::GroupIconHeader header{0, 1, 1};
    platform::GroupIconEntry entry{32, 32, 16, 0, 1, 4, 744, iconId};
    std::vector<uint8_t> bytes(sizeof header + sizeof entry);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &entry, sizeof entry);
    return bytes;
}

struct ModuleFixture {
    std::vector<uint8_t> bild1 = std::vector<uint8_t>(64, 0xB1);
    std::vector<uint8_t> bild2 = std::vector<uint8_t>(32, 0xB2);
    std::vector<uint8_t> wave1 = std::vector<uint8_t>(48, 0x57);
    std::vector<uint8_t> numbered = std::vector<uint8_t>(16, 0x64);
    std::vector<uint8_t> strings63 = StringBlock(
        992, {{1000, "PWProtected"}, {1001, "control.ini"}, {1007, "ScreenSaver.Quorin"}});
    std::vector<uint8_t> strings64 = StringBlock(1008, {{1009, "graph.hlp"}, {1023, "last"}});
    std::vector<uint8_t> icon = IconImageBytes();
    std::vector<uint8_t> group = GroupIconBytes(1);

    std::vector<platform::ModuleResource> resources = {
        {RT_BITMAP, "BILD1", bild1.data(), bild1.size()},
        {RT_BITMAP, "BILD2", bild2.data(), bild2.size()},
        {"WAVE", "WAVE1", wave1.data(), wave1.size()},
        {RT_RCDATA, MAKEINTRESOURCE(100), numbered.data(), numbered.size()},
        {RT_STRING, MAKEINTRESOURCE(63), strings63.data(), strings63.size()},
        {RT_STRING, MAKEINTRESOURCE(64), strings64.data(), strings64.size()},
        {RT_ICON, MAKEINTRESOURCE(1), icon.data(), icon.size()},
        {RT_GROUP_ICON, MAKEINTRESOURCE(100), group.data(), group.size()},
    };
    std::vector<platform::ModuleExport> exports = {
        {"SCREENSAVERPROC", &FirstExport},
        {"DLGGETPASSWORD", &SecondExport},
    };
    platform::ModuleImage image{"Quorin",         "SCRNSAVE :Quorin", resources.data(),
                                resources.size(), exports.data(),     exports.size()};
};

}  // namespace kernel_test

namespace kernel_test {

// Each test starts from a clean kernel with the fixture module loaded.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetKernelState();
        instance = platform::LoadModuleImage(module.image);
        ASSERT_NE(instance, 0);
    }
    void TearDown() override { platform::ResetKernelState(); }

    ModuleFixture module;
    HINSTANCE instance = 0;
};

}  // namespace kernel_test

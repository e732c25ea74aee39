// Builds RIFF WAVE images for the sound tests, and breaks them in chosen ways.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

struct PcmLayout {
    uint16_t channels;
    uint16_t bits;
    uint32_t rate;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

inline std::vector<uint8_t> FormatChunk(const PcmLayout& layout, uint16_t tag = 1) {
    std::vector<uint8_t> fmt;
    const uint16_t align = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    Put16(fmt, tag);
    Put16(fmt, layout.channels);
    Put32(fmt, layout.rate);
    Put32(fmt, layout.rate * align);
    Put16(fmt, align);
    Put16(fmt, layout.bits);
    return fmt;
}

// A ramp of `frames` frames, so that every byte of the data is not the same.
inline std::vector<uint8_t> Samples(const PcmLayout& layout, uint32_t frames) {
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < frames * layout.channels; ++i) {
        if (layout.bits == 8)
            data.push_back(static_cast<uint8_t>(i * 7));
        else
            Put16(data, (i * 613) & 0xFFFF);
    }
    return data;
}

// The RIFF form around the chunks given, with the true RIFF size.
inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, static_cast<uint32_t>(4 + chunks.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

inline std::vector<uint8_t> Wave(const PcmLayout& layout, uint32_t frames) {
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FormatChunk(layout));
    PutChunk(chunks, "data", Samples(layout, frames));
    return Riff(chunks);
}

inline void Poke32(std::vector<uint8_t>& image, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace soundtest

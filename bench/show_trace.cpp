/*
 * Parses a text trace into TraceSteps, a portion at a time. ShowTrace::read sorts each line by its
 * first word and appends a step; for a bitmap line it calls load, which reads each named resource
 * once and hands back an index for the step to carry. The line count, the end flag and the loaded
 * bitmaps outlive a call, so the next read goes on where the last stopped.
 */
#include "bench/show_trace.h"

#include <cctype>
#include <cstring>

namespace {

// A last line without a newline still counts. An empty line inside the trace returns true, and
// read then refuses it.
bool ReadLine(std::FILE* f, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

bool Fits16(int v) { return v >= -32768 && v <= 32767; }

}  // namespace

bool ShowTrace::load(const std::string& resource, uint16_t& index, std::string& error) {
    if (auto known = indices_.find(resource); known != indices_.end()) {
        index = known->second;
        return true;
    }
    std::string file = resource;
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::optional<IndexedBitmap> read = LoadBitmapFile(bitmaps_ + "/" + file + ".bmp", error);
    if (!read) return false;
    // Taken before the push, the size is the new bitmap's place: 0 for the first.
    index = static_cast<uint16_t>(loaded_.size());
    indices_[resource] = index;
    // Held by pointer, a bitmap stays at its address when the vector grows.
    loaded_.push_back(std::make_unique<IndexedBitmap>(std::move(*read)));
    return true;
}

bool ShowTrace::read(int ticks, std::vector<TraceStep>& steps, std::string& error) {
    std::string text;
    for (int ticksRead = 0; ticksRead < ticks;) {
        if (!ReadLine(trace_, text)) {
            // Running out of lines is success, even with fewer ticks than asked for.
            ended_ = true;
            return true;
        }
        ++line_;
        const char* at = text.c_str();
        TraceStep step;
        // The zeros let a tick line, which sets none of these, pass the range check.
        int x = 0, y = 0, width = 0, height = 0;
        char word[32] = "";
        bool understood = true;
        if (std::strncmp(at, "tick ", 5) == 0) {
            step.kind = TraceStep::tick;
            ++ticksRead;
        } else if (std::sscanf(at, "patblt %d %d %d %d %31s", &x, &y, &width, &height, word) == 5) {
            step.kind = TraceStep::fill;
            step.white = std::strcmp(word, "WHITENESS") == 0;
            understood = step.white || std::strcmp(word, "BLACKNESS") == 0;
        } else if (std::sscanf(at, "present %d %d %d %d", &x, &y, &width, &height) == 4) {
            step.kind = TraceStep::present;
        } else if (std::sscanf(at, "dib %31s %d %d %d %d", word, &x, &y, &width, &height) == 5) {
            step.kind = TraceStep::blit;
            if (!load(word, step.bitmap, error)) {
                error = "line " + std::to_string(line_) + ": " + error;
                return false;
            }
        } else if (std::strncmp(at, "create ", 7) == 0 || std::strncmp(at, "sound ", 6) == 0 ||
                   std::strncmp(at, "exit ", 5) == 0) {
            // Nothing drawn: the sounds go to no device in the bench.
            continue;
        } else {
            understood = false;
        }
        // Screen places are 16-bit in the show as here.
        understood = understood && Fits16(x) && Fits16(y) && Fits16(width) && Fits16(height);
        if (!understood) {
            // Steps from earlier lines stay in `steps`; the refused line adds none.
            error = "line " + std::to_string(line_) + " is nothing the replay draws: " + text;
            return false;
        }
        // The range check must come first: 40000 would turn into -25536 here.
        step.x = static_cast<int16_t>(x);
        step.y = static_cast<int16_t>(y);
        step.width = static_cast<int16_t>(width);
        step.height = static_cast<int16_t>(height);
        steps.push_back(step);
    }
    return true;
}

// Records what the saver draws, plays and shows through the platform's trace
// sink, and answers every message box at once with OK.
#pragma once

#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/windows.h"

// Registers itself as the trace sink for as long as it lives, and keeps each kind of call in its
// own list in call order. The sink is a single global slot: a second recorder would replace the
// first, and destroying either one empties the slot.
struct TraceRecorder : platform::TraceSink {
    struct Blit {
        int x, y, width, height;
        DWORD rop;
    };
    struct Picture {
        std::string resource;
        int x, y, width, height;
    };
    struct Sound {
        std::string resource;
        UINT flags;
    };
    struct Box {
        UINT style;
        std::string caption, text;
    };
    std::vector<Blit> blits;
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    std::vector<Box> boxes;

    // The platform is given this object's address, so the recorder must stay where it was built.
    TraceRecorder() { platform::SetTraceSink(this); }
    ~TraceRecorder() override { platform::SetTraceSink(nullptr); }

    void patBlt(int x, int y, int width, int height, DWORD rop) override {
        blits.push_back({x, y, width, height, rop});
    }
    void dib(const std::string& resource, int x, int y, int width, int height) override {
        pictures.push_back({resource, x, y, width, height});
    }
    void sound(const std::string& resource, UINT flags) override {
        sounds.push_back({resource, flags});
    }
    void messageBox(UINT style, const std::string& caption, const std::string& text) override {
        boxes.push_back({style, caption, text});
    }
    bool answerMessageBox(int16_t& result) override {
        result = IDOK;
        return true;
    }

    // Empties the lists but stays registered, so a test can drop the calls made during its setup.
    void clear() {
        blits.clear();
        pictures.clear();
        sounds.clear();
        boxes.clear();
    }
    // Matches the exact top-left corner and the raster operation. The size is not compared.
    bool blitAt(int x, int y, DWORD rop) const {
        for (const Blit& b : blits)
            if (b.x == x && b.y == y && b.rop == rop) return true;
        return false;
    }
};

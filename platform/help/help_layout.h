// Lays a help topic out in lines: its title, then its paragraphs word-wrapped
// to the pane's width, jumps kept apart so that they can be drawn and hit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/help/help_file.h"

namespace platform {

constexpr int HelpMargin = 8;  // at 96 dots per inch

// How wide a text is in the body font or the bold title font, and how tall
// their lines are.
struct HelpMeasure {
    std::function<int(const std::string& text, bool title)> width;
    int lineHeight = 13;
    int titleHeight = 16;
    int margin = HelpMargin;  // left and right of the text; half of it above and below
};

// A run of text on one line, in pane coordinates (before scrolling).
struct HelpPiece {
    int x = 0;
    int y = 0;
    int width = 0;  // without the trailing blank
    int height = 0;
    std::string text;
    bool title = false;
    int jump = -1;  // index into HelpLayout::jumps, -1 for plain text
};

struct HelpLayout {
    std::vector<HelpPiece> pieces;
    std::vector<uint32_t> jumps;  // target of each jump, in reading order
    int height = 0;               // of everything, margins included
};

HelpLayout LayOutHelpTopic(const HelpTopic& topic, int width, const HelpMeasure& measure);
// The jump under a point of the layout, -1 for none.
int HelpJumpAt(const HelpLayout& layout, int x, int y);
// The first line top of the jump's pieces, -1 when there is no such jump.
int HelpJumpTop(const HelpLayout& layout, int jump);

}  // namespace platform

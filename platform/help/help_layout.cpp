/*
 * Turns a help topic into positioned pieces of text that can be painted and hit-tested without
 * being measured again. Runs are cut into words, the words are placed line by line, and neighbours
 * on a line with the same jump number are joined into one piece. The vertical position is handed
 * on from paragraph to paragraph. The two lookups at the end search the finished pieces in layout
 * coordinates, so callers add the scroll position themselves.
 */
#include "platform/help/help_layout.h"

namespace platform {

namespace {

struct Word {
    std::string text;  // with the blanks that follow it
    int jump = -1;
};

// A run with a nonzero target gets a new number, the index of that target in `jumps`, even if an
// earlier run leads to the same place.
std::vector<Word> WordsOf(const std::vector<HelpRun>& runs, std::vector<uint32_t>* jumps) {
    std::vector<Word> words;
    for (const HelpRun& run : runs) {
        int jump = -1;
        if (run.jump) {
            jump = (int)jumps->size();
            jumps->push_back(run.jump);
        }
        size_t i = 0;
        while (i < run.text.size()) {
            size_t blank = run.text.find(' ', i);
            size_t next = blank == std::string::npos ? run.text.size()
                                                     : run.text.find_first_not_of(' ', blank);
            if (next == std::string::npos) next = run.text.size();
            words.push_back(Word{run.text.substr(i, next - i), jump});
            i = next;
        }
    }
    return words;
}

std::string WithoutTrailingBlanks(const std::string& text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Places the words of one paragraph from `top`; gives the top of what follows.
int LayOutParagraph(const std::vector<Word>& words, bool title, int top, int width,
                    const HelpMeasure& measure, HelpLayout* out) {
    int lineHeight = title ? measure.titleHeight : measure.lineHeight;
    int right = width - measure.margin;
    int x = measure.margin, y = top;
    HelpPiece* open = nullptr;  // the piece the next word may join
    for (const Word& word : words) {
        int wordWidth = measure.width(WithoutTrailingBlanks(word.text), title);
        // Blanks at the end don't count for the fit: with `right` at 92, a word of 32 pixels still
        // fits at x 60 and one of 33 wraps. A word already at the margin stays there however wide
        // it is, as a new line would give it no more room.
        if (x > measure.margin && x + wordWidth > right) {
            x = measure.margin;
            y += lineHeight;
            open = nullptr;
        }
        if (open && open->jump == word.jump) {
            open->text += word.text;
        } else {
            // Adding a piece may move the others in memory, so `open` is taken anew after it.
            out->pieces.push_back(HelpPiece{x, y, 0, lineHeight, word.text, title, word.jump});
            open = &out->pieces.back();
        }
        open->width = measure.width(WithoutTrailingBlanks(open->text), title);
        x = open->x + measure.width(open->text, title);
    }
    return y + lineHeight;
}

}  // namespace

HelpLayout LayOutHelpTopic(const HelpTopic& topic, int width, const HelpMeasure& measure) {
    HelpLayout layout;
    // With the default measures a one-line title starts at 4, the text at 4 + 16 + 6 = 26, and one
    // line of text makes the height 26 + 13 + 6 + 4 = 49.
    int y = measure.margin / 2;
    if (!topic.title.empty()) {
        std::vector<Word> words = WordsOf({HelpRun{topic.title, 0}}, &layout.jumps);
        y = LayOutParagraph(words, true, y, width, measure, &layout) + measure.lineHeight / 2;
    }
    for (const std::vector<HelpRun>& paragraph : HelpParagraphs(topic.text)) {
        std::vector<Word> words = WordsOf(paragraph, &layout.jumps);
        y = LayOutParagraph(words, false, y, width, measure, &layout) + measure.lineHeight / 2;
    }
    layout.height = y + measure.margin / 2;
    return layout;
}

int HelpJumpAt(const HelpLayout& layout, int x, int y) {
    for (const HelpPiece& piece : layout.pieces) {
        if (piece.jump < 0) continue;
        if (x >= piece.x && x < piece.x + piece.width && y >= piece.y && y < piece.y + piece.height)
            return piece.jump;
    }
    return -1;
}

int HelpJumpTop(const HelpLayout& layout, int jump) {
    for (const HelpPiece& piece : layout.pieces)
        if (piece.jump == jump) return piece.y;
    return -1;
}

}  // namespace platform

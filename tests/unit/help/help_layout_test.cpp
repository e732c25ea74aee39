// Laying a topic out: words wrap at the pane's width, a jump keeps one index
// over the lines it spans, and a point finds the jump drawn there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help/help_layout.h"

namespace {

using platform::HelpLayout;
using platform::HelpMargin;
using platform::HelpPiece;

// Every character 6 pixels wide, 7 in the title; lines 10 and 14 high.
platform::HelpMeasure FixedMeasure() {
    platform::HelpMeasure m;
    m.width = [](const std::string& text, bool title) {
        return (int)text.size() * (title ? 7 : 6);
    };
    m.lineHeight = 10;
    m.titleHeight = 14;
    return m;
}

std::vector<std::string> Texts(const HelpLayout& layout) {
    std::vector<std::string> texts;
    for (const HelpPiece& p : layout.pieces) texts.push_back(p.text);
    return texts;
}

TEST(HelpLayout, WrapsWordsAndKeepsJumpsApart) {
    platform::HelpTopic topic;
    topic.title = "Titel";
    // 2 * 8 margin + 10 characters of room: "aaaa bbbb " fits, "cc" goes on.
    topic.text = "aaaa bbbb cc dd {ee ff|7} gg\n\nzwei";
    const int width = 2 * HelpMargin + 10 * 6;
    HelpLayout layout = platform::LayOutHelpTopic(topic, width, FixedMeasure());
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"Titel", "aaaa bbbb ", "cc dd ", "ee ", "ff",
                                                       " gg", "zwei"}));
    EXPECT_EQ(layout.jumps, (std::vector<uint32_t>{7}));
    struct Expect {
        int x, y, width, jump;
        bool title;
    } expected[] = {
        {HelpMargin, HelpMargin / 2, 35, -1, true},
        {HelpMargin, 23, 54, -1, false},  // half a line below the title line
        {HelpMargin, 33, 30, -1, false},
        {HelpMargin + 36, 33, 12, 0, false},  // the jump, over two lines
        {HelpMargin, 43, 12, 0, false},
        {HelpMargin + 12, 43, 18, -1, false},
        {HelpMargin, 58, 24, -1, false},  // the next paragraph, half a line apart
    };
    ASSERT_EQ(layout.pieces.size(), std::size(expected));
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        SCOPED_TRACE(layout.pieces[i].text);
        EXPECT_EQ(layout.pieces[i].x, expected[i].x);
        EXPECT_EQ(layout.pieces[i].y, expected[i].y);
        EXPECT_EQ(layout.pieces[i].width, expected[i].width);
        EXPECT_EQ(layout.pieces[i].jump, expected[i].jump);
        EXPECT_EQ(layout.pieces[i].title, expected[i].title);
    }
    EXPECT_EQ(layout.height, 58 + 10 + 5 + HelpMargin / 2);
    // Both lines of the jump hit it; the blank after it and the plain text do not.
    EXPECT_EQ(platform::HelpJumpAt(layout, HelpMargin + 38, 35), 0);
    EXPECT_EQ(platform::HelpJumpAt(layout, HelpMargin + 2, 45), 0);
    EXPECT_EQ(platform::HelpJumpAt(layout, HelpMargin + 49, 35), -1);
    EXPECT_EQ(platform::HelpJumpAt(layout, HelpMargin + 2, 35), -1);
    EXPECT_EQ(platform::HelpJumpTop(layout, 0), 33);
    EXPECT_EQ(platform::HelpJumpTop(layout, 1), -1);
}

TEST(HelpLayout, AWordWiderThanThePaneStandsOnALineOfItsOwn) {
    platform::HelpTopic topic;
    topic.text = "ab Donaudampfschifffahrt cd";
    HelpLayout layout = platform::LayOutHelpTopic(topic, 2 * HelpMargin + 6 * 6, FixedMeasure());
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"ab ", "Donaudampfschifffahrt ", "cd"}));
    EXPECT_EQ(layout.pieces[1].y, layout.pieces[0].y + 10);
    EXPECT_EQ(layout.pieces[2].y, layout.pieces[1].y + 10);
}

}  // namespace

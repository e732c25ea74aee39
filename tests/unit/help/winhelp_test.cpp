// WinHelp on our help files: topics found by context number, failures give
// 0, a second request reuses the window, HELP_QUIT closes it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/help/help_file.h"
#include "tests/unit/help/help_fixture.h"

namespace {

using helptest::HelpTest;
using helptest::SampleFile;

// The sample text goes through three entry points: ParseHelpFile for the whole file, FindHelpTopic
// for one context number and FirstHelpTopic for the opening topic. Topic texts are expected with
// their jump markup intact, such as {Thema A|10}, since splitting them into runs is the work of
// HelpParagraphs.
TEST(HelpFile, TopicsTitlesAndKeywords) {
    platform::HelpFile file = platform::ParseHelpFile(SampleFile());
    EXPECT_EQ(file.title, "Testhilfe");
    struct Case {
        uint32_t context;
        bool found;
        const char* title;
        const char* text;
        // Compared as whole vectors, so the order counts too. In the first case the keyword is two
        // joined literals because b and e are hex digits and would otherwise be read as part of
        // the \xDC escape.
        std::vector<std::string> keywords;
    } cases[] = {
        {1,
         true,
         "Inhalt",
         "Erste Zeile gleich weiter.\n\nZum {Thema A|10} oder zum {Thema B|20}.",
         {"\xDC"
          "bersicht"}},
        {10, true, "Thema A", "Text A. Weiter zu {Thema B|20}.", {"Alpha", "Anfang"}},
        {9000, true, "Kennwort einstellen", "Geben Sie das Kennwort zweimal ein.", {}},
        {9001, false, "", "", {}},
        {0, false, "", "", {}},
    };
    for (const Case& c : cases) {
        auto topic = platform::FindHelpTopic(SampleFile(), c.context);
        // Stops the test on a mismatch, because the comparisons below dereference the optional.
        ASSERT_EQ(topic.has_value(), c.found) << c.context;
        if (!topic) continue;
        EXPECT_EQ(topic->title, c.title);
        EXPECT_EQ(topic->text, c.text);
        EXPECT_EQ(topic->keywords, c.keywords);
    }
    EXPECT_EQ(platform::FirstHelpTopic(SampleFile())->context, 1u);
    // Text without a topic gives an empty optional rather than a topic with empty fields.
    EXPECT_FALSE(platform::FirstHelpTopic("no topics here\n").has_value());
}

TEST(HelpFile, JumpsInParagraphs) {
    using Runs = std::vector<platform::HelpRun>;
    // Each run pairs a text with its jump target, and target 0 marks plain text. Two adjoining
    // jumps give two runs with no empty run between them, a blank line starts a new paragraph, and
    // empty text gives no paragraphs at all. In {auf {A|7}} the inner brace opens the jump, so the
    // outer braces stay as ordinary text.
    struct Case {
        const char* text;
        std::vector<Runs> paragraphs;
    } cases[] = {
        {"Zum {Thema A|10}.", {{{"Zum ", 0}, {"Thema A", 10}, {".", 0}}}},
        {"{A|1}{B|2}\n\nzwei", {{{"A", 1}, {"B", 2}}, {{"zwei", 0}}}},
        // Not jumps: no number, no text, a number that is none, no closing brace.
        {"{A|} {|3} {A|3x} {A|0} {A|3", {{{"{A|} {|3} {A|3x} {A|0} {A|3", 0}}}},
        {"{auf {A|7}}", {{{"{auf ", 0}, {"A", 7}, {"}", 0}}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::HelpParagraphs(c.text), c.paragraphs) << c.text;
}

TEST(HelpFile, ShippedFileExplainsThePassword) {
    // Built from the source directory, so the working directory of the test run does not matter.
    // Binary mode keeps the cp1252 bytes as they are.
    std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/resources/help/graph.hlp",
                     std::ios::binary);
    ASSERT_TRUE(in);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::HelpFile file = platform::ParseHelpFile(text);
    const platform::HelpTopic* topic = file.find(9000);
    ASSERT_NE(topic, nullptr);
    EXPECT_NE(topic->text.find("Kennwort entfernen"), std::string::npos);
    EXPECT_NE(topic->text.find("\xC4nderung"), std::string::npos);  // cp1252, not UTF-8
    EXPECT_FALSE(file.title.empty());
    // front() on an empty vector is undefined, hence an assertion and not an expectation.
    ASSERT_FALSE(file.topics.empty());
    EXPECT_EQ(file.topics.front().title, "Inhalt");
    // Every jump lands on a topic of the file, and the password topics reach each other.
    std::map<uint32_t, std::set<uint32_t>> reaches;
    for (const platform::HelpTopic& t : file.topics)
        for (const auto& paragraph : platform::HelpParagraphs(t.text))
            for (const platform::HelpRun& run : paragraph) {
                // Plain text has jump 0 and leads nowhere.
                if (!run.jump) continue;
                EXPECT_NE(file.find(run.jump), nullptr) << t.context << " -> " << run.jump;
                // A set, so two jumps to the same topic count once in the size check at the end.
                reaches[t.context].insert(run.jump);
            }
    for (uint32_t from : {9000u, 9001u, 9002u, 9003u}) {
        ASSERT_NE(file.find(from), nullptr) << from;
        // The index operator adds an empty set for a topic without jumps, which then fails here.
        EXPECT_FALSE(reaches[from].empty()) << from;
    }
    EXPECT_GE(reaches[1].size(), 4u);
}

TEST_F(HelpTest, MissingTopicOrFileGivesZeroAndShowsNothing) {
    // The file exists but has no such topic; the next two calls fail on the file name instead.
    EXPECT_EQ(WinHelp(0, "test.hlp", HELP_CONTEXT, 4711), 0);
    EXPECT_EQ(WinHelp(0, "nirgends.hlp", HELP_CONTEXT, 9000), 0);
    EXPECT_EQ(WinHelp(0, "", HELP_CONTEXT, 9000), 0);
    EXPECT_EQ(WinHelp(0, "test.hlp", 0x0105, 9000), 0);  // a command we do not know
    // Checked after all four failures, so none of them may leave a window behind.
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);
    EXPECT_TRUE(platform::TopLevelWindowsInZOrder().empty());
}

TEST_F(HelpTest, SecondRequestBringsTheWindowForwardWithTheNewTopic) {
    // A second top-level window is needed to take the activation away from the help window;
    // otherwise the later request could not show that it brings it forward.
    HWND other = programWindow(500, 400, 200, 100);
    ASSERT_TRUE(other);
    ASSERT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    HWND window = platform::CurrentHelpWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(platform::CurrentHelpTopic(), 9000u);
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);

    EXPECT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 10), 0);
    EXPECT_EQ(platform::CurrentHelpWindow(), window);
    EXPECT_EQ(platform::CurrentHelpTopic(), 10u);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(platform::TopLevelWindowsInZOrder().front(), window);
    // HELP_INDEX shows the contents in the same window.
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_INDEX, 0), 0);
    EXPECT_EQ(platform::CurrentHelpWindow(), window);
    EXPECT_EQ(platform::CurrentHelpTopic(), 1u);
    // A topic the file lacks leaves the window as it was.
    EXPECT_EQ(WinHelp(0, "test.hlp", HELP_CONTEXT, 4711), 0);
    EXPECT_EQ(platform::CurrentHelpTopic(), 1u);
    DestroyWindow(other);
}

TEST_F(HelpTest, QuitTheCloseCommandAndBeendenCloseTheWindow) {
    ASSERT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    HWND window = platform::CurrentHelpWindow();
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_QUIT, 0), 0);
    // The old handle itself must be dead, not merely forgotten as the current help window.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_QUIT, 0), 0);  // nothing open: still fine

    // HELP_QUIT left no window, so a new one is opened for the second way of closing.
    ASSERT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    window = platform::CurrentHelpWindow();
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Lets messages still waiting be handled before the window is checked.
    pump();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(HelpTest, FindsTheHelpFolderThenTheShippedFile) {
    std::string found = platform::LocateHelpFile("test.hlp");
    EXPECT_EQ(found, folder_ + "/test.hlp");
    // The source tree's shipped file is found without any folder set.
    unsetenv("QUORIN_HELP_DIR");
    // Clearing the variable takes effect at once, so the folder is looked up on each call. That is
    // also why test.hlp, found a moment ago, is now missing.
    EXPECT_NE(platform::LocateHelpFile("graph.hlp"), "");
    EXPECT_EQ(platform::LocateHelpFile("test.hlp"), "");
}

}  // namespace

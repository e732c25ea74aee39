// WinHelp on our help files: topics found by context number, failures give
// 0, HELP_QUIT closes the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/help/help_file.h"
#include "platform/help/help_window.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"

namespace {

const char* const SampleFile =
    "# comment line\r\n"
    "#topic 1 Inhalt\r\n"
    "Erste Zeile\r\n"
    "  gleich weiter.\r\n"
    "\r\n"
    "Zweiter Absatz.\r\n"
    "#topic 9000 Kennwort einstellen\r\n"
    "Geben Sie das Kennwort zweimal ein.\r\n";

TEST(HelpFile, TopicsByContextNumber) {
    struct Case {
        uint32_t context;
        bool found;
        const char* title;
        const char* text;
    } cases[] = {
        {1, true, "Inhalt", "Erste Zeile gleich weiter.\n\nZweiter Absatz."},
        {9000, true, "Kennwort einstellen", "Geben Sie das Kennwort zweimal ein."},
        {9001, false, "", ""},
        {0, false, "", ""},
    };
    for (const Case& c : cases) {
        auto topic = platform::FindHelpTopic(SampleFile, c.context);
        ASSERT_EQ(topic.has_value(), c.found) << c.context;
        if (!topic) continue;
        EXPECT_EQ(topic->title, c.title);
        EXPECT_EQ(topic->text, c.text);
    }
    EXPECT_EQ(platform::FirstHelpTopic(SampleFile)->context, 1u);
    EXPECT_FALSE(platform::FirstHelpTopic("no topics here\n").has_value());
}

TEST(HelpFile, ShippedFileExplainsThePassword) {
    std::ifstream in(std::string(QUORIN_SOURCE_DIR) + "/resources/help/graph.hlp",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto topic = platform::FindHelpTopic(text, 9000);
    ASSERT_TRUE(topic.has_value());
    EXPECT_NE(topic->text.find("Kennwort entfernen"), std::string::npos);
    EXPECT_NE(topic->text.find("\xC4nderung"), std::string::npos);  // cp1252, not UTF-8
}

class WinHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quorin-help-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        setenv("XDG_CONFIG_HOME", folder, 1);
        setenv("QUORIN_HELP_DIR", folder, 1);
        std::ofstream(folder_ + "/test.hlp", std::ios::binary) << SampleFile;
        backend_ = &platform::headless::InstallHeadless(640, 480);
    }
    void TearDown() override {
        unsetenv("QUORIN_HELP_DIR");
        std::string command = "rm -rf '" + folder_ + "'";
        (void)system(command.c_str());
    }
    std::string caption(HWND window) {
        char buffer[128];
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }
    std::string folder_;
    platform::headless::HeadlessBackend* backend_ = nullptr;
};

TEST_F(WinHelpTest, ShowsTheTopicInAWindowOfItsOwn) {
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    HWND window = platform::CurrentHelpWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(caption(window), "Hilfe - Kennwort einstellen");
    std::vector<std::string> texts;
    for (HWND child : platform::ChildrenOf(window)) texts.push_back(caption(child));
    EXPECT_EQ(texts, (std::vector<std::string>{"Geben Sie das Kennwort zweimal ein.",
                                                "Schlie&\xDF" "en"}));
    // A second request replaces the topic rather than opening a second window.
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 1), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(caption(platform::CurrentHelpWindow()), "Hilfe - Inhalt");
}

TEST_F(WinHelpTest, MissingTopicOrFileGivesZeroAndShowsNothing) {
    EXPECT_EQ(WinHelp(0, "test.hlp", HELP_CONTEXT, 4711), 0);
    EXPECT_EQ(WinHelp(0, "nirgends.hlp", HELP_CONTEXT, 9000), 0);
    EXPECT_EQ(WinHelp(0, "", HELP_CONTEXT, 9000), 0);
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);
    EXPECT_TRUE(platform::TopLevelWindowsInZOrder().empty());
}

TEST_F(WinHelpTest, QuitAndTheCloseButtonCloseTheWindow) {
    ASSERT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    HWND window = platform::CurrentHelpWindow();
    EXPECT_NE(WinHelp(0, "test.hlp", HELP_QUIT, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(platform::CurrentHelpWindow(), 0);

    ASSERT_NE(WinHelp(0, "test.hlp", HELP_CONTEXT, 9000), 0);
    window = platform::CurrentHelpWindow();
    HWND close = platform::ChildrenOf(window).back();
    RECT r;
    GetWindowRect(close, &r);
    backend_->click(platform::ButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WinHelpTest, FindsTheHelpFolderThenTheShippedFile) {
    std::string found = platform::LocateHelpFile("test.hlp");
    EXPECT_EQ(found, folder_ + "/test.hlp");
    // The source tree's shipped file is found without any folder set.
    unsetenv("QUORIN_HELP_DIR");
    EXPECT_NE(platform::LocateHelpFile("graph.hlp"), "");
    EXPECT_EQ(platform::LocateHelpFile("test.hlp"), "");
}

}  // namespace

// Input that other clients make up (XSendEvent) neither opens the prompt of
// a lock nor ends a show; only what is typed for real does.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/locked_show.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

std::string Program(const std::string& name) {
    return std::string(E2E_PROGRAM_DIR) + "/e2eprog_" + name;
}

bool AnyDialog(const e2e::Image& shot) {
    e2e::Box box;
    return e2e::FindDialog(shot, &box);
}

class MadeUpInput : public ::testing::Test {
protected:
    e2e::LockedShow lock{800, 600};

    bool sent(const std::vector<std::string>& args) {
        std::vector<std::string> argv{Program("sent_input")};
        argv.insert(argv.end(), args.begin(), args.end());
        e2e::Process sender = lock.display.run(argv);
        return sender.wait(10000) &&
               lock.display.output(sender).find("events=") != std::string::npos;
    }
};

TEST_F(MadeUpInput, NeitherOpensThePromptNorEndsTheLock) {
    ASSERT_TRUE(lock.start());
    // A made-up key would bring the prompt up, and the password then end the show.
    ASSERT_TRUE(sent({"keys", "space"}));
    ASSERT_TRUE(sent({"keys", "a", "b", "c", "Return"}));
    ASSERT_TRUE(sent({"pointer"}));
    const e2e::ScreenWatch watch = e2e::WatchScreenFor(
        lock.display, e2e::kNothingHappensMs, [](const e2e::Image& s) { return !AnyDialog(s); });
    EXPECT_EQ(watch.failed, 0) << "a prompt came up on made-up input";
    ASSERT_TRUE(e2e::StillRunning(lock.saver)) << "made-up input ended the lock";
    EXPECT_TRUE(lock.unlock());
}

// Without protection too, made-up input is nobody's hand; a real key ends the show.
TEST(UnlockedShow, MadeUpInputDoesNotEndItARealKeyDoes) {
    e2e::Display display(800, 600);
    ASSERT_TRUE(display.ok());
    e2e::Process saver;
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, "[ScreenSaver.Quorin]\nPWProtected=0\n", &saver));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"keys", "space", "Return"}, {"pointer"}}) {
        std::vector<std::string> argv{Program("sent_input")};
        argv.insert(argv.end(), args.begin(), args.end());
        e2e::Process sender = display.run(argv);
        ASSERT_TRUE(sender.wait(10000));
    }
    const e2e::ScreenWatch watch = e2e::WatchScreenFor(
        display, e2e::kNothingHappensMs, [](const e2e::Image& s) { return e2e::LooksLikeShow(s); });
    EXPECT_GE(watch.changes, 2) << "the show did not go on";
    ASSERT_TRUE(e2e::StillRunning(saver)) << "made-up input ended the show";
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(e2e::EndsWith(display, saver, 0));
}

}  // namespace

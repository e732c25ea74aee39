// control.ini that is no file to read: a FIFO, a link to /dev/zero, a folder
// or a file far too large. The saver must not hang or swell on it, must
// cover the screen at once as without any control.ini, and must leave it as
// it was. Turned into one during a locked show, it must not open the lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/e2e/dialog_screens.h"
#include "tests/e2e/guarded_show.h"
#include "tests/e2e/harness/harness.h"
#include "tests/e2e/harness/saver_helpers.h"

namespace {

const std::string kQuorin = QUORIN_EXE;

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::string Describe(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    std::string text = std::to_string(static_cast<int>(status.type()));
    if (std::filesystem::is_symlink(status))
        text.append(" -> ").append(std::filesystem::read_symlink(path).string());
    if (std::filesystem::is_regular_file(status))
        text.append(" ").append(std::to_string(std::filesystem::file_size(path))).append(" bytes");
    return text;
}

struct Unusable {
    const char* name;
    std::function<void(const std::string&)> make;  // null: no control.ini at all
};

const std::string kOversized = "[ScreenSaver.Quorin]\nPWProtected=1\n" + std::string(2 << 20, ';');

const Unusable kUnusable[] = {
    {"none", nullptr},
    {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
    {"link_to_dev_zero",
     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    {"folder", [](const std::string& p) { std::filesystem::create_directories(p); }},
    {"over_one_MiB",
     [](const std::string& p) { std::ofstream(p, std::ios::binary) << kOversized; }},
};

void PrintTo(const Unusable& c, std::ostream* out) { *out << c.name; }

class UnusableControlIni : public ::testing::TestWithParam<Unusable> {};

TEST_P(UnusableControlIni, ReadsAsMissingAtOnceAndStaysAsItWas) {
    const Unusable& c = GetParam();
    e2e::Display display{800, 600};
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::string folder = display.configDir() + "/quorin";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/control.ini";
    if (c.make) c.make(path);
    const std::string before = Describe(path);
    ASSERT_TRUE(display.mouseMove(400, 300));

    const int64_t started = e2e::NowMs();
    e2e::Process saver = display.run({kQuorin, "/s"});
    long peakKb = 0;
    ASSERT_TRUE(e2e::Poll(
        [&] {
            peakKb = std::max(peakKb, PeakResidentKb(saver.pid()));
            return e2e::HasVisibleWindow(display, saver) || !e2e::StillRunning(saver);
        },
        20000, 10))
        << "no window; stderr: " << display.errors(saver);
    const int64_t shown = e2e::NowMs() - started;
    ASSERT_TRUE(display.waitForScreen(e2e::LooksLikeShow, 20000)) << display.errors(saver);
    peakKb = std::max(peakKb, PeakResidentKb(saver.pid()));
    std::printf("control.ini %s: window after %lld ms, peak RSS %ld kB\n", c.name,
                static_cast<long long>(shown), peakKb);
    EXPECT_LT(shown, 1000);
    EXPECT_LT(peakKb, 64 * 1024);

    // Read as missing: no password is asked for, a key ends the show.
    ASSERT_TRUE(display.key("space"));
    EXPECT_TRUE(e2e::EndsWith(display, saver, 0));
    EXPECT_EQ(Describe(path), before);
    if (std::string(c.name) == "over_one_MiB") {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(bytes.str() == kOversized) << "the large file was changed";
    }
    const std::string errors = display.errors(saver);
    if (c.make) {
        EXPECT_NE(errors.find(path + ": "), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(ControlIni, UnusableControlIni, ::testing::ValuesIn(kUnusable),
                         [](const auto& each) { return std::string(each.param.name); });

// With the prompt up: the empty password, which a missing file would hold,
// is wrong; past the second after it, "abc" ends the show with 0.
::testing::AssertionResult OnlyTheOldPasswordEndsIt(e2e::Display& display, e2e::Process& saver,
                                                    const e2e::Box& prompt) {
    e2e::Box box;
    if (!display.key("Return") ||
        !display.waitForScreen(
            [&](const e2e::Image& s) { return e2e::FindDialog(s, &box) && !(box == prompt); },
            5000))
        return ::testing::AssertionFailure()
               << "no wrong-password box; running " << e2e::StillRunning(saver);
    if (!display.key("Return")) return ::testing::AssertionFailure() << "no key";
    // Past the second after a wrong password in which no prompt opens.
    e2e::Poll([] { return false; }, 1200);
    e2e::Box again;
    if (!display.key("space") ||
        !display.waitForScreen([&](const e2e::Image& s) { return e2e::FindDialog(s, &again); },
                               5000))
        return ::testing::AssertionFailure() << "no prompt after the wrong password";
    if (!display.type("abc") || !display.key("Return"))
        return ::testing::AssertionFailure() << "no keys";
    return e2e::EndsWith(display, saver, 0);
}

// Read as missing, the file would end a locked show at the first key; the
// lock goes by what it read before instead.
TEST(ControlIniDuringALock, AFifoInPlaceOfTheFileKeepsTheOldPasswordAsking) {
    e2e::Display display{800, 600};
    e2e::Process saver;
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, e2e::kProtectedByAbc, &saver));
    const std::string path = display.configDir() + "/quorin/control.ini";
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    e2e::Box prompt;
    ASSERT_TRUE(display.key("space") &&
                display.waitForScreen(
                    [&](const e2e::Image& s) { return e2e::FindDialog(s, &prompt); }, 5000))
        << "no prompt; " << display.errors(saver);
    EXPECT_TRUE(OnlyTheOldPasswordEndsIt(display, saver, prompt));
}

// The guardian starts the show again after a crash; with control.ini gone
// by then, the new show must still ask for the lock's password.
TEST(ControlIniDuringALock, AShowStartedAgainWithTheFileGoneStillAsks) {
    e2e::Display display{800, 600};
    e2e::Process saver;
    ASSERT_TRUE(e2e::StartShow(display, kQuorin, e2e::kProtectedByAbc, &saver));
    const pid_t show = e2e::WaitForShow(saver.pid(), 0, 5000);
    ASSERT_NE(show, 0) << "no show under the guardian";
    std::filesystem::remove(display.configDir() + "/quorin/control.ini");
    ASSERT_EQ(kill(show, SIGSEGV), 0);
    ASSERT_NE(e2e::WaitForShow(saver.pid(), show, 5000), 0)
        << "no new show; " << display.errors(saver);
    e2e::Box prompt;
    ASSERT_TRUE(e2e::Poll(
        [&] {
            return display.key("space") &&
                   display.waitForScreen(
                       [&](const e2e::Image& s) { return e2e::FindDialog(s, &prompt); }, 500);
        },
        8000, 0))
        << "no prompt from the new show; running " << e2e::StillRunning(saver);
    EXPECT_TRUE(OnlyTheOldPasswordEndsIt(display, saver, prompt));
}

}  // namespace

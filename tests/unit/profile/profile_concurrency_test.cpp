/*
 * Sets real processes against each other over one control.ini. Forked children write through
 * WritePrivateProfileString while the parent waits for them or kills them, then reads the file
 * back. The children share no memory with the parent, so what happened is judged from exit codes
 * and from the file itself.
 */
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kernel.h"
#include "temp_config_home.h"

namespace profile_test {
namespace {

using ProfileConcurrencyTest = TempConfigHome;

// Runs body in a forked child and returns its pid, or -1 if the fork failed. The child ends by
// _exit, so it never returns into the test framework it was copied with.
pid_t StartWriter(const std::function<void()>& body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    return child;
}

TEST_F(ProfileConcurrencyTest, TwoWritersLoseNoEntry) {
    constexpr int kEntries = 1000;
    writeFile("; shared\n[Shared]\n");
    auto writer = [](const char* prefix) {
        return [prefix] {
            for (int i = 0; i < kEntries; ++i) {
                std::string key = std::string(prefix) + std::to_string(i);
                // Exit code 2 reports a failed write; the parent accepts only 0.
                if (!WritePrivateProfileString("Shared", key.c_str(), std::to_string(i).c_str(),
                                               "control.ini"))
                    _exit(2);
            }
        };
    };
    pid_t first = StartWriter(writer("A"));
    pid_t second = StartWriter(writer("B"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (pid_t child : {first, second}) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kEntries; ++i) {
            std::string key = std::string(prefix) + std::to_string(i);
            // A lost entry reads as the default -1 cut to 16 bits, 65535, which no i below 1000
            // equals.
            missing += GetPrivateProfileInt("Shared", key.c_str(), -1, "control.ini") !=
                       static_cast<UINT>(i);
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(readFile().substr(0, 18), "; shared\n[Shared]\n");
}

TEST_F(ProfileConcurrencyTest, WriterKilledMidwayLeavesOldOrNewFileWhole) {
    // Values large enough that a write takes a while to land.
    const std::string first(300000, 'a');
    // As long as the first value but of another letter, so a mixture of the two writes matches
    // neither.
    const std::string second(300000, 'b');
    const std::string head = "; keep me\r\n[Keep]\r\nstays=here\r\n[Flip]\r\nvalue=";
    writeFile(head + first + "\r\n");
    // The fixed seed repeats the same series of delays in each run.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        pid_t child = StartWriter([&] {
            for (int i = 0;; ++i)
                WritePrivateProfileString("Flip", "value", (i % 2 ? first : second).c_str(),
                                          "control.ini");
        });
        ASSERT_GT(child, 0);
        // Between 0 and 29999 microseconds, so the kill falls at varying points of the child's
        // endless writes.
        usleep(static_cast<useconds_t>(random() % 30000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string bytes = readFile();
        EXPECT_TRUE(bytes == head + first + "\r\n" || bytes == head + second + "\r\n")
            << "file of " << bytes.size() << " bytes is neither the old nor the new one";
    }
    // The next writer clears what the killed ones left.
    EXPECT_TRUE(WritePrivateProfileString("Keep", "stays", "here", "control.ini"));
    // The count must be 2 however many of the 40 writers were killed in mid-write; one leftover
    // file for each would push it up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace profile_test

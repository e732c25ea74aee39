// A program started with some of its standard descriptors closed gets
// /dev/null there, keeps the ones it was given, and lives through a write to
// a pipe nobody reads.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/standard_descriptors.h"

namespace {

struct ClosedCase {
    const char* name;
    bool closed[3];  // descriptors 0, 1, 2
};

bool IsDevNull(int fd) {
    struct stat at, null;
    return fstat(fd, &at) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(at.st_mode) &&
           at.st_rdev == null.st_rdev;
}

bool SameFile(int fd, const struct stat& before) {
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino;
}

// Runs in a child of its own: what it finds wrong is its exit code, one bit
// a fault, 0 when all is well.
int CheckInChild(const ClosedCase& c) {
    // Every descriptor that stays open is a pipe of the child's, so that a
    // descriptor put back where it was open shows as the wrong file.
    struct stat given[3];
    for (int fd = 0; fd <= 2; ++fd) {
        int ends[2];
        if (pipe(ends) != 0) return 64;
        dup2(fd == 0 ? ends[0] : ends[1], fd);
        close(ends[0]);
        close(ends[1]);
        fstat(fd, &given[fd]);
    }
    for (int fd = 0; fd <= 2; ++fd)
        if (c.closed[fd]) close(fd);
    if (!platform::SecureStandardDescriptors()) return 1;
    int faults = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        const bool right = c.closed[fd] ? IsDevNull(fd) : SameFile(fd, given[fd]);
        if (!right) faults |= 2 << fd;
    }
    int ends[2];
    if (pipe(ends) != 0) return 64;
    close(ends[0]);
    // Without SIGPIPE ignored the child ends here, by the signal.
    if (write(ends[1], "x", 1) != -1 || errno != EPIPE) faults |= 16;
    return faults;
}

class StandardDescriptors : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(StandardDescriptors, ClosedOnesBecomeDevNullAndOpenOnesStay) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(CheckInChild(GetParam()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    const int faults = WEXITSTATUS(status);
    EXPECT_EQ(faults & 1, 0) << "refused";
    for (int fd = 0; fd <= 2; ++fd)
        EXPECT_EQ(faults & (2 << fd), 0) << "descriptor " << fd << " is not what it should be";
    EXPECT_EQ(faults & 16, 0) << "a write to a pipe nobody reads did not fail with EPIPE";
    EXPECT_EQ(faults & 64, 0) << "the test's own pipes failed";
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardDescriptors,
                         ::testing::Values(ClosedCase{"NoneClosed", {false, false, false}},
                                           ClosedCase{"InputClosed", {true, false, false}},
                                           ClosedCase{"OutputAndErrorClosed", {false, true, true}},
                                           ClosedCase{"ErrorClosedOnly", {false, false, true}},
                                           ClosedCase{"AllClosed", {true, true, true}}),
                         [](const ::testing::TestParamInfo<ClosedCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace

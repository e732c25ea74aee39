// A claim counts only when a running copy of ours made it, for the window
// that shows it; copied, made-up and left-over claims prove nothing.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11_lock/claim_proof.h"
#include "tests/support/temp_dir.h"

namespace {

// The malformed claim texts further down spell this value out as 0000000002a00001. Change them
// together, or those files could be refused for their window and not for the defect each case
// names.
constexpr unsigned long kWindow = 0x2a00001;

// Points XDG_RUNTIME_DIR at a temporary folder for the length of one test, so that the test's
// claims and those of its forked children, which inherit the variable, meet in the same place.
class ClaimProofTest : public ::testing::Test {
protected:
    ClaimProofTest() : runtime_("claim-proof") {
        const char* before = std::getenv("XDG_RUNTIME_DIR");
        // The flag keeps an unset variable apart from an empty one, so that the destructor can
        // restore either. The value is copied because the setenv below may invalidate getenv's
        // pointer.
        hadRuntime_ = before != nullptr;
        if (before) runtimeBefore_ = before;
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    ~ClaimProofTest() override {
        if (hadRuntime_)
            setenv("XDG_RUNTIME_DIR", runtimeBefore_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    std::string folder() const { return runtime_.path() + "/quorin"; }
    int claimFiles() const {
        int n = 0;
        if (!std::filesystem::exists(folder())) return 0;
        // rfind from position 0 can match only at the start of the name, so this is a prefix test
        // that adds 1 or 0.
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            n += entry.path().filename().string().rfind("claim-", 0) == 0;
        return n;
    }

    // A claim made by another process, which then ends (`ends`) or runs on
    // until the test is over; its token.
    std::string claimInChild(bool ends) {
        // After the fork the child's memory is its own, so the token has to come back through a
        // pipe.
        int report[2];
        EXPECT_EQ(pipe(report), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(report[0]);
            platform::OwnClaimProof proof;
            const std::string token =
                proof.make(kWindow, platform::ClaimCover::Locks) ? proof.token() : "";
            // A failed make sends just the closing zero, one byte, and the parent's check for more
            // than 1 byte then fails. The child leaves by _exit, so neither the proof's destructor
            // nor the test framework's cleanup runs in it.
            if (write(report[1], token.c_str(), token.size() + 1) < 0) _exit(1);
            if (ends) _exit(0);  // without withdrawing: as a crash leaves it
            // The claim counts only while its process runs, so the child sleeps here until
            // TearDown kills it.
            for (;;) pause();
        }
        // With the parent's write end closed, a child that dies before writing gives end of file,
        // and the read below returns 0 where it would otherwise block.
        close(report[1]);
        char token[64] = {};
        EXPECT_GT(read(report[0], token, sizeof token), 1) << "the child made no claim";
        close(report[0]);
        // An ended child is reaped before its token is handed out, so the caller never checks the
        // claim of a process still on its way out.
        if (ends) {
            waitpid(pid, nullptr, 0);
        } else {
            children_.push_back(pid);
        }
        return token;
    }

    // Runs before the fixture's destructor, so the children are gone before the variable is put
    // back. The wait after the kill leaves no zombies.
    void TearDown() override {
        for (pid_t pid : children_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    testsupport::TempDir runtime_;
    bool hadRuntime_ = false;
    std::string runtimeBefore_;
    std::vector<pid_t> children_;
};

TEST_F(ClaimProofTest, ALiveClaimProvesItselfAndSaysWhetherItCoversTheScreen) {
    platform::OwnClaimProof proof;
    ASSERT_TRUE(proof.make(kWindow, platform::ClaimCover::Nothing));
    // The mode must be exactly 0700: make has created the folder itself, open to its owner alone.
    EXPECT_EQ((std::filesystem::status(folder()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);
    platform::ClaimProof seen = platform::CheckClaim(proof.token(), kWindow);
    EXPECT_TRUE(seen.real);
    EXPECT_FALSE(seen.coversScreen);
    // Covering the screen must show at the next check, while locksScreen stays false: the two
    // answers are separate.
    proof.nowCoversScreen();
    seen = platform::CheckClaim(proof.token(), kWindow);
    EXPECT_TRUE(seen.real);
    EXPECT_TRUE(seen.coversScreen);
    EXPECT_FALSE(seen.locksScreen) << "a show without protection passed for a lock";
    // A claim of another process is seen the same way: this one, a lock's.
    const std::string other = claimInChild(false);
    seen = platform::CheckClaim(other, kWindow);
    EXPECT_TRUE(seen.real);
    EXPECT_TRUE(seen.coversScreen);
    EXPECT_TRUE(seen.locksScreen);

    // Copied while the claim still stands, because the check after withdraw needs the token.
    const std::string mine = proof.token();
    proof.withdraw();
    EXPECT_FALSE(platform::CheckClaim(mine, kWindow).real);
    // Two claims stood for this window, and the one file left belongs to the child.
    EXPECT_EQ(claimFiles(), 1) << "the withdrawn claim's file stayed, or the other one went";

    // A lock's show covers the screen as part of the lock.
    platform::OwnClaimProof lock;
    ASSERT_TRUE(lock.make(kWindow, platform::ClaimCover::Locks));
    lock.nowCoversScreen();
    EXPECT_TRUE(platform::CheckClaim(lock.token(), kWindow).locksScreen)
        << "covering the screen made a lock's claim a show's";
}

// The real claim stays alive throughout, so a refusal comes from the token or window asked for.
// The last check shows that refusing the others did not remove it.
TEST_F(ClaimProofTest, ClaimsThatProveNothing) {
    platform::OwnClaimProof proof;
    ASSERT_TRUE(proof.make(kWindow, platform::ClaimCover::Shows));
    const std::string token = proof.token();
    std::string upper = token;
    // toupper is defined for unsigned char values and EOF only, hence the inner cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The path case swaps the token's first six characters for the six of "../../". It keeps the
    // length of a real token and so cannot be refused for its length.
    const struct {
        const char* what;
        std::string token;
        unsigned long window;
    } cases[] = {
        {"a real token shown by another window", token, kWindow + 1},
        {"a token no copy made", std::string(32, 'a'), kWindow},
        {"no token", "", kWindow},
        {"a token one character short", token.substr(1), kWindow},
        {"a token one character long", token + "0", kWindow},
        {"a token in capitals", upper, kWindow},
        {"a path out of the folder", "../../" + token.substr(6), kWindow},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(platform::CheckClaim(c.token, c.window).real) << c.what;
    EXPECT_TRUE(platform::CheckClaim(token, kWindow).real) << "the checks harmed the real claim";
}

TEST_F(ClaimProofTest, TheClaimOfACopyThatEndedWithoutWithdrawingIsGone) {
    // Seen as a claim: it proves nothing and its file is removed.
    const std::string ended = claimInChild(true);
    // The child is already reaped, yet its file is still there; the check on the next line is what
    // removes it.
    ASSERT_EQ(claimFiles(), 1);
    EXPECT_FALSE(platform::CheckClaim(ended, kWindow).real);
    EXPECT_EQ(claimFiles(), 0);
    // Never seen: the next claim made removes it, and leaves a running one.
    claimInChild(true);
    const std::string running = claimInChild(false);
    // Without the clean-up there would be two files here: the running child's make has already
    // removed the ended child's.
    EXPECT_EQ(claimFiles(), 1);
    platform::OwnClaimProof proof;
    ASSERT_TRUE(proof.make(kWindow, platform::ClaimCover::Nothing));
    // The running child's file and this one. A make that cleared too much would leave 1.
    EXPECT_EQ(claimFiles(), 2);
    EXPECT_TRUE(platform::CheckClaim(running, kWindow).real);
}

TEST_F(ClaimProofTest, AFileThatIsNotAClaimProvesNothing) {
    platform::OwnClaimProof proof;
    ASSERT_TRUE(proof.make(kWindow, platform::ClaimCover::Shows));
    // A claim's file is named by its token, which is how the test finds the file to damage.
    const std::string path = folder() + "/claim-" + proof.token();
    // Rewritten in place, so that the running copy still holds it.
    const struct {
        // The text without a newline doubles the flag letter, so it is 16 + 1 + 2 = 19 bytes, as
        // long as the line with the other flag: length alone does not tell them apart.
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"another flag", "0000000002a00001 x\n"},
        {"a short window", "2a00001 y\n"},
        {"no newline", "0000000002a00001 yy"},
        {"a longer line", "0000000002a00001 y \n"},
    };
    for (const auto& c : cases) {
        // Truncating keeps the same file, where removing and creating it would make a new one that
        // the running copy does not hold. The temporary stream closes at the end of the statement,
        // so the text is written out before the check.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_FALSE(platform::CheckClaim(proof.token(), kWindow).real) << c.what;
    }
}

TEST_F(ClaimProofTest, NoProofWithoutAPrivateFolder) {
    // Open to others: a file there could be anyone's.
    ASSERT_EQ(mkdir(folder().c_str(), 0755), 0);
    // The umask may have taken bits from mkdir's mode; chmod sets 0755 exactly.
    ASSERT_EQ(chmod(folder().c_str(), 0755), 0);
    platform::OwnClaimProof proof;
    EXPECT_FALSE(proof.make(kWindow, platform::ClaimCover::Shows));
    EXPECT_TRUE(proof.token().empty());
    // rmdir works only on an empty folder, so this also shows that the refused make left no file
    // behind.
    ASSERT_EQ(rmdir(folder().c_str()), 0);
    // A link to a private folder elsewhere is not followed.
    testsupport::TempDir elsewhere("claim-proof-elsewhere");
    // The target has the private mode, so the link itself is the one thing left to refuse.
    ASSERT_EQ(chmod(elsewhere.path().c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.path().c_str(), folder().c_str()), 0);
    EXPECT_FALSE(proof.make(kWindow, platform::ClaimCover::Shows));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST(PrivateFolderPath, IsInTheRuntimeFolderOrElseInTmpByUser) {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, since the setenv calls below may invalidate the pointer; before is used
    // afterwards only as a yes or no.
    const std::string kept = before ? before : "";
    // The effective user id keeps users apart in the shared folder: user 1000 gets
    // /tmp/quorin-1000.
    const std::string inTmp = "/tmp/quorin-" + std::to_string(geteuid());
    testsupport::TempDir runtime("claim-proof-runtime");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    EXPECT_EQ(platform::PrivateFolderPath(), runtime.path() + "/quorin");
    // A relative path, a folder that does not exist and an empty value each count as no runtime
    // folder.
    for (const char* unusable : {"relative/folder", "/nonexistent/runtime", ""}) {
        setenv("XDG_RUNTIME_DIR", unusable, 1);
        EXPECT_EQ(platform::PrivateFolderPath(), inTmp) << "XDG_RUNTIME_DIR=" << unusable;
    }
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::PrivateFolderPath(), inTmp);
    // The variable is unset at this point, so nothing needs undoing when it was not set before.
    if (before) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

}  // namespace

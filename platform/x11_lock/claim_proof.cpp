#include "platform/x11_lock/claim_proof.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kTokenBytes = 16;
constexpr const char* kFilePrefix = "claim-";
// A file holds one line: the window in 16 hex digits, a blank, 'n', 'y' or
// 'l' (ClaimCover: nothing, covers the screen, locks it), a newline. The flag
// has its own byte, which is rewritten in place: the lock belongs to the
// file, not to its name.
constexpr size_t kRecordSize = 19;
constexpr off_t kCoversAt = 17;

bool IsToken(const std::string& token) {
    if (token.size() != 2 * kTokenBytes) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string RandomToken() {
    unsigned char bytes[kTokenBytes];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return "";
    std::string token;
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        token += hex;
    }
    return token;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in the folder is still the file open as `fd`.
bool StillNamed(int folder, const char* name, int fd) {
    struct stat named, open;
    return fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
           SameFile(named, open);
}

// Opens a claim's file for a look: a plain file of this user's, opened
// without following a link or waiting on a FIFO. -1 otherwise.
int OpenClaimFile(int folder, const char* name) {
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when no running copy holds the file: it is then removed. `fd` keeps
// a lock only while the call runs.
bool RemovedWhenEnded(int folder, const char* name, int fd, int lock) {
    if (flock(fd, lock | LOCK_NB) != 0) return false;
    if (StillNamed(folder, name, fd)) unlinkat(folder, name, 0);
    flock(fd, LOCK_UN);
    return true;
}

// The files of copies that have ended: a crashed copy leaves its file.
void RemoveEndedClaims(int folder) {
    const int listing = dup(folder);
    if (listing < 0) return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, kFilePrefix, std::strlen(kFilePrefix)) != 0) continue;
        const int fd = OpenClaimFile(folder, entry->d_name);
        if (fd < 0) continue;
        RemovedWhenEnded(folder, entry->d_name, fd, LOCK_EX);
        close(fd);
    }
    closedir(dir);
}

bool ParseRecord(const char* text, size_t size, unsigned long& window, ClaimCover& cover) {
    if (size != kRecordSize || text[16] != ' ' || text[18] != '\n') return false;
    window = 0;
    for (int i = 0; i < 16; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        window = window << 4 | static_cast<unsigned long>(digit);
    }
    const char flag = text[kCoversAt];
    for (ClaimCover known : {ClaimCover::Nothing, ClaimCover::Shows, ClaimCover::Locks}) {
        if (flag != static_cast<char>(known)) continue;
        cover = known;
        return true;
    }
    return false;
}

}  // namespace

std::string PrivateFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return std::string(runtime) + "/quorin";
    return "/tmp/quorin-" + std::to_string(geteuid());
}

int OpenPrivateFolder() {
    const std::string path = PrivateFolderPath();
    mkdir(path.c_str(), 0700);
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return -1;
    struct stat st;
    if (fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        close(folder);
        return -1;
    }
    return folder;
}

ClaimProof CheckClaim(const std::string& token, unsigned long window) {
    ClaimProof proof;
    if (!IsToken(token)) return proof;
    const int folder = OpenPrivateFolder();
    if (folder < 0) return proof;
    const std::string name = kFilePrefix + token;
    const int fd = OpenClaimFile(folder, name.c_str());
    if (fd >= 0) {
        char text[kRecordSize + 1];
        unsigned long named = 0;
        ClaimCover cover = ClaimCover::Nothing;
        const bool held = !RemovedWhenEnded(folder, name.c_str(), fd, LOCK_SH) &&
                          (errno == EWOULDBLOCK || errno == EAGAIN);
        const ssize_t got = held ? pread(fd, text, sizeof text, 0) : -1;
        if (got > 0 && ParseRecord(text, static_cast<size_t>(got), named, cover) &&
            named == window) {
            proof.real = true;
            proof.coversScreen = cover != ClaimCover::Nothing;
            proof.locksScreen = cover == ClaimCover::Locks;
        }
        close(fd);
    }
    close(folder);
    return proof;
}

bool OwnClaimProof::make(unsigned long window, ClaimCover cover) {
    withdraw();
    folder_ = OpenPrivateFolder();
    if (folder_ < 0) return false;
    RemoveEndedClaims(folder_);
    char record[kRecordSize + 1];
    std::snprintf(record, sizeof record, "%016lx %c\n", window, static_cast<char>(cover));
    // A token is tried again only when another process took its file first,
    // or removed it before this one held it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::string token = RandomToken();
        if (token.empty()) break;
        const std::string name = kFilePrefix + token;
        const int fd =
            openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(folder_, name.c_str(), fd) ||
            pwrite(fd, record, kRecordSize, 0) != static_cast<ssize_t>(kRecordSize)) {
            if (StillNamed(folder_, name.c_str(), fd)) unlinkat(folder_, name.c_str(), 0);
            close(fd);
            continue;
        }
        file_ = fd;
        token_ = token;
        cover_ = cover;
        return true;
    }
    withdraw();
    return false;
}

void OwnClaimProof::nowCoversScreen() {
    if (file_ < 0 || cover_ != ClaimCover::Nothing) return;
    const char shows = static_cast<char>(ClaimCover::Shows);
    if (pwrite(file_, &shows, 1, kCoversAt) == 1) cover_ = ClaimCover::Shows;
}

void OwnClaimProof::withdraw() {
    if (file_ >= 0) {
        const std::string name = kFilePrefix + token_;
        if (StillNamed(folder_, name.c_str(), file_)) unlinkat(folder_, name.c_str(), 0);
        close(file_);
    }
    if (folder_ >= 0) close(folder_);
    file_ = folder_ = -1;
    token_.clear();
    cover_ = ClaimCover::Nothing;
}

}  // namespace platform

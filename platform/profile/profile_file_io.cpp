#include "platform/profile/profile_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char kTempMarker[] = ".tmp-";
// A profile file is a few lines; anything past this is not one.
constexpr off_t kLargestProfile = 1 << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<uint64_t>(getpid())};
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 12; ++i) suffix += letters[generator() % 36];
    return suffix;
}

// Temporary files that a writer killed midway left behind. Only a writer
// holding the lock calls this, so no other writer's file can be among them.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::string prefix = "." + base + kTempMarker;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

bool SyncFolder(const std::string& folder) {
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.valid() && fsync(dir.get()) == 0;
}

// Writes the bytes into a fresh temporary file beside `path` and renames it
// over `path`. O_EXCL refuses any name that exists, a symbolic link included.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string folder = FolderOf(path);
    std::string temp;
    FileDescriptor file;
    for (int attempt = 0; attempt < 8 && !file.valid(); ++attempt) {
        temp = folder + "/." + BaseNameOf(path) + kTempMarker + RandomSuffix();
        file.reset(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST) return false;
    }
    if (!file.valid()) return false;
    // The file holds the password: private to the user whatever the umask or the old file's mode.
    bool written =
        fchmod(file.get(), 0600) == 0 && WriteAll(file.get(), bytes) && fsync(file.get()) == 0;
    file.reset();
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Says once per file why it is not used, so that a file that reads as
// missing is not a mystery.
void ReportUnusable(const std::string& path, const char* why) {
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        std::fprintf(stderr, "quorin: %s: %s; not used\n", path.c_str(), why);
}

bool IsUsable(const std::string& path, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        ReportUnusable(path, "not a regular file");
        return false;
    }
    if (info.st_size > kLargestProfile) {
        ReportUnusable(path, "larger than 1 MiB");
        return false;
    }
    return true;
}

// False when the file exists but cannot be used: not readable, not a regular
// file (a FIFO would block, a device never end) or too large. A missing file
// reads as empty.
bool ReadExisting(const std::string& path, std::string& bytes) {
    bytes.clear();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!IsUsable(path, info)) return false;
    // Non-blocking, in case the name was swapped for a FIFO since the look.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) return true;
        ReportUnusable(path, std::strerror(errno));
        return false;
    }
    if (fstat(file.get(), &info) != 0 || !IsUsable(path, info)) return false;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > static_cast<size_t>(kLargestProfile)) {  // grew while read
            ReportUnusable(path, "larger than 1 MiB");
            bytes.clear();
            return false;
        }
    }
}

}  // namespace

std::string ReadProfileBytes(const std::string& path) {
    std::string bytes;
    if (!ReadExisting(path, bytes)) bytes.clear();
    return bytes;
}

bool EditProfileFile(const std::string& path, const std::function<bool(std::string&)>& edit) {
    if (path.empty()) return false;
    // A name taken by something that is no usable file is left alone, and
    // no lock file is made beside it.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !IsUsable(path, info)) return false;
    std::string lockPath = path + ".lock";
    FileDescriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.valid()) return false;
    while (flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    RemoveStaleTemporaries(FolderOf(path), BaseNameOf(path));
    // A file that is there but cannot be read is not replaced: its entries would be lost.
    std::string bytes;
    if (!ReadExisting(path, bytes)) return false;
    std::string edited = bytes;
    if (!edit(edited)) return false;
    bool exists = stat(path.c_str(), &info) == 0;
    // Nothing to change: the file stays as it is, but still only for the user's eyes.
    if (exists && edited == bytes)
        return (info.st_mode & 077) == 0 || chmod(path.c_str(), 0600) == 0;
    return ReplaceFile(path, edited);
}

}  // namespace platform

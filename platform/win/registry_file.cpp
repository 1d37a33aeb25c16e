// Reading, locking and atomically replacing the hive file.
#include "win/registry_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/fault.h"
#include "win/paths.h"

namespace mdlx::win::reg {
namespace {

// Blocks of this size are written one at a time, so that a test can end a writer between
// two of them.
constexpr size_t kWriteBlock = 64 * 1024;

// A temporary file is named after the hive file, this suffix and six characters of its own.
constexpr const char* kTemporarySuffix = ".tmp.";

// The folder of the hive file at `path`, as a path that opens it.
std::string folderToOpen(const std::string& path) {
    const std::string folder = folderOf(path);
    return folder.empty() ? "." : folder;
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Writes all of `text`; the fault point "registry.write" fails a block as a full disk would.
int writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        if (fault::shouldFail("registry.write")) return ENOSPC;
        const size_t block = std::min(kWriteBlock, text.size() - done);
        size_t written = 0;
        while (written < block) {
            const ssize_t n = ::write(fd, text.data() + done + written, block - written);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) return ENOSPC;
            written += static_cast<size_t>(n);
        }
        done += block;
    }
    return 0;
}

int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

FileSnapshot& FileSnapshot::operator=(FileSnapshot&& other) noexcept {
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    exists_ = other.exists_;
    bytes_ = std::move(other.bytes_);
    status_ = other.status_;
    fd_ = other.fd_;
    other.exists_ = false;
    other.bytes_.clear();
    other.fd_ = -1;
    return *this;
}

FileSnapshot::~FileSnapshot() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileSnapshot::current(const std::string& path) const {
    struct stat now;
    if (::stat(path.c_str(), &now) != 0) return errno == ENOENT && !exists_;
    return exists_ && now.st_dev == status_.st_dev && now.st_ino == status_.st_ino &&
           now.st_size == status_.st_size && sameTime(now.st_mtim, status_.st_mtim) &&
           sameTime(now.st_ctim, status_.st_ctim);
}

int readHiveFile(const std::string& path, FileSnapshot& out) {
    out = FileSnapshot();
    if (fault::shouldFail("registry.read")) return EACCES;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    struct stat status;
    int error = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (!error && S_ISDIR(status.st_mode)) error = EISDIR;
    std::string text;
    char buffer[65536];
    while (!error) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    if (error) {
        ::close(fd);
        return error;
    }
    out.exists_ = true;
    out.bytes_ = std::move(text);
    out.status_ = status;
    out.fd_ = fd;
    return 0;
}

HiveLock::~HiveLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

int HiveLock::acquire(const std::string& path) {
    if (fault::shouldFail("registry.lock")) return ENOLCK;
    const std::string lockPath = path + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A lock file that exists can be locked through a descriptor for reading too.
        const int error = errno;
        fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return error;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        return error;
    }
    return 0;
}

int replacementRefused(const std::string& path, const FileSnapshot& old) {
    if (!old.exists()) return 0;
    if ((old.status().st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return errno;
    return 0;
}

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderToOpen(path);
    const std::string prefix = nameOf(path) + kTemporarySuffix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        // Only names of the form replaceHiveFile makes: the prefix and six characters.
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((folder + (folder.back() == '/' ? "" : "/") + name).c_str());
    }
    ::closedir(dir);
}

int keepDamagedCopy(const std::string& path, const std::string& bytes, std::string& keptAs) {
    if (fault::shouldFail("registry.keep")) return EACCES;
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        int error = writeAll(fd, bytes);
        if (!error && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && !error) error = errno;
        if (error) {
            ::unlink(target.c_str());
            return error;
        }
        keptAs = target;
        return 0;
    }
    return EEXIST;
}

int replaceHiveFile(const std::string& path, const std::string& text, const FileSnapshot& old,
                    FileSnapshot& now, const char** step) {
    *step = "create";
    std::string temp = path + kTemporarySuffix + "XXXXXX";
    const int fd = fault::shouldFail("registry.create") ? (errno = EACCES, -1)
                                                        : ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return errno;
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        *step = what;
        return error;
    };
    // The new file keeps what the old one had; a new one is the user's alone. Either may
    // fail where the file system keeps no such bits; the file is then as the system makes it.
    if (old.exists()) {
        (void)::fchmod(fd, old.status().st_mode & 07777);
        (void)::fchown(fd, old.status().st_uid, old.status().st_gid);
    }
    if (int error = writeAll(fd, text)) return fail("write", error);
    if (fault::shouldFail("registry.sync")) return fail("sync", EIO);
    if (::fsync(fd) != 0) return fail("sync", errno);
    if (fault::shouldFail("registry.rename")) return fail("rename", EIO);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    // The rename is done and seen by every process; syncing the folder makes it last. A
    // failure there cannot undo it, and the file is whole either way.
    if (!fault::shouldFail("registry.syncdir")) (void)syncFolder(folderToOpen(path));
    FileSnapshot result;
    result.exists_ = true;
    result.bytes_ = text;
    result.fd_ = fd;
    if (::fstat(fd, &result.status_) != 0) result.status_ = {};
    now = std::move(result);
    return 0;
}

}  // namespace mdlx::win::reg

// The current user's hive file on disk: reading it, telling whether it changed since, the
// lock that makes one change at a time between processes, and replacing it atomically.
//
// Every process that changes the file does so under the lock, and replaces the file whole
// by renaming a temporary file of its own over it, so a reader never sees a file half
// written and a crash at any moment leaves the old file or the new one. The steps of a
// change can be made to fail (or, with fault::armExit, to end the process) through the
// fault points "registry.lock", "registry.read", "registry.create", "registry.write" (each
// block written), "registry.sync", "registry.rename", "registry.syncdir" and
// "registry.keep".
//
// Every function answers an errno value on failure (0 on success).
#pragma once

#include <sys/stat.h>

#include <string>

namespace mdlx::win::reg {

// A hive file as it was read. The descriptor stays open while the snapshot is kept, so that
// no other file can take its inode number and pass for it.
class FileSnapshot {
public:
    FileSnapshot() = default;
    FileSnapshot(FileSnapshot&& other) noexcept { *this = std::move(other); }
    FileSnapshot& operator=(FileSnapshot&& other) noexcept;
    ~FileSnapshot();

    bool exists() const { return exists_; }
    const std::string& bytes() const { return bytes_; }
    const struct stat& status() const { return status_; }

    // Whether `path` still names this file, unchanged (same inode, size, modification and
    // change times), or is still missing when the file did not exist.
    bool current(const std::string& path) const;

private:
    friend int readHiveFile(const std::string&, FileSnapshot&);
    friend int replaceHiveFile(const std::string&, const std::string&, const FileSnapshot&,
                               FileSnapshot&, const char**);
    bool exists_ = false;
    std::string bytes_;
    struct stat status_ {};
    int fd_ = -1;
};

// Reads `path` whole into `out`. A missing file is no error: `out` then does not exist.
int readHiveFile(const std::string& path, FileSnapshot& out);

// The exclusive lock of one hive file between processes, held by this object from a
// successful acquire until it is destroyed. It lies on PATH.lock (made when missing) and
// not on the file itself, which every change replaces.
class HiveLock {
public:
    HiveLock() = default;
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    ~HiveLock();
    // Waits until the lock is free and takes it.
    int acquire(const std::string& path);

private:
    int fd_ = -1;
};

// Why `old` (the file as read under the lock) may not be replaced: EACCES when it has no
// write permission bit at all (even for a user whom permissions do not bind) or when this
// user may not write it, EROFS on a read-only file system; 0 when it may be, or when
// there is no file yet.
int replacementRefused(const std::string& path, const FileSnapshot& old);

// Removes the temporary files beside `path` that writers ended before their rename left
// behind. Only under the lock: then no other writer has one in use.
void removeStaleTemporaries(const std::string& path);

// Keeps a copy of a damaged file's `bytes` beside `path`, as PATH.bad or, when that exists,
// PATH.bad.2, PATH.bad.3, ...; `keptAs` names it.
int keepDamagedCopy(const std::string& path, const std::string& bytes, std::string& keptAs);

// Replaces the file `path` by `text`: writes a temporary file of its own beside it (a name
// no other process uses), gives it the permission bits and owner of `old` (the file as read
// under the lock), syncs it to the disk, renames it over `path` and syncs the folder. On
// success `now` is the new file. On failure `path` is unchanged, the temporary file is gone
// and `step` says what failed ("create", "write", ...).
int replaceHiveFile(const std::string& path, const std::string& text, const FileSnapshot& old,
                    FileSnapshot& now, const char** step);

}  // namespace mdlx::win::reg

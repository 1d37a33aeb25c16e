// A hive kept in memory or in a shared file: reads of the file's present state, changes one
// at a time under the file's lock, repair of a damaged file, and the messages of failures.
#include "win/registry_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "win/registry_format.h"

namespace mdlx::win::reg {
namespace {

// How many unreadable lines of a damaged file are named one by one.
constexpr size_t kNamedFaults = 5;

std::string reason(int error) {
    return std::strerror(error);
}

bool deniedError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

LSTATUS readStatus(int error) {
    return deniedError(error) ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
}

LSTATUS writeStatus(int error) {
    return deniedError(error) ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

// The words for a failed step of replaceHiveFile.
std::string stepWords(const char* step) {
    if (std::strcmp(step, "create") == 0) return "no temporary file could be made beside it";
    if (std::strcmp(step, "write") == 0) return "writing failed";
    if (std::strcmp(step, "sync") == 0) return "writing to the disk failed";
    return "the file could not be replaced";
}

// A registry file named through a symbolic link is kept where the link points, so that
// replacing it does not replace the link.
std::string resolved(const std::string& file) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    char* target = ::realpath(file.c_str(), nullptr);
    if (!target) return file;
    std::string out = target;
    std::free(target);
    return out;
}

}  // namespace

void HiveStore::reset(const std::string& file) {
    file_ = file.empty() ? file : resolved(file);
    root_ = std::make_unique<Key>();
    snapshot_ = FileSnapshot();
    loaded_ = false;
    problems_.clear();
    failure_.clear();
    LSTATUS status;
    if (!file_.empty()) load(status, false);
}

const Key* HiveStore::current(LSTATUS& status) {
    return load(status, true);
}

LSTATUS HiveStore::update(const Change& change) {
    if (file_.empty()) {
        bool changed = false;
        return change(*root_, changed);
    }
    return locked(change, true);
}

std::string HiveStore::takeFailure() {
    std::string out;
    out.swap(failure_);
    return out;
}

const Key* HiveStore::load(LSTATUS& status, bool report) {
    status = ERROR_SUCCESS;
    if (file_.empty() || (loaded_ && snapshot_.current(file_))) return root_.get();
    FileSnapshot snapshot;
    if (int error = readHiveFile(file_, snapshot)) {
        loaded_ = false;
        status =
            failed(readStatus(error),
                   file_ + ": the registry file cannot be read (" + reason(error) + ")", report);
        return nullptr;
    }
    auto fresh = std::make_unique<Key>();
    if (snapshot.exists() && !parse(snapshot.bytes(), *fresh).empty()) {
        // Repaired under the lock, where no other process does the same at the same time.
        if (locked([](Key&, bool&) { return ERROR_SUCCESS; }, false) == ERROR_SUCCESS)
            return root_.get();
        // The damaged file stays as it is; its readable lines serve the reads.
    }
    root_ = std::move(fresh);
    snapshot_ = std::move(snapshot);
    loaded_ = true;
    return root_.get();
}

LSTATUS HiveStore::locked(const Change& change, bool report) {
    HiveLock lock;
    if (int error = lock.acquire(file_))
        return failed(
            writeStatus(error),
            file_ + ": the registry could not be locked for a change (" + reason(error) + ")",
            report);
    removeStaleTemporaries(file_);
    FileSnapshot old;
    if (int error = readHiveFile(file_, old)) {
        loaded_ = false;
        return failed(readStatus(error),
                      file_ + ": the registry file cannot be read (" + reason(error) + ")", report);
    }
    auto fresh = std::make_unique<Key>();
    const std::vector<LineFault> faults =
        old.exists() ? parse(old.bytes(), *fresh) : std::vector<LineFault>();
    bool changed = false;
    const LSTATUS status = change(*fresh, changed);
    if (status != ERROR_SUCCESS || (!changed && faults.empty())) {
        root_ = std::move(fresh);
        snapshot_ = std::move(old);
        loaded_ = true;
        return status;
    }
    loaded_ = false;  // until the file holds what `fresh` holds

    const std::string leftAlone =
        changed ? "; the change was not saved"
                : "; the damaged file is left as it is and its readable lines are used";
    for (size_t i = 0; i < faults.size() && i < kNamedFaults; ++i)
        note(file_ + ":" + std::to_string(faults[i].line) + ": " + faults[i].message);
    if (faults.size() > kNamedFaults)
        note(file_ + ": " + std::to_string(faults.size() - kNamedFaults) +
             " more lines cannot be read");
    if (int error = replacementRefused(file_, old)) {
        const bool noWriteBit = (old.status().st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        return failed(
            ERROR_ACCESS_DENIED,
            file_ +
                (noWriteBit ? ": the registry file is read-only"
                            : ": the registry file may not be written (" + reason(error) + ")") +
                leftAlone,
            report);
    }
    std::string keptAs;
    if (!faults.empty()) {
        if (int error = keepDamagedCopy(file_, old.bytes(), keptAs))
            return failed(writeStatus(error),
                          file_ + ": no copy of the damaged registry file could be kept (" +
                              reason(error) + ")" + leftAlone,
                          report);
    }
    FileSnapshot now;
    const char* step = "";
    if (int error = replaceHiveFile(file_, serialise(*fresh), old, now, &step)) {
        if (!keptAs.empty()) ::unlink(keptAs.c_str());  // the damaged file is still there
        return failed(writeStatus(error),
                      file_ + ": the registry change could not be saved: " + stepWords(step) +
                          " (" + reason(error) + ")",
                      report);
    }
    if (!keptAs.empty())
        note(file_ + ": the damaged registry file was kept as " + keptAs +
             "; every line that could be read was kept");
    root_ = std::move(fresh);
    snapshot_ = std::move(now);
    loaded_ = true;
    return ERROR_SUCCESS;
}

LSTATUS HiveStore::failed(LSTATUS status, const std::string& message, bool report) {
    note(message);
    if (report) failure_ = message;
    return status;
}

void HiveStore::note(const std::string& message) {
    if (std::find(problems_.begin(), problems_.end(), message) == problems_.end())
        problems_.push_back(message);
}

}  // namespace mdlx::win::reg

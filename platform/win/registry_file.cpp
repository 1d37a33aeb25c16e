// Loading and atomically replacing the hive file.
#include "win/registry_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/fault.h"
#include "win/registry_format.h"

namespace mdlx::win::reg {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file out of the way so that the next save does not destroy it.
bool keepAside(const std::string& path, std::vector<std::string>& problems) {
    std::string target = path + ".bad";
    for (int n = 2; exists(target) && n < 1000; ++n) target = path + ".bad." + std::to_string(n);
    if (rename(path.c_str(), target.c_str()) != 0) {
        problems.push_back(path + ": the damaged registry file could not be kept aside as " +
                           target + " (" + reason(errno) +
                           "); settings will not be saved, so that it is not overwritten");
        return false;
    }
    problems.push_back(path + ": the damaged registry file was kept as " + target +
                       "; the registry starts empty");
    return true;
}

bool readWhole(const std::string& path, std::string& text, int& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool writeWhole(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void syncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

LoadResult loadHive(const std::string& path, Key& root, std::vector<std::string>& problems) {
    LoadResult result;
    root.clear();
    std::string text;
    int error = 0;
    if (!readWhole(path, text, error)) {
        if (error == ENOENT) return result;
        problems.push_back(path + ": the registry file cannot be read (" + reason(error) + ")");
        result.damaged = true;
        result.mayWrite = keepAside(path, problems);
        return result;
    }
    int line = 0;
    std::string message;
    if (!parse(text, root, line, message)) {
        problems.push_back(path + ":" + std::to_string(line) + ": " + message);
        result.damaged = true;
        result.mayWrite = keepAside(path, problems);
    }
    return result;
}

bool saveHive(const std::string& path, const Key& root, std::vector<std::string>& problems) {
    const std::string temp = path + ".tmp";
    const std::string text = serialise(root);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        problems.push_back(temp + ": cannot write the registry (" + reason(errno) + ")");
        return false;
    }
    if (!writeWhole(fd, text) || fsync(fd) != 0) {
        problems.push_back(temp + ": cannot write the registry (" + reason(errno) + ")");
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    if (close(fd) != 0) {
        problems.push_back(temp + ": cannot write the registry (" + reason(errno) + ")");
        unlink(temp.c_str());
        return false;
    }
    if (fault::shouldFail("registry.rename")) {
        problems.push_back(path +
                           ": the registry was not replaced (fault injected before the rename)");
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        problems.push_back(path + ": cannot replace the registry file (" + reason(errno) + ")");
        unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace mdlx::win::reg

// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <string>

namespace mdlx::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // `path()/relative`, with its parent folders created.
    std::string file(const std::string& relative) const;
    std::string mkdir(const std::string& relative) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

}  // namespace mdlx::test

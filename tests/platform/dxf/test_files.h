// Test helper: corpus file lists, a scratch folder per test, and Windows paths for native
// ones (drive C: is the native root unless a test maps it).
#pragma once

#include <string>
#include <vector>

namespace mdlx::test {

// The drawing files of corpus/<folder> (sorted), as native paths.
std::vector<std::string> corpusFiles(const std::string& folder);

// Every drawing the corpus holds for reading tests: dxf/, dxf-binary/ and the pairs.
std::vector<std::string> allCorpusDrawings();

// The file name without its folder, made fit for a test name.
std::string testNameOf(const std::string& path);

// A fresh empty folder, removed by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::wstring winPath(const std::string& native);

void writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace mdlx::test

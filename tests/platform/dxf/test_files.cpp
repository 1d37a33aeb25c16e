// Corpus listing and scratch folders for the DXF tests.
#include "test_files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace mdlx::test {

// Walks corpus/<folder> recursively, keeping regular files whose extension is .dxf in any letter
// case. An error, such as a missing folder, ends the walk and returns what was found so far,
// possibly nothing.
std::vector<std::string> corpusFiles(const std::string& folder) {
    std::vector<std::string> out;
    fs::path dir = fs::path(MDLX_SHARED_DIR) / "corpus" / folder;
    std::error_code ec;
    // The error_code overloads make a failure stop the loop instead of throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".dxf") out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each folder is sorted on its own; the three lists are joined in this order, not sorted together.
std::vector<std::string> allCorpusDrawings() {
    std::vector<std::string> all;
    for (const char* folder : {"dxf", "dxf-binary", "pairs"}) {
        std::vector<std::string> f = corpusFiles(folder);
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

// For ".../corpus/dxf-binary/bin_dxf_r2000.dxf" the folder and stem give
// "dxf-binary_bin_dxf_r2000", and the dash becomes '_': "dxf_binary_bin_dxf_r2000".
std::string testNameOf(const std::string& path) {
    fs::path p(path);
    std::string name = p.parent_path().filename().string() + "_" + p.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The process id and a counter shared by all instances keep each folder apart within and across
// processes; remove_all clears a leftover of the same name.
ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = (fs::temp_directory_path() /
             ("mdlx-dxf-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Owner permissions are given back first so a test that locked the folder does not stop its
    // removal; both calls report through ec, so the destructor does not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::wstring winPath(const std::string& native) {
    return mdlx::win::toWindowsOrAsGiven(native);
}

// Binary mode writes the bytes unchanged; a failure to open or write is not reported.
void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace mdlx::test

// The corpus revision pairs for the module tests: see corpus_pairs.h.
#include "modules/corpus_pairs.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "arx/editor/support_path_internal.h"

namespace mdlx::test {

std::string corpusDir() {
    return std::string(MDLX_SHARED_DIR) + "/corpus/";
}

// std::getline yields no empty last piece: "a;b;" splits into "a" and "b", and an empty text gives
// no parts.
std::vector<std::string> splitText(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

std::vector<CorpusStep> corpusSteps() {
    std::vector<CorpusStep> steps;
    // If the list cannot be opened, every getline fails and the result is empty.
    std::ifstream list(corpusDir() + "pairs/PAIRS.tsv");
    std::string line;
    std::getline(list, line);  // heading
    while (std::getline(list, line)) {
        std::vector<std::string> cells = splitText(line, '\t');
        // Rows with fewer than three cells are skipped; the third cell lists a series' files
        // separated by semicolons.
        if (cells.size() < 3) continue;
        std::vector<std::string> files = splitText(cells[2], ';');
        // Each neighbouring pair becomes one step: "a;b;c" gives a -> b and b -> c, and a single
        // file gives none.
        for (size_t i = 0; i + 1 < files.size(); ++i)
            steps.push_back({cells[0] + ": " + files[i] + " -> " + files[i + 1], files[i],
                             files[i + 1]});
    }
    return steps;
}

std::set<std::string> shapeFiles(const std::string& file) {
    std::set<std::string> names;
    // Each line of the drawing text is treated as a value. Trailing CR and spaces are removed, the
    // last four characters are compared to .shx in lower case, and the folder part is dropped
    // after the last slash or backslash.
    for (std::string value : splitText(readFile(file), '\n')) {
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (value.size() < 4) continue;
        std::string tail = value.substr(value.size() - 4);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail != ".shx") continue;
        size_t slash = value.find_last_of("\\/");
        names.insert(slash == std::string::npos ? value : value.substr(slash + 1));
    }
    return names;
}

void CorpusPairFixture::SetUp() {
    CalcFixture::SetUp();
    support_ = temp.mkdir("c/support");
    mdlx::arx::setSupportPath({L"C:\\support\\"});
}

std::wstring CorpusPairFixture::runPair(const std::string& oldFile, const std::string& newFile,
                                        std::string* stem) {
    *stem = "p" + std::to_string(runs_++);
    std::filesystem::copy_file(oldFile, path(*stem + "o.dxf"));
    std::filesystem::copy_file(newFile, path(*stem + "n.dxf"));
    for (const std::string& f : {oldFile, newFile})
        for (const std::string& shape : shapeFiles(f)) writeFile(support_ + "/" + shape, "");
    return compare(*stem + "o.dxf", *stem + "n.dxf");
}

}  // namespace mdlx::test

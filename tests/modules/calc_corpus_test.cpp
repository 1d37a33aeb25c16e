// The compare job on the revision pairs of the shared corpus, drawings nobody here wrote:
// every consecutive pair of the pair list runs to a result, and the summary report accounts
// for every top-level model-space entity the corpus manifest counts in each drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "arx/editor/support_path_internal.h"
#include "modules/calc_fixture.h"
#include "support/corpus_manifest.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(MDLX_SHARED_DIR) + "/corpus/";

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) out.push_back(part);
    return out;
}

// File (relative to the corpus) -> top-level model-space entities, from the manifest.
std::map<std::string, int> manifestModelSpace() {
    std::map<std::string, int> counts;
    std::ifstream in(kCorpus + "MANIFEST.md");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = split(line, '|');
        // | file | source | licence | version | size | model space | ...
        if (cells.size() < 8) continue;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            return s;
        };
        std::string file = trim(cells[1]), count = trim(cells[6]);
        if (file.find(".dxf") == std::string::npos && file.find(".DXF") == std::string::npos)
            continue;
        if (count.empty() || count.find_first_not_of("0123456789,") != std::string::npos) continue;
        count.erase(std::remove(count.begin(), count.end(), ','), count.end());
        counts[file] = std::stoi(count);
    }
    return counts;
}

// The six cells of the Total row of a summary report.
std::vector<int> totals(const std::string& summary) {
    size_t at = summary.find("\r\nTotal ");
    if (at == std::string::npos) return {};
    std::stringstream cells(summary.substr(at + 8, summary.find("\r\n", at + 2) - at - 8));
    std::vector<int> out;
    for (std::string cell; cells >> cell;) out.push_back(cell == "." ? 0 : std::stoi(cell));
    return out;
}

// The bare names of the shape and font files a drawing names.
std::set<std::string> shapeFiles(const std::string& file) {
    std::set<std::string> names;
    std::string text = readFile(file);
    for (const std::string& raw : split(text, '\n')) {
        std::string value = raw;
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (value.size() < 4) continue;
        std::string lower = value;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.compare(lower.size() - 4, 4, ".shx") != 0) continue;
        size_t slash = value.find_last_of("\\/");
        names.insert(slash == std::string::npos ? value : value.substr(slash + 1));
    }
    return names;
}

// Drawings whose model space the manifest's reader counts otherwise than the host does.
const std::map<std::string, const char*> kCountedOtherwise = {
    // The 2007 format keeps the extra columns of an MTEXT as MTEXT entities of their own,
    // which the manifest's reader folds into their MTEXT.
    {"dxf/columns_R2007.dxf", "MTEXT columns as entities"},
};

using CalcCorpusTest = CalcFixture;

TEST_F(CalcCorpusTest, EveryRevisionPairRunsToAResult) {
    const std::map<std::string, int> modelSpace = manifestModelSpace();
    ASSERT_FALSE(modelSpace.empty());
    // The shape files are not part of the corpus; empty stand-ins on the support path let the
    // job find them.
    const std::string support = temp.mkdir("c/support");
    mdlx::arx::setSupportPath({L"C:\\support\\"});

    std::ifstream list(kCorpus + "pairs/PAIRS.tsv");
    ASSERT_TRUE(list.good());
    std::string line;
    std::getline(list, line);  // heading
    int pairs = 0, checked = 0;
    for (; std::getline(list, line);) {
        std::vector<std::string> cells = split(line, '\t');
        if (cells.size() < 3) continue;
        std::vector<std::string> files = split(cells[2], ';');
        for (size_t i = 0; i + 1 < files.size(); ++i) {
            const std::string name = cells[0] + ": " + files[i] + " -> " + files[i + 1];
            const std::string oldName = "p" + std::to_string(pairs) + "o.dxf";
            const std::string newName = "p" + std::to_string(pairs) + "n.dxf";
            fs::copy_file(kCorpus + files[i], path(oldName));
            fs::copy_file(kCorpus + files[i + 1], path(newName));
            for (const std::string& f : {files[i], files[i + 1]})
                for (const std::string& shape : shapeFiles(kCorpus + f))
                    writeFile(support + "/" + shape, "");
            std::wstring result = compare(oldName, newName);
            const std::string dir = "dwg/p" + std::to_string(pairs) + "o.CMP";
            ++pairs;
            if (!succeeded(result)) {
                ADD_FAILURE() << name << ": " << utf8(result);
                continue;
            }
            std::vector<int> total = totals(report(dir, "MDLX_SUM.TXT"));
            ASSERT_EQ(total.size(), 6u) << name;
            // Old DWG = erased + changed + unchanged; New DWG = added + changed + unchanged.
            EXPECT_EQ(total[0], total[1] + total[3] + total[4]) << name;
            EXPECT_EQ(total[5], total[2] + total[3] + total[4]) << name;
            auto oldCount = modelSpace.find(files[i]);
            auto newCount = modelSpace.find(files[i + 1]);
            if (oldCount != modelSpace.end() && newCount != modelSpace.end()) {
                if (!kCountedOtherwise.count(files[i])) {
                    EXPECT_EQ(total[0], oldCount->second) << name;
                }
                if (!kCountedOtherwise.count(files[i + 1])) {
                    EXPECT_EQ(total[5], newCount->second) << name;
                }
                ++checked;
            }
        }
    }
    EXPECT_GE(pairs, corpus::kPairSteps);
    EXPECT_GE(checked, pairs - 2);
}

}  // namespace
}  // namespace mdlx::test

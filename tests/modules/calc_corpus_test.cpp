// The compare job on the revision pairs of the shared corpus, drawings nobody here wrote:
// every consecutive pair of the pair list runs to a result, and the summary report accounts
// for every top-level model-space entity the corpus manifest counts in each drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "modules/corpus_pairs.h"
#include "support/corpus_manifest.h"

namespace mdlx::test {
namespace {

// File (relative to the corpus) -> top-level model-space entities, from the manifest.
std::map<std::string, int> manifestModelSpace() {
    std::map<std::string, int> counts;
    std::ifstream in(corpusDir() + "MANIFEST.md");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = splitText(line, '|');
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

// Drawings whose model space the manifest's reader counts otherwise than the host does.
const std::map<std::string, const char*> kCountedOtherwise = {
    // The 2007 format keeps the extra columns of an MTEXT as MTEXT entities of their own,
    // which the manifest's reader folds into their MTEXT.
    {"dxf/columns_R2007.dxf", "MTEXT columns as entities"},
};

using CalcCorpusTest = CorpusPairFixture;

TEST_F(CalcCorpusTest, EveryRevisionPairRunsToAResult) {
    const std::map<std::string, int> modelSpace = manifestModelSpace();
    ASSERT_FALSE(modelSpace.empty());
    const std::vector<CorpusStep> steps = corpusSteps();
    int checked = 0;
    for (const CorpusStep& step : steps) {
        const std::string& name = step.label;
        std::string stem;
        std::wstring result =
            runPair(corpusDir() + step.oldFile, corpusDir() + step.newFile, &stem);
        const std::string dir = "dwg/" + stem + "o.CMP";
        if (!succeeded(result)) {
            ADD_FAILURE() << name << ": " << utf8(result);
            continue;
        }
        std::vector<int> total = totals(report(dir, "MDLX_SUM.TXT"));
        ASSERT_EQ(total.size(), 6u) << name;
        // Old DWG = erased + changed + unchanged; New DWG = added + changed + unchanged.
        EXPECT_EQ(total[0], total[1] + total[3] + total[4]) << name;
        EXPECT_EQ(total[5], total[2] + total[3] + total[4]) << name;
        auto oldCount = modelSpace.find(step.oldFile);
        auto newCount = modelSpace.find(step.newFile);
        if (oldCount != modelSpace.end() && newCount != modelSpace.end()) {
            if (!kCountedOtherwise.count(step.oldFile)) {
                EXPECT_EQ(total[0], oldCount->second) << name;
            }
            if (!kCountedOtherwise.count(step.newFile)) {
                EXPECT_EQ(total[5], newCount->second) << name;
            }
            ++checked;
        }
    }
    EXPECT_GE(steps.size(), size_t(corpus::kPairSteps));
    EXPECT_GE(checked, int(steps.size()) - 2);
}

}  // namespace
}  // namespace mdlx::test

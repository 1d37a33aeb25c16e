// The difference drawings hold their complex entities whole or not at all: for the sample
// comparison and for every consecutive pair of the corpus pair list, each drawing the job
// saved is read back with our own structure check (support/complex_structure.h). No VERTEX,
// ATTRIB or SEQEND may follow no parent, every parent keeps the sub-entities and SEQEND its
// source drawing gives it, and no object may name an owner the drawing does not hold (one the
// job erased).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "arx/editor/support_path_internal.h"
#include "modules/calc_fixture.h"
#include "support/complex_structure.h"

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

// The bare names of the shape and font files a drawing names (values ending in .shx).
std::set<std::string> shapeFiles(const std::string& file) {
    std::set<std::string> names;
    for (std::string value : split(readFile(file), '\n')) {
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

class CalcComplexEntitiesTest : public CalcFixture {
protected:
    // Runs the job on copies of `oldFile` and `newFile` and checks every difference drawing
    // it saved against the source of its side. Answers the parents the drawings hold.
    int compareAndCheck(const std::string& oldFile, const std::string& newFile,
                        const std::string& label) {
        const std::string stem = "p" + std::to_string(runs_++);
        fs::copy_file(oldFile, path(stem + "o.dxf"));
        fs::copy_file(newFile, path(stem + "n.dxf"));
        for (const std::string& f : {oldFile, newFile})
            for (const std::string& shape : shapeFiles(f)) writeFile(support_ + "/" + shape, "");
        std::wstring result = compare(stem + "o.dxf", stem + "n.dxf");
        if (!succeeded(result)) {
            ADD_FAILURE() << label << ": " << utf8(result);
            return 0;
        }
        const ComplexStructure sources[2] = {readComplexStructure(oldFile),
                                             readComplexStructure(newFile)};
        int parents = 0;
        const std::string dir = driveC + "/dwg/" + stem + "o.CMP/";
        for (const char* name : {"MDLX_OUN.DWG", "MDLX_OCH.DWG", "MDLX_ODL.DWG", "MDLX_NUN.DWG",
                                 "MDLX_NCH.DWG", "MDLX_NAD.DWG"}) {
            if (!fs::exists(dir + name)) continue;
            const ComplexStructure saved = readComplexStructure(dir + name);
            const ComplexStructure& source = sources[name[5] == 'O' ? 0 : 1];
            EXPECT_TRUE(saved.findings.empty()) << label << " " << name << describe(saved.findings);
            std::vector<std::string> unlike = partsUnlikeSource(saved, source);
            EXPECT_TRUE(unlike.empty()) << label << " " << name << describe(unlike);
            parents += saved.parents;
        }
        return parents;
    }

    void SetUp() override {
        CalcFixture::SetUp();
        // The shape files are not shipped with the drawings; empty stand-ins on the support
        // path let the job find them.
        support_ = temp.mkdir("c/support");
        mdlx::arx::setSupportPath({L"C:\\support\\"});
    }

    std::string support_;
    int runs_ = 0;
};

TEST_F(CalcComplexEntitiesTest, SampleComparison) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    // The samples' polylines and attributed references are erased, changed and kept.
    EXPECT_GT(compareAndCheck(examples + "plan-old.dxf", examples + "plan-new.dxf", "samples"), 0);
}

TEST_F(CalcComplexEntitiesTest, EveryCorpusRevisionPair) {
    std::ifstream list(kCorpus + "pairs/PAIRS.tsv");
    ASSERT_TRUE(list.good());
    std::string line;
    std::getline(list, line);  // heading
    int pairs = 0, parents = 0;
    while (std::getline(list, line)) {
        std::vector<std::string> cells = split(line, '\t');
        if (cells.size() < 3) continue;
        std::vector<std::string> files = split(cells[2], ';');
        for (size_t i = 0; i + 1 < files.size(); ++i, ++pairs)
            parents += compareAndCheck(kCorpus + files[i], kCorpus + files[i + 1],
                                       cells[0] + ": " + files[i] + " -> " + files[i + 1]);
    }
    EXPECT_GE(pairs, 38);   // the consecutive pairs the corpus MANIFEST counts
    EXPECT_GT(parents, 0);  // the pairs do hold complex entities to check
}

}  // namespace
}  // namespace mdlx::test

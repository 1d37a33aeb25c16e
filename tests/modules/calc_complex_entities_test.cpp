// The difference drawings hold their complex entities whole or not at all: for the sample
// comparison and for every consecutive pair of the corpus pair list, each drawing the job
// saved is read back with our own structure check (support/complex_structure.h). No VERTEX,
// ATTRIB or SEQEND may follow no parent, every parent keeps the sub-entities and SEQEND its
// source drawing gives it, and no object may name an owner the drawing does not hold (one the
// job erased).
#include <gtest/gtest.h>

#include <filesystem>

#include "modules/corpus_pairs.h"
#include "support/corpus_manifest.h"
#include "support/complex_structure.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

class CalcComplexEntitiesTest : public CorpusPairFixture {
protected:
    // Runs the job on copies of `oldFile` and `newFile` and checks every difference drawing
    // it saved against the source of its side. Answers the parents the drawings hold.
    int compareAndCheck(const std::string& oldFile, const std::string& newFile,
                        const std::string& label) {
        std::string stem;
        std::wstring result = runPair(oldFile, newFile, &stem);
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
};

TEST_F(CalcComplexEntitiesTest, SampleComparison) {
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    // The samples' polylines and attributed references are erased, changed and kept.
    EXPECT_GT(compareAndCheck(examples + "plan-old.dxf", examples + "plan-new.dxf", "samples"), 0);
}

TEST_F(CalcComplexEntitiesTest, EveryCorpusRevisionPair) {
    const std::vector<CorpusStep> steps = corpusSteps();
    int parents = 0;
    for (const CorpusStep& step : steps)
        parents += compareAndCheck(corpusDir() + step.oldFile, corpusDir() + step.newFile,
                                   step.label);
    EXPECT_GE(steps.size(), size_t(corpus::kPairSteps));
    EXPECT_GT(parents, 0);  // the pairs do hold complex entities to check
}

}  // namespace
}  // namespace mdlx::test

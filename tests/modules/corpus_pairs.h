// The revision pairs of the shared corpus as the module tests run them: each consecutive
// old -> new step of the pair list (pairs/PAIRS.tsv), and a calc fixture that runs the job on
// copies of a pair with the shape files the drawings name standing in, empty, on the support
// path (they are not part of the corpus, and the job must find them).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "modules/calc_fixture.h"

namespace mdlx::test {

// The corpus folder, with a trailing separator.
std::string corpusDir();

// `text` cut at every `by`.
std::vector<std::string> splitText(const std::string& text, char by);

// One consecutive step of a revision series: two files relative to the corpus folder.
struct CorpusStep {
    std::string label;  // "series: old -> new", for failure messages
    std::string oldFile, newFile;
};

// Every consecutive step of the pair list, in its order; empty when the list cannot be read.
std::vector<CorpusStep> corpusSteps();

// The bare names of the shape and font files a drawing names (values ending in .shx).
std::set<std::string> shapeFiles(const std::string& file);

class CorpusPairFixture : public CalcFixture {
protected:
    void SetUp() override;

    // Copies `oldFile` and `newFile` (full paths) to C:\dwg\pNo.dxf and pNn.dxf (N counting
    // the runs of the test from 0), stands in their shape files, and runs the job on them.
    // The job's answer; `stem` receives "pN".
    std::wstring runPair(const std::string& oldFile, const std::string& newFile,
                         std::string* stem);

private:
    std::string support_;
    int runs_ = 0;
};

}  // namespace mdlx::test

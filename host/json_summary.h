// The machine-readable account of a detailed comparison (`mdlx compare --json`, and
// summary.json in the results folder): the two drawings, the precision, the counts of the
// summary report per entity type and per table, the handle, type and layer of every added,
// erased and changed entity, the table changes, the warnings, the job directory and the
// results folder. Its form is schemas/summary.schema.json.
#pragma once

#include <string>

namespace mdlx::hostapp {

struct ComparisonFacts {
    std::string oldFile, newFile;  // the drawings as the user named them (native)
    std::wstring jobDir;           // the job directory (Windows, ending with a backslash)
    std::string resultsFolder;     // native
    std::wstring warnings;         // the job's warnings, lines ending with "\n"
};

// The JSON document, read from the job directory (which must still exist: its reports and
// difference drawings). False with *error when a report cannot be read.
bool comparisonJson(const ComparisonFacts& facts, std::string* json, std::string* error);

// With --json standard output carries the document alone: while one of these lives, what is
// printed on standard output goes to standard error; print() writes to the real one.
class JsonOutput {
public:
    JsonOutput();
    ~JsonOutput();
    JsonOutput(const JsonOutput&) = delete;
    JsonOutput& operator=(const JsonOutput&) = delete;
    void print(const std::string& text) const;

private:
    int saved_ = -1;
};

// The document of `facts` written as summary.json into the results folder and printed by
// `out`; false (the reason on standard error) when it cannot be made or written.
bool writeJsonSummary(const ComparisonFacts& facts, const JsonOutput& out);

}  // namespace mdlx::hostapp

// Building the JSON account of a comparison from the job directory.
#include "host/json_summary.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "arx/db/database.h"
#include "arx/entities/entity.h"
#include "arx/tables/block_table.h"
#include "core/text.h"
#include "host/json_text.h"
#include "win/paths.h"

namespace mdlx::hostapp {
namespace {

// Reads the whole file in binary, 4096 bytes at a time. *ok only tells whether the file opened; on
// failure the result is empty.
std::string readText(const std::string& path, bool* ok) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    *ok = f != nullptr;
    std::string text;
    if (!f) return text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is stripped, so reports with CRLF endings parse like those
        // with LF endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// One row of a count table of the summary report: a name, then six counts ("." is 0).
struct CountRow {
    std::string name;
    // The six counts are in the column order of kEntityColumns or kTableColumns.
    long counts[6];
};

bool parseRow(const std::string& line, CountRow* row) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // The last six words are the counts and everything before them is the name, which may hold
    // spaces. With fewer than seven words there is no name and the row is refused. "Line  3 . 1 2
    // 0 4" gives name "Line" and counts 3, 0, 1, 2, 0, 4.
    if (words.size() < 7) return false;
    for (int i = 0; i < 6; ++i) {
        const std::string& w = words[words.size() - 6 + i];
        if (w == ".") {
            row->counts[i] = 0;
            continue;
        }
        char* end = nullptr;
        row->counts[i] = std::strtol(w.c_str(), &end, 10);
        // A word that is not wholly a number refuses the row, so heading lines of column titles
        // are dropped here.
        if (*end) return false;
    }
    // The name is the text before the first count's word, with trailing spaces removed.
    const std::size_t cut = line.find(words[words.size() - 6]);
    row->name = line.substr(0, cut);
    while (!row->name.empty() && row->name.back() == ' ') row->name.pop_back();
    return true;
}

// The rows of the table under the heading starting with `heading`, and its Total row.
std::vector<CountRow> countTable(const std::vector<std::string>& report, const char* heading,
                                 CountRow* total) {
    std::vector<CountRow> rows;
    std::size_t i = 0;
    while (i < report.size() && report[i].rfind(heading, 0) != 0) ++i;
    i += 2;  // the heading and its rule
    // Rows run up to a line starting with "---"; lines that do not parse, such as blank ones, are
    // skipped. The Total row is the line after that rule.
    for (; i < report.size() && report[i].rfind("---", 0) != 0; ++i) {
        CountRow row;
        if (parseRow(report[i], &row)) rows.push_back(row);
    }
    if (total && i + 1 < report.size()) parseRow(report[i + 1], total);
    return rows;
}

std::string countsJson(const CountRow& row, const char* const names[6]) {
    std::string out;
    for (int i = 0; i < 6; ++i)
        out +=
            std::string(i ? ", " : "") + "\"" + names[i] + "\": " + std::to_string(row.counts[i]);
    return out;
}

// Both lists name the same six positions; the second column is "erased" for entities and "deleted"
// for tables.
const char* const kEntityColumns[6] = {"old", "erased", "added", "changed", "unchanged", "new"};
const char* const kTableColumns[6] = {"old", "deleted", "added", "changed", "unchanged", "new"};

struct EntityFact {
    std::string handle, type, layer;
};

// The model space entities of a difference drawing of the job; none when it was not made.
std::vector<EntityFact> entitiesOf(const std::wstring& drawing) {
    std::vector<EntityFact> found;
    std::error_code ec;
    // When a difference drawing is missing or unreadable, its list is empty rather than an error.
    if (!std::filesystem::exists(win::toNative(drawing), ec)) return found;
    AcDbDatabase db(false, true);
    if (db.readDwgFile(drawing.c_str()) != Acad::eOk) return found;
    AcDbBlockTable* blocks = nullptr;
    if (db.getSymbolTable(blocks, AcDb::kForRead) != Acad::eOk) return found;
    AcDbBlockTableRecord* model = nullptr;
    const bool opened = blocks->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead) == Acad::eOk;
    // The block table is closed whether or not model space opened.
    blocks->close();
    if (!opened) return found;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            // An entity that does not open is left out of the list.
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
            EntityFact fact;
            fact.handle = entity->objectId().handle().hex();
            std::string type = utf8(entity->isA()->name());
            // The class name loses a leading "AcDb": "AcDbLine" gives "Line".
            fact.type = type.rfind("AcDb", 0) == 0 ? type.substr(4) : type;
            wchar_t* layer = entity->layer();
            fact.layer = layer ? utf8(layer) : "";
            // The layer name is copied first, then its buffer is released.
            acutDelBuffer(layer);
            entity->close();
            found.push_back(fact);
        }
        delete it;
    }
    model->close();
    return found;
}

std::string entityList(const std::vector<EntityFact>& facts) {
    std::string out = "[";
    for (std::size_t i = 0; i < facts.size(); ++i)
        out += std::string(i ? "," : "") + "\n    {\"handle\": " + jsonString(facts[i].handle) +
               ", \"type\": " + jsonString(facts[i].type) +
               ", \"layer\": " + jsonString(facts[i].layer) + "}";
    // An empty list gives "[]"; otherwise each entity is on its own line and the list closes with
    // "  ]".
    return out + (facts.empty() ? "]" : "\n  ]");
}

std::string nativeAbsolute(const std::string& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

}  // namespace

bool comparisonJson(const ComparisonFacts& facts, std::string* json, std::string* error) {
    const std::string job = win::toNative(facts.jobDir);
    bool ok = false;
    // The report file names are appended directly to the converted job path.
    const std::vector<std::string> summary = lines(readText(job + "MDLX_SUM.TXT", &ok));
    if (!ok) {
        *error = "cannot read the summary report in " + job;
        return false;
    }
    const std::vector<std::string> tables = lines(readText(job + "MDLX_TBL.TXT", &ok));
    if (!ok) {
        *error = "cannot read the table report in " + job;
        return false;
    }
    // "Precision for numbers: 1E-05. Xdata was compared."
    double precision = 0;
    bool xdata = false;
    // The last matching line wins. When no line matches, precision stays 0 and xdata stays false.
    for (const std::string& line : summary) {
        const std::string key = "Precision for numbers: ";
        if (line.rfind(key, 0) != 0) continue;
        precision = std::strtod(line.c_str() + key.size(), nullptr);
        xdata = line.find("Xdata was compared") != std::string::npos;
    }
    std::string out = "{\n";
    out += "  \"old\": {\"path\": " + jsonString(nativeAbsolute(facts.oldFile)) + "},\n";
    out += "  \"new\": {\"path\": " + jsonString(nativeAbsolute(facts.newFile)) + "},\n";
    char number[64];
    // %.15g writes the value as a JSON number: a precision of 1E-05 gives 1e-05, and none found
    // gives 0.
    std::snprintf(number, sizeof number, "%.15g", precision);
    out += "  \"precision\": " + std::string(number) + ",\n";
    out += "  \"xdata_compared\": " + std::string(xdata ? "true" : "false") + ",\n";

    // The total starts at zeros, so entity_totals has all six keys even when the table or its
    // Total row is missing.
    CountRow total{"Total", {0, 0, 0, 0, 0, 0}};
    std::vector<CountRow> rows = countTable(summary, "Entities in Modelspace", &total);
    out += "  \"entities\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += std::string(i ? "," : "") + "\n    {\"type\": " + jsonString(rows[i].name) + ", " +
               countsJson(rows[i], kEntityColumns) + "}";
    out += rows.empty() ? "],\n" : "\n  ],\n";
    out += "  \"entity_totals\": {" + countsJson(total, kEntityColumns) + "},\n";
    // The tables table has no Total row that is read.
    rows = countTable(summary, "Tables ", nullptr);
    out += "  \"tables\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += std::string(i ? "," : "") + "\n    {\"table\": " + jsonString(rows[i].name) + ", " +
               countsJson(rows[i], kTableColumns) + "}";
    out += rows.empty() ? "],\n" : "\n  ],\n";

    // The table report: "[LAYERS]" sections of "NAME=CHANGED" lines.
    std::string section, changes;
    for (const std::string& line : tables) {
        // "[LAYERS]" sets the section to LAYERS; "[]" is only two characters long and is not taken
        // as a header.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // The last '=' splits the line, so "A=B=CHANGED" gives name "A=B" and change "CHANGED".
        // Lines before any section, in GENERAL, empty, starting with ';' or without '=' are
        // skipped.
        const std::size_t eq = line.rfind('=');
        if (section.empty() || section == "GENERAL" || line.empty() || line[0] == ';' ||
            eq == std::string::npos)
            continue;
        changes += std::string(changes.empty() ? "" : ",") +
                   "\n    {\"table\": " + jsonString(section) +
                   ", \"name\": " + jsonString(line.substr(0, eq)) +
                   ", \"change\": " + jsonString(line.substr(eq + 1)) + "}";
    }
    out += "  \"table_changes\": [" + changes + (changes.empty() ? "],\n" : "\n  ],\n");

    // Each list is read from the Windows path of the job directory, one difference drawing for
    // each list.
    out += "  \"added\": " + entityList(entitiesOf(facts.jobDir + L"MDLX_NAD.DWG")) + ",\n";
    out += "  \"erased\": " + entityList(entitiesOf(facts.jobDir + L"MDLX_ODL.DWG")) + ",\n";
    out += "  \"changed\": " + entityList(entitiesOf(facts.jobDir + L"MDLX_NCH.DWG")) + ",\n";

    std::string warnings;
    for (const std::string& line : lines(utf8(facts.warnings)))
        if (!line.empty()) warnings += std::string(warnings.empty() ? "" : ", ") + jsonString(line);
    out += "  \"warnings\": [" + warnings + "],\n";
    out += "  \"job_directory\": " + jsonString(job) + ",\n";
    out += "  \"results_folder\": " + jsonString(nativeAbsolute(facts.resultsFolder)) + "\n}\n";
    *json = out;
    return true;
}

// Pending standard output is flushed, the real descriptor is kept in saved_, and descriptor 1 is
// pointed at standard error. If dup fails, saved_ stays negative and print writes nothing.
JsonOutput::JsonOutput() {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

JsonOutput::~JsonOutput() {
    // Flushing before the restore sends buffered text to standard error, where it was printed.
    std::fflush(stdout);
    if (saved_ >= 0) {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
}

void JsonOutput::print(const std::string& text) const {
    // The flush sends text printed earlier to standard error before the document appears. write()
    // goes straight to the saved descriptor, loops over partial writes and stops at an error or a
    // zero-byte write.
    std::fflush(stdout);
    if (saved_ < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(saved_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

bool writeJsonSummary(const ComparisonFacts& facts, const JsonOutput& out) {
    std::string json, error;
    // The document is built in full first, so no file is written when a report cannot be read.
    if (!comparisonJson(facts, &json, &error)) {
        std::fprintf(stderr, "mdlx compare: %s\n", error.c_str());
        return false;
    }
    const std::string file = facts.resultsFolder + "/summary.json";
    bool written = false;
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        written = std::fwrite(json.data(), 1, json.size(), f) == json.size();
        // The result of fclose counts too, so a failure of the final flush also fails the write.
        written = std::fclose(f) == 0 && written;
    }
    if (!written) {
        std::fprintf(stderr, "mdlx compare: cannot write %s\n", file.c_str());
        return false;
    }
    // The document is printed only after the file was written in full.
    out.print(json);
    return true;
}

}  // namespace mdlx::hostapp

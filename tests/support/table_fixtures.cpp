// Table records for table-comparison fixtures, made and changed through the database API
// (and, where the API has no setter, through the record's groups), and readers for the two
// reports the table comparison writes.
#include "support/table_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "core/text.h"
#include "support/temp_dir.h"

namespace mdlx::test {

// Each edit helper opens the named record of its table for writing through editRecord; a name the
// table lacks fails the assertion there and `edit` is never called.
void editLayer(Drawing& d, const wchar_t* name,
               const std::function<void(AcDbLayerTableRecord*)>& edit) {
    editRecord<AcDbLayerTable, AcDbLayerTableRecord>(d, name, edit);
}

void editDimStyle(Drawing& d, const wchar_t* name,
                  const std::function<void(AcDbDimStyleTableRecord*)>& edit) {
    editRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(d, name, edit);
}

void editTextStyle(Drawing& d, const wchar_t* name,
                   const std::function<void(AcDbTextStyleTableRecord*)>& edit) {
    editRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(d, name, edit);
}

void editBlock(Drawing& d, const wchar_t* name,
               const std::function<void(AcDbBlockTableRecord*)>& edit) {
    editRecord<AcDbBlockTable, AcDbBlockTableRecord>(d, name, edit);
}

// Multiline styles are kept in a dictionary, not a symbol table, so the style is looked up under
// its key "Standard" there instead of going through editRecord.
void editStandardMlineStyle(Drawing& d, const std::function<void(AcDbMlineStyle*)>& edit) {
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(d.db()->getMLStyleDictionary(dict, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    Acad::ErrorStatus es = dict->getAt(L"Standard", id);
    // The dictionary is closed before the lookup's result is asserted, so a failed lookup does not
    // leave it open when the assertion returns from the function.
    dict->close();
    ASSERT_EQ(es, Acad::eOk);
    AcDbMlineStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForWrite), Acad::eOk);
    edit(style);
    EXPECT_EQ(style->close(), Acad::eOk);
}

namespace {

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

}  // namespace

void addLinetype(Drawing& d, const wchar_t* name, const char* description,
                 const std::vector<Dash>& dashes) {
    auto* record = new AcDbLinetypeTableRecord;
    // The pattern sums the magnitudes, so a dash of 0.5 and a gap of -0.25 give 0.75.
    double pattern = 0.0;
    for (const Dash& dash : dashes) pattern += std::fabs(dash.length);
    // The record's group list is overwritten as a whole, so nothing from its construction is kept;
    // the dash count (73) and the pattern length (40) come before the dashes they describe.
    std::vector<dxf::Group>& g = record->groups().items();
    g = {{0, "LTYPE"},
         {100, "AcDbSymbolTableRecord"},
         {100, "AcDbLinetypeTableRecord"},
         {2, utf8(name)},
         {70, "0"},
         {3, description},
         {72, "65"},
         {73, std::to_string(dashes.size())},
         {40, number(pattern)}};
    // Each dash writes its length (49) and flags (74); either the text bit (2) or the shape bit
    // (4) adds the shape number, scale, rotation and two zero offsets, and a text pointer then
    // adds group 9 after them.
    for (const Dash& dash : dashes) {
        g.push_back({49, number(dash.length)});
        g.push_back({74, std::to_string(dash.flags)});
        if (dash.flags & 6) {
            g.push_back({75, std::to_string(dash.shape)});
            g.push_back({46, number(dash.scale)});
            g.push_back({50, number(dash.rotation)});
            g.push_back({44, "0.0"});
            g.push_back({45, "0.0"});
        }
        if (dash.text) g.push_back({9, dash.text});
    }
    addRecord<AcDbLinetypeTable>(d, record);
}

void editLinetypeGroups(Drawing& d, const wchar_t* name,
                        const std::function<void(arx::GroupList&)>& edit) {
    // The edit works on the record's groups; changed() is then called and expected to succeed
    // before editRecord closes the record.
    editRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(d, name,
                                                           [&](AcDbLinetypeTableRecord* r) {
                                                               edit(r->groups());
                                                               EXPECT_EQ(r->changed(), Acad::eOk);
                                                           });
}

void addDimStyle(Drawing& d, const wchar_t* name) {
    auto* record = new AcDbDimStyleTableRecord;
    record->setName(name);
    addRecord<AcDbDimStyleTable>(d, record);
}

void addTextStyle(Drawing& d, const wchar_t* name, const wchar_t* font, bool shapeFile) {
    auto* record = new AcDbTextStyleTableRecord;
    record->setName(name);
    record->setFileName(font);
    record->setIsShapeFile(shapeFile);
    addRecord<AcDbTextStyleTable>(d, record);
}

void addLayerColored(Drawing& d, const wchar_t* name, int color) {
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(static_cast<std::uint16_t>(color));
    layer->setColor(c);
    addRecord<AcDbLayerTable>(d, layer);
}

void markXrefBlock(const std::string& nativePath, const std::string& name) {
    std::string text = readFile(nativePath);
    // The file's own line ends are kept: if any CR LF appears, every line is written back with CR
    // LF, otherwise with LF.
    std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t next = text.find('\n', pos);
        std::string line =
            text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = next == std::string::npos ? text.size() : next + 1;
    }
    auto code = [&](size_t i) { return std::atoi(lines[i].c_str()); };
    bool marked = false;
    // Lines pair up as code then value from the file's start; a BLOCK record starts at a code 0
    // whose value is BLOCK and runs until the next code 0. The scan starts two lines past the
    // BLOCK, so a flags index of 0 means the record had no code 70.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (code(i) != 0 || lines[i + 1] != "BLOCK") continue;
        size_t end = i + 2;
        bool named = false;
        size_t flags = 0;
        for (; end + 1 < lines.size() && code(end) != 0; end += 2) {
            if (code(end) == 2 && lines[end + 1] == name) named = true;
            if (code(end) == 70) flags = end;
        }
        // Only the first BLOCK with both the wanted name (group 2) and a flags group is changed:
        // its flags become 4 and a group 1 path goes just before the next code 0, e.g. the name
        // "X" gets C:\xref\X.dwg.
        if (!named || flags == 0) continue;
        lines[flags + 1] = "4";
        lines.insert(lines.begin() + end, {"  1", "C:\\xref\\" + name + ".dwg"});
        marked = true;
        break;
    }
    EXPECT_TRUE(marked) << name;
    std::string out;
    for (auto& l : lines) out += l + eol;
    writeFile(nativePath, out);
}

std::vector<std::string> reportSection(const std::string& report, const std::string& name) {
    std::vector<std::string> lines;
    // The heading is matched together with the CR LF before and after it; when it is absent, one
    // marker line naming the section is returned, so a comparison of lines shows which section was
    // missing.
    size_t at = report.find("\r\n[" + name + "]\r\n");
    if (at == std::string::npos) return {"<no section " + name + ">"};
    // The heading takes six characters besides the name ("\r\n[" and "]\r\n"), so for "BLOCKS"
    // reading starts 12 characters after the match. The section ends at an empty line or where no
    // further CR LF follows.
    size_t pos = at + name.size() + 6;
    while (pos < report.size()) {
        size_t next = report.find("\r\n", pos);
        if (next == std::string::npos || next == pos) break;
        lines.push_back(report.substr(pos, next - pos));
        pos = next + 2;
    }
    return lines;
}

std::string tablesRow(const std::string& summary, const std::string& label) {
    // The label is searched only after the Tables heading and must be followed by a space. The row
    // is returned without its CR LF, or up to the end of the text when none follows, since substr
    // clamps an over-long count.
    size_t tables = summary.find("\r\nTables ");
    if (tables == std::string::npos) return "";
    size_t at = summary.find("\r\n" + label + " ", tables);
    if (at == std::string::npos) return "";
    return summary.substr(at + 2, summary.find("\r\n", at + 2) - at - 2);
}

}  // namespace mdlx::test

// Fixture helpers for the table comparison: records of the symbol tables added or edited
// in a fixture drawing, external-drawing block definitions, and readers for the table
// detail report and the Tables section of the summary report.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arx/tables/block_table.h"
#include "arx/tables/dictionary.h"
#include "arx/tables/dim_style.h"
#include "arx/tables/records.h"
#include "support/drawing_builder.h"

namespace mdlx::test {

// Opens the record `name` of the table kind `Table` for writing and hands it to `edit`.
template <class Table, class Record>
void editRecord(Drawing& d, const wchar_t* name, const std::function<void(Record*)>& edit) {
    Table* table = nullptr;
    ASSERT_EQ(d.db()->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    Record* record = nullptr;
    Acad::ErrorStatus es = table->getAt(name, record, AcDb::kForWrite);
    table->close();
    ASSERT_EQ(es, Acad::eOk);
    edit(record);
    EXPECT_EQ(record->close(), Acad::eOk);
}

// Adds `record` (made with `new`, named) to the table kind `Table`.
template <class Table>
void addRecord(Drawing& d, AcDbSymbolTableRecord* record) {
    Table* table = nullptr;
    ASSERT_EQ(d.db()->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(table->add(record), Acad::eOk);
    record->close();
    table->close();
}

void editLayer(Drawing& d, const wchar_t* name,
               const std::function<void(AcDbLayerTableRecord*)>& edit);
void editDimStyle(Drawing& d, const wchar_t* name,
                  const std::function<void(AcDbDimStyleTableRecord*)>& edit);
void editTextStyle(Drawing& d, const wchar_t* name,
                   const std::function<void(AcDbTextStyleTableRecord*)>& edit);
void editBlock(Drawing& d, const wchar_t* name,
               const std::function<void(AcDbBlockTableRecord*)>& edit);
// The multiline style STANDARD, open for writing.
void editStandardMlineStyle(Drawing& d, const std::function<void(AcDbMlineStyle*)>& edit);

// A dash of a linetype: its length, its shape or text (flags 74: 1 UCS-oriented,
// 2 text, 4 shape), and the shape's number, scale and rotation (degrees).
struct Dash {
    double length = 0.0;
    int flags = 0;
    int shape = 0;
    const char* text = nullptr;
    double scale = 1.0;
    double rotation = 0.0;
};
// A linetype with a description and dashes; the pattern length is the sum of the dash
// lengths' magnitudes.
void addLinetype(Drawing& d, const wchar_t* name, const char* description,
                 const std::vector<Dash>& dashes);
// Changes a linetype's groups (codes 3, 49, 74, ... as in the drawing file).
void editLinetypeGroups(Drawing& d, const wchar_t* name,
                        const std::function<void(mdlx::arx::GroupList&)>& edit);
void addDimStyle(Drawing& d, const wchar_t* name);
void addTextStyle(Drawing& d, const wchar_t* name, const wchar_t* font, bool shapeFile = false);
void addLayerColored(Drawing& d, const wchar_t* name, int color);

// Makes the block definition `name` of the drawing file at the Windows path an attached
// external drawing (its BLOCK flags 4, with a path).
void markXrefBlock(const std::string& nativePath, const std::string& name);

// The lines of the table detail report's section `name` ("BLOCKS", ...), without its
// heading; the report is the file's text with CR LF line ends.
std::vector<std::string> reportSection(const std::string& report, const std::string& name);
// The Tables section row of `label`, or "".
std::string tablesRow(const std::string& summary, const std::string& label);

}  // namespace mdlx::test

// The table comparison of a compare job: block definitions, dimension styles, layers,
// linetypes, multiline styles, text styles and the selected header variables of the two
// side databases, written to the table detail report and the Tables section of the
// summary report.
//
// The driver (CL_tables.cpp) runs the comparisons in a fixed order; the symbol tables are
// compared in CL_tables_symbols.cpp, the header variables in CL_tables_variables.cpp. All
// report through the unit name "CL_tables"; each file numbers its checks from its own base
// (see CL_INTERNAL_ERROR). A comparison
// answers false only after it has reported an internal error (or, for a block definition's
// contents, after entity matching has reported its own failure).
#pragma once

#include "arx/db/object_id.h"
#include "arx/ge/geometry.h"
#include "arx/header/color.h"
#include "calc/CL_new.h"

// Internal error of unit CL_tables at this check.
#define CL_TABLES_ERROR() CL_INTERNAL_ERROR(L"CL_tables")

// The ReportUnchanged setting of the current run: list entries that compare equal.
extern bool reportUnchanged;

// The four counts of one table; each entry counts in exactly one.
struct TableCounts {
    int added = 0;
    int changed = 0;
    int deleted = 0;
    int unchanged = 0;
};

// Writes one row of the Tables section of the summary report and marks the tables changed
// when anything was added, changed or deleted.
void WriteTablesRow(const wchar_t* label, int added, int changed, int deleted, int unchanged);
// Writes the closing rule of the Tables section and the empty lines after it.
void CloseTablesSection();

// Table detail report lines. WriteSectionHeading writes an empty line and "[name]".
void WriteSectionHeading(const wchar_t* name);
// Counts a compared entry and writes its CHANGED line, or its UNCHANGED line when asked.
void ReportCompared(const wchar_t* name, bool same, TableCounts& counts);
void ReportDeleted(const wchar_t* name, TableCounts& counts);
void ReportAdded(const wchar_t* name, TableCounts& counts);

// Comparison primitives; reals compare by SameReal (CL_new.h).
bool SamePoint2d(const AcGePoint2d& a, const AcGePoint2d& b);
bool SamePoint2d(const AcGeVector2d& a, const AcGeVector2d& b);
bool SamePoint3d(const AcGePoint3d& a, const AcGePoint3d& b);
bool SamePoint3d(const AcGeVector3d& a, const AcGeVector3d& b);
// Texts equal when only the letters A to Z and a to z are folded; null is the empty text.
bool SameText(const wchar_t* a, const wchar_t* b);
// Colours compared by their colour index.
bool SameColorIndex(const AcCmColor& a, const AcCmColor& b);
// Two references to symbol table records (old side, new side): both null are the same,
// one null differs, else the records' names are compared as texts. False after an
// internal error (a record that cannot be opened, named or closed).
bool SameRecordName(AcDbObjectId oldId, AcDbObjectId newId, bool& same);
// The same for references to multiline styles, by the styles' names.
bool SameMlineStyleName(AcDbObjectId oldId, AcDbObjectId newId, bool& same);

// The comparisons, in the order the driver runs them. Each writes its section of the table
// detail report and its row of the Tables section.
bool CompareBlocks();
bool CompareDimStyles();
bool CompareLayers();
bool CompareLinetypes();
bool CompareMlineStyles();
bool CompareTextStyles();
// The header variables chosen by the variable selection file (the VarFile setting).
bool CompareVariables();

// The table comparison driver: the run over all tables, the Tables section of the summary
// report, the entry lines of the table detail report and the comparison primitives that
// the table and variable comparisons share.
#include "calc/CL_tables.h"

#include <cmath>

#include "Shared/SH_registry.h"
#include "arx/objects/open_object.h"
#include "arx/tables/dictionary.h"
#include "arx/tables/symbol_table.h"
#include "win/crt_stdio.h"

// Read from the "ReportUnchanged" setting at the start of each CompareTables run; when false, no
// UNCHANGED lines reach the table detail report.
bool reportUnchanged = false;

namespace {

constexpr int kCheckBase = 0;

const wchar_t* const kRule =
    L"----------------------------------------------------------------------------\n";

// Set by WriteTablesRow; handed to the job at the end of the run.
bool anyTableChanged = false;

// Same cell format as the entity section: nine characters, with a dot for zero.
void WriteCell(int value) {
    if (value != 0)
        fwprintf(pSummaryReport, L"  %7d", value);
    else
        fwprintf(pSummaryReport, L"        .");
}

// Only A to Z are folded, so 'É' and 'é' stay different.
wchar_t FoldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

// Old DWG is changed + deleted + unchanged, and New DWG is added + changed + unchanged. For
// example, 1 added, 2 changed, 0 deleted and 7 unchanged give 9 and 10.
void WriteTablesRow(const wchar_t* label, int added, int changed, int deleted, int unchanged) {
    fwprintf(pSummaryReport, L"%-22s", label);
    WriteCell(changed + deleted + unchanged);
    WriteCell(deleted);
    WriteCell(added);
    WriteCell(changed);
    WriteCell(unchanged);
    WriteCell(added + changed + unchanged);
    fwprintf(pSummaryReport, L"\n");
    // Any added, changed or deleted entry marks the run as changed.
    if (added + changed + deleted != 0) anyTableChanged = true;
}

void CloseTablesSection() {
    fwprintf(pSummaryReport, L"%s\n\n\n", kRule);
}

void WriteSectionHeading(const wchar_t* name) {
    fwprintf(pTableReport, L"\n[%s]\n", name);
}

// Every entry is counted; unchanged ones are written only when reportUnchanged is set.
void ReportCompared(const wchar_t* name, bool same, TableCounts& counts) {
    if (same) {
        ++counts.unchanged;
        if (reportUnchanged) fwprintf(pTableReport, L"%s=UNCHANGED\n", name);
    } else {
        ++counts.changed;
        fwprintf(pTableReport, L"%s=CHANGED\n", name);
    }
}

void ReportDeleted(const wchar_t* name, TableCounts& counts) {
    ++counts.deleted;
    fwprintf(pTableReport, L"%s=DELETED\n", name);
}

void ReportAdded(const wchar_t* name, TableCounts& counts) {
    ++counts.added;
    fwprintf(pTableReport, L"%s=ADDED\n", name);
}

bool SamePoint2d(const AcGePoint2d& a, const AcGePoint2d& b) {
    return SameReal(a.x, b.x) && SameReal(a.y, b.y);
}

bool SamePoint2d(const AcGeVector2d& a, const AcGeVector2d& b) {
    return SameReal(a.x, b.x) && SameReal(a.y, b.y);
}

bool SamePoint3d(const AcGePoint3d& a, const AcGePoint3d& b) {
    return SameReal(a.x, b.x) && SameReal(a.y, b.y) && SameReal(a.z, b.z);
}

bool SamePoint3d(const AcGeVector3d& a, const AcGeVector3d& b) {
    return SameReal(a.x, b.x) && SameReal(a.y, b.y) && SameReal(a.z, b.z);
}

// A null text compares as empty; texts of different length differ, so "ab" and "abc" do not match.
bool SameText(const wchar_t* a, const wchar_t* b) {
    if (!a) a = L"";
    if (!b) b = L"";
    for (; *a && *b; ++a, ++b)
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
    return *a == *b;
}

// Only the colour index values are compared.
bool SameColorIndex(const AcCmColor& a, const AcCmColor& b) {
    return a.colorIndex() == b.colorIndex();
}

// Null ids match only each other. If a name cannot be read, `same` keeps its value and an error is
// returned, as it is for a failed close.
bool SameRecordName(AcDbObjectId oldId, AcDbObjectId newId, bool& same) {
    if (oldId.isNull() || newId.isNull()) {
        same = oldId.isNull() && newId.isNull();
        return true;
    }
    AcDbSymbolTableRecord* oldRecord = nullptr;
    AcDbSymbolTableRecord* newRecord = nullptr;
    if (acdbOpenObject(oldRecord, oldId, AcDb::kForRead) != Acad::eOk) return CL_TABLES_ERROR();
    if (acdbOpenObject(newRecord, newId, AcDb::kForRead) != Acad::eOk) {
        oldRecord->close();
        return CL_TABLES_ERROR();
    }
    const wchar_t* oldName = nullptr;
    const wchar_t* newName = nullptr;
    bool named =
        oldRecord->getName(oldName) == Acad::eOk && newRecord->getName(newName) == Acad::eOk;
    if (named) same = SameText(oldName, newName);
    // Both records are closed before either close result is judged.
    bool closed = newRecord->close() == Acad::eOk;
    closed = oldRecord->close() == Acad::eOk && closed;
    if (!named || !closed) return CL_TABLES_ERROR();
    return true;
}

// Works like SameRecordName, but for multiline styles, whose names come from name().
bool SameMlineStyleName(AcDbObjectId oldId, AcDbObjectId newId, bool& same) {
    if (oldId.isNull() || newId.isNull()) {
        same = oldId.isNull() && newId.isNull();
        return true;
    }
    AcDbMlineStyle* oldStyle = nullptr;
    AcDbMlineStyle* newStyle = nullptr;
    if (acdbOpenObject(oldStyle, oldId, AcDb::kForRead) != Acad::eOk) return CL_TABLES_ERROR();
    if (acdbOpenObject(newStyle, newId, AcDb::kForRead) != Acad::eOk) {
        oldStyle->close();
        return CL_TABLES_ERROR();
    }
    same = SameText(oldStyle->name(), newStyle->name());
    bool closed = newStyle->close() == Acad::eOk;
    closed = oldStyle->close() == Acad::eOk && closed;
    if (!closed) return CL_TABLES_ERROR();
    return true;
}

// Resets the change flag so an earlier run does not carry over, then writes the Tables heading and
// runs the comparisons in a fixed order. The first one that fails ends the run before the section
// is closed. tablesChanged is taken from anyTableChanged, which in this file only WriteTablesRow
// sets.
bool CompareTables(bool& tablesChanged) {
    tablesChanged = false;
    anyTableChanged = false;
    int setting = 0;
    // Failing to read the setting is an internal error.
    if (!SH_ReadInt(L"ReportUnchanged", &setting)) return CL_TABLES_ERROR();
    reportUnchanged = setting != 0;
    if (!reportUnchanged) fwprintf(pTableReport, L";Unchanged entries are not listed\n");
    fwprintf(pSummaryReport,
             L"Tables                  Old DWG  Deleted    Added  Changed  Unchngd  New DWG\n");
    fwprintf(pSummaryReport, L"%s", kRule);

    using Comparison = bool (*)();
    for (Comparison compare : {CompareBlocks, CompareDimStyles, CompareLayers, CompareLinetypes,
                               CompareMlineStyles, CompareTextStyles, CompareVariables}) {
        if (!compare()) return CL_TABLES_ERROR();
    }
    CloseTablesSection();
    tablesChanged = anyTableChanged;
    return true;
}

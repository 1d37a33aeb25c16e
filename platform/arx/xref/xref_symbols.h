// What overlaying and binding share: the block name of a reference, the symbols that stay
// the host's own, and lookups in a database's tables and block definitions.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::arx::xref {

// The tables whose records an external drawing brings along as dependent symbols.
extern const char* const kSymbolTables[4];  // LAYER, LTYPE, STYLE, DIMSTYLE

// The block name taken from a name or a path: its last component without the extension
// ("C:\job\MDLX_OUN.DWG" gives "MDLX_OUN").
std::wstring blockNameFrom(const std::wstring& nameOrPath);

// Whether a record of `table` with this upper-case name is the host's own in every
// drawing (layers 0 and DEFPOINTS, linetypes BYBLOCK, BYLAYER and CONTINUOUS, system
// records whose names begin with "*"): references to it go to the host's record of that
// name.
bool isSharedSymbol(const std::string& table, const std::string& upperName);

// The records of `table` of `db` that are not erased, by upper-case name (the first of a
// name).
std::unordered_map<std::string, db::ObjectRecord*> recordsByName(AcDbDatabase& db,
                                                                 const char* table);
std::vector<db::ObjectRecord*> liveRecords(AcDbDatabase& db, const char* table);

// The flags (70) of the BLOCK entity that opens a block definition; 0 without one.
long long blockFlags(AcDbDatabase& db, const db::ObjectRecord* btr);
// Sets the flags, the external path (1) and, when given, the base point of that BLOCK.
void setBlockBegin(AcDbDatabase& db, const db::ObjectRecord* btr, long long flags,
                   const std::string& path, const double* base = nullptr);

// Whether a block definition is a layout (model or paper space).
bool isLayoutBlock(const db::ObjectRecord& btr);
bool isAnonymousBlock(AcDbDatabase& db, const db::ObjectRecord& btr);

}  // namespace mdlx::arx::xref

// Symbol table records found by table and name, and the name of a record, for the
// platform's own layers.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/tables/symbol_table.h"

namespace mdlx::arx {
// The record of table `tableName` ("LAYER", ...) named `name` in `db`, or null.
db::ObjectRecord* findTableRecord(AcDbDatabase* db, std::string_view tableName,
                                  std::string_view name);
// The name of a table record or of a named object (group 2, or 3 for multiline styles).
std::string recordName(const db::ObjectRecord& r);
}  // namespace mdlx::arx

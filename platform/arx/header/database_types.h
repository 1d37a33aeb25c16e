// The types that AcDbDatabase's table and header-variable members use, and the table of
// header variables, so that database.h can declare those members
// (header/database_members.inc) and callers can use the values.
#pragma once

#include "arx/ge/geometry.h"
#include "arx/header/color.h"
#include "arx/header/date.h"
#include "arx/header/header_variable_table.h"
#include "arx/objects/acdb_enums.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbTextStyleTable;
class AcDbLinetypeTable;
class AcDbDimStyleTable;
class AcDbViewTable;
class AcDbViewportTable;
class AcDbUCSTable;
class AcDbRegAppTable;
class AcDbDictionary;

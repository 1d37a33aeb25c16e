// Reading and writing header variables of a database by their DXF names.
//
// A variable's value is the groups after its 9 group in the HEADER section. Reads fall
// back to `dflt` when the drawing does not carry the variable (or carries a value that is
// not a number); writes add the variable when it is missing.
#pragma once

#include "arx/db/object_id.h"
#include "arx/ge/geometry.h"
#include "arx/header/color.h"
#include "arx/header/date.h"
#include "arx/runtime/status.h"

class AcDbDatabase;

namespace mdlx::arx::hv {

long long integer(const AcDbDatabase& db, const char* var, long long dflt);
double real(const AcDbDatabase& db, const char* var, double dflt);
AcCmColor color(const AcDbDatabase& db, const char* var, int dflt);
AcGePoint2d point2d(const AcDbDatabase& db, const char* var, AcGePoint2d dflt);
AcGePoint3d point3d(const AcDbDatabase& db, const char* var, AcGePoint3d dflt);
AcGeVector3d vector3d(const AcDbDatabase& db, const char* var, AcGeVector3d dflt);
AcDbDate date(const AcDbDatabase& db, const char* var);
// The record of `table` (or, for "ACAD_MLINESTYLE", the multiline style) that the name
// held in `var` names; `dflt` is the name when the drawing does not carry the variable.
AcDbObjectId reference(const AcDbDatabase& db, const char* var, const char* table,
                       const char* dflt);
// A text kept by the database until the variable is read again.
const wchar_t* text(const AcDbDatabase& db, const char* var);
// A new copy (release with acutDelBuffer). Fault `point` ("getHyperlinkBase", ...).
Acad::ErrorStatus allocText(const AcDbDatabase& db, const char* point, const char* var,
                            wchar_t*& value);

Acad::ErrorStatus setInteger(AcDbDatabase& db, const char* var, int code, long long value);
Acad::ErrorStatus setReal(AcDbDatabase& db, const char* var, int code, double value);
Acad::ErrorStatus setPoint(AcDbDatabase& db, const char* var, int dims, double x, double y,
                           double z);

}  // namespace mdlx::arx::hv

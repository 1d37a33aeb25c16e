// The header variable accessors of AcDbDatabase: the plain ones expanded from the table in
// header_variable_table.h, then the two that hand over a new copy of a text.
#include "arx/db/database.h"
#include "arx/header/header_access.h"
#include "arx/header/header_variable_table.h"

namespace hv = mdlx::arx::hv;

namespace {

// The point accessors of the table pick the reader and the writer by the value's type.
AcGePoint2d readPoint(const AcDbDatabase& db, const char* var, AcGePoint2d dflt) {
    // The MDLX_HV_POINT macro calls readPoint with the table's default, so overload resolution on
    // the default's type picks the 2D, 3D or vector reader.
    return hv::point2d(db, var, dflt);
}
AcGePoint3d readPoint(const AcDbDatabase& db, const char* var, AcGePoint3d dflt) {
    return hv::point3d(db, var, dflt);
}
AcGeVector3d readPoint(const AcDbDatabase& db, const char* var, AcGeVector3d dflt) {
    return hv::vector3d(db, var, dflt);
}
// A 2D point passes dims 2, so the 0.0 for z is never written.
Acad::ErrorStatus writePoint(AcDbDatabase& db, const char* var, const AcGePoint2d& value) {
    return hv::setPoint(db, var, 2, value.x, value.y, 0.0);
}
Acad::ErrorStatus writePoint(AcDbDatabase& db, const char* var, const AcGePoint3d& value) {
    return hv::setPoint(db, var, 3, value.x, value.y, value.z);
}
// A vector is written exactly like a 3D point, with groups 10, 20 and 30.
Acad::ErrorStatus writePoint(AcDbDatabase& db, const char* var, const AcGeVector3d& value) {
    return hv::setPoint(db, var, 3, value.x, value.y, value.z);
}

}  // namespace

// The getter is true for any nonzero stored value, e.g. "2"; the setter always writes 0 or 1,
// under the table's code (70 or 290).
#define MDLX_HV_BOOL(get, set, var, code, dflt)                                 \
    bool AcDbDatabase::get() const {                                            \
        return hv::integer(*this, var, dflt) != 0;                              \
    }                                                                           \
    Acad::ErrorStatus AcDbDatabase::set(bool value) {                           \
        return hv::setInteger(*this, var, code, static_cast<long long>(value)); \
    }
// The stored long long is narrowed to T by static_cast, so a value outside T's range does not
// round-trip. The same macro serves the enumeration list and dimdsep, whose wchar_t is stored as
// its character code (default 46).
#define MDLX_HV_INTEGER(T, get, set, var, code, dflt)                           \
    T AcDbDatabase::get() const {                                               \
        return static_cast<T>(hv::integer(*this, var, dflt));                   \
    }                                                                           \
    Acad::ErrorStatus AcDbDatabase::set(T value) {                              \
        return hv::setInteger(*this, var, code, static_cast<long long>(value)); \
    }
// A missing or non-numeric value reads as the table's default; writes use the table's code, 40 or
// 50.
#define MDLX_HV_REAL(get, set, var, code, dflt)         \
    double AcDbDatabase::get() const {                  \
        return hv::real(*this, var, dflt);              \
    }                                                   \
    Acad::ErrorStatus AcDbDatabase::set(double value) { \
        return hv::setReal(*this, var, code, value);    \
    }
// A colour is written as its index (62), a date as its Julian day (40).
#define MDLX_HV_COLOR(get, set, var, dflt)                         \
    AcCmColor AcDbDatabase::get() const {                          \
        return hv::color(*this, var, dflt);                        \
    }                                                              \
    Acad::ErrorStatus AcDbDatabase::set(const AcCmColor& value) {  \
        return hv::setInteger(*this, var, 62, value.colorIndex()); \
    }
// T must be one of the three types readPoint and writePoint are overloaded for, or expansion fails
// to compile.
#define MDLX_HV_POINT(T, get, set, var, dflt)             \
    T AcDbDatabase::get() const {                         \
        return readPoint(*this, var, dflt);               \
    }                                                     \
    Acad::ErrorStatus AcDbDatabase::set(const T& value) { \
        return writePoint(*this, var, value);             \
    }
// The setter writes the Julian day under code 40, which the getter reads back through hv::real.
#define MDLX_HV_DATE(get, set, var)                              \
    AcDbDate AcDbDatabase::get() const {                         \
        return hv::date(*this, var);                             \
    }                                                            \
    Acad::ErrorStatus AcDbDatabase::set(const AcDbDate& value) { \
        return hv::setReal(*this, var, 40, value.julian());      \
    }
// References are read only: this macro generates no setter.
#define MDLX_HV_REFERENCE(get, var, table, dflt)       \
    AcDbObjectId AcDbDatabase::get() const {           \
        return hv::reference(*this, var, table, dflt); \
    }
// The pointer is shared per database and variable and is replaced by the next read of the same
// variable.
#define MDLX_HV_TEXT(get, var)                 \
    const wchar_t* AcDbDatabase::get() const { \
        return hv::text(*this, var);           \
    }

// The enumeration list shares the integer macro because its rows have the same six columns.
MDLX_HEADER_BOOLS(MDLX_HV_BOOL)
MDLX_HEADER_INTEGERS(MDLX_HV_INTEGER)
MDLX_HEADER_ENUMS(MDLX_HV_INTEGER)
MDLX_HEADER_REALS(MDLX_HV_REAL)
MDLX_HEADER_COLORS(MDLX_HV_COLOR)
MDLX_HEADER_POINTS(MDLX_HV_POINT)
MDLX_HEADER_DATES(MDLX_HV_DATE)
MDLX_HEADER_REFERENCES(MDLX_HV_REFERENCE)
MDLX_HEADER_TEXTS(MDLX_HV_TEXT)

Acad::ErrorStatus AcDbDatabase::getHyperlinkBase(wchar_t*& value) const {
    // On the fault point, value is null and the result is eOk's opposite, eOutOfMemory; otherwise
    // value owns a new copy.
    return hv::allocText(*this, "getHyperlinkBase", "$HYPERLINKBASE", value);
}

Acad::ErrorStatus AcDbDatabase::getProjectName(wchar_t*& value) const {
    // Same contract as getHyperlinkBase, under its own fault point.
    return hv::allocText(*this, "getProjectName", "$PROJECTNAME", value);
}

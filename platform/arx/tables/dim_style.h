// Dimension styles (DIMSTYLE records) and their table.
//
// Each dimension variable is read from the record's group of the code the drawing format
// gives it, with the value a new imperial drawing gives it when the record leaves it out.
// Arrow blocks and the text style are handle references (340 to 344).
#pragma once

#include "arx/entities/entity.h"
#include "arx/header/color.h"
#include "arx/tables/symbol_table.h"

// name, DXF code, default
#define MDLX_DIMSTYLE_REALS(X)                                                                  \
    X(dimscale, 40, 1.0)                                                                        \
    X(dimasz, 41, 0.18)                                                                         \
    X(dimexo, 42, 0.0625) X(dimdli, 43, 0.38) X(dimexe, 44, 0.18) X(dimrnd, 45, 0.0)            \
        X(dimdle, 46, 0.0) X(dimtp, 47, 0.0) X(dimtm, 48, 0.0) X(dimtxt, 140, 0.18)             \
            X(dimcen, 141, 0.09) X(dimtsz, 142, 0.0) X(dimaltf, 143, 25.4) X(dimlfac, 144, 1.0) \
                X(dimtvp, 145, 0.0) X(dimtfac, 146, 1.0) X(dimgap, 147, 0.09)                   \
                    X(dimaltrnd, 148, 0.0)
// The booleans are stored as integer groups. The defaults are 0 or 1.
#define MDLX_DIMSTYLE_BOOLS(X)                                                            \
    X(dimtol, 71, 0)                                                                      \
    X(dimlim, 72, 0)                                                                      \
    X(dimtih, 73, 1) X(dimtoh, 74, 1) X(dimse1, 75, 0) X(dimse2, 76, 0) X(dimalt, 170, 0) \
        X(dimtofl, 172, 0) X(dimsah, 173, 0) X(dimtix, 174, 0) X(dimsoxd, 175, 0)         \
            X(dimsd1, 281, 0) X(dimsd2, 282, 0) X(dimupt, 288, 0)
// Integer variables with their codes and defaults.
#define MDLX_DIMSTYLE_INTS(X)                                                                    \
    X(dimtad, 77, 0)                                                                             \
    X(dimzin, 78, 0)                                                                             \
    X(dimazin, 79, 0) X(dimaltd, 171, 2) X(dimadec, 179, 0) X(dimdec, 271, 4) X(dimtdec, 272, 4) \
        X(dimaltu, 273, 2) X(dimalttd, 274, 2) X(dimaunit, 275, 0) X(dimfrac, 276, 0)            \
            X(dimlunit, 277, 2) X(dimtmove, 279, 0) X(dimjust, 280, 0) X(dimtolj, 283, 1)        \
                X(dimtzin, 284, 0) X(dimaltz, 285, 0) X(dimalttz, 286, 0) X(dimatfit, 289, 3)
// The colours are stored as index groups only, with default index 0.
#define MDLX_DIMSTYLE_COLORS(X) X(dimclrd, 176, 0) X(dimclre, 177, 0) X(dimclrt, 178, 0)
// References are 340 to 344 handles. They have no default and no setter.
#define MDLX_DIMSTYLE_REFS(X) \
    X(dimtxsty, 340) X(dimldrblk, 341) X(dimblk, 342) X(dimblk1, 343) X(dimblk2, 344)

// Its accessors are generated from the lists above. Each variable name doubles as its getter name,
// and set plus that name is its setter.
class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbDimStyleTableRecord)
public:
    AcDbDimStyleTableRecord();

// These declaration forms are undefined right after use, so dim_style.cpp can define its own
// macros of the same names without a clash.
#define MDLX_DS_REAL(n, c, d) \
    double n() const;         \
    Acad::ErrorStatus set##n(double v);
#define MDLX_DS_BOOL(n, c, d) \
    bool n() const;           \
    Acad::ErrorStatus set##n(bool v);
#define MDLX_DS_INT(n, c, d) \
    int n() const;           \
    Acad::ErrorStatus set##n(int v);
#define MDLX_DS_COLOR(n, c, d) \
    AcCmColor n() const;       \
    Acad::ErrorStatus set##n(const AcCmColor& v);
#define MDLX_DS_REF(n, c) AcDbObjectId n() const;
    MDLX_DIMSTYLE_REALS(MDLX_DS_REAL)
    MDLX_DIMSTYLE_BOOLS(MDLX_DS_BOOL)
    MDLX_DIMSTYLE_INTS(MDLX_DS_INT)
    MDLX_DIMSTYLE_COLORS(MDLX_DS_COLOR)
    MDLX_DIMSTYLE_REFS(MDLX_DS_REF)
#undef MDLX_DS_REAL
#undef MDLX_DS_BOOL
#undef MDLX_DS_INT
#undef MDLX_DS_COLOR
#undef MDLX_DS_REF
    // The host's spellings of the colour setters.
    Acad::ErrorStatus setDimclrd(const AcCmColor& v) {
        // Each forwards to the generated lower-case setter, keeping its write check and its
        // status.
        return setdimclrd(v);
    }
    Acad::ErrorStatus setDimclre(const AcCmColor& v) {
        return setdimclre(v);
    }
    Acad::ErrorStatus setDimclrt(const AcCmColor& v) {
        return setdimclrt(v);
    }
    AcDb::LineWeight dimlwd() const;
    AcDb::LineWeight dimlwe() const;
    wchar_t dimdsep() const;
    // Valid while the record stays open.
    const wchar_t* dimapost() const;
    const wchar_t* dimpost() const;

protected:
    // This string must match kDs in dim_style.cpp, since both name the section that holds the
    // record's variables.
    const char* recordMarker() const override {
        return "AcDbDimStyleTableRecord";
    }

private:
    // These caches keep the returned text of dimapost and dimpost alive.
    mutable std::wstring apost_;
    mutable std::wstring post_;
};

// Pairs the table type and its iterator with this record type.
MDLX_DB_TABLE(AcDbDimStyleTable, AcDbDimStyleTableIterator, AcDbDimStyleTableRecord);

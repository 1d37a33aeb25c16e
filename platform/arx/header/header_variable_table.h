// The header variables AcDbDatabase gives plain accessors for, as data: for each, the
// accessor names, the DXF variable in the HEADER section, the group code its value is
// written with and the value a new drawing gives it when the drawing leaves it out.
//
// Each list is an X-macro: expanding it with a macro X of the list's columns declares the
// accessors in AcDbDatabase (database_members.inc) and defines them (header_variables.cpp).
// A variable whose accessor does not follow one of these shapes is written by hand there.
#pragma once

// clang-format off

// Switches: getter, setter, DXF name, group code, default (0 or 1).
#define MDLX_HEADER_BOOLS(X)                                          \
    X(angdir,            setAngdir,            "$ANGDIR",     70,  0) \
    X(attreq,            setAttreq,            "$ATTREQ",     70,  1) \
    X(blipmode,          setBlipmode,          "$BLIPMODE",   70,  0) \
    X(dimalt,            setDimalt,            "$DIMALT",     70,  0) \
    X(dimaso,            setDimaso,            "$DIMASO",     70,  1) \
    X(dimlim,            setDimlim,            "$DIMLIM",     70,  0) \
    X(dimsah,            setDimsah,            "$DIMSAH",     70,  0) \
    X(dimsd1,            setDimsd1,            "$DIMSD1",     70,  0) \
    X(dimsd2,            setDimsd2,            "$DIMSD2",     70,  0) \
    X(dimse1,            setDimse1,            "$DIMSE1",     70,  0) \
    X(dimse2,            setDimse2,            "$DIMSE2",     70,  0) \
    X(dimsho,            setDimsho,            "$DIMSHO",     70,  1) \
    X(dimsoxd,           setDimsoxd,           "$DIMSOXD",    70,  0) \
    X(dimtih,            setDimtih,            "$DIMTIH",     70,  1) \
    X(dimtix,            setDimtix,            "$DIMTIX",     70,  0) \
    X(dimtofl,           setDimtofl,           "$DIMTOFL",    70,  0) \
    X(dimtoh,            setDimtoh,            "$DIMTOH",     70,  1) \
    X(dimtol,            setDimtol,            "$DIMTOL",     70,  0) \
    X(dimupt,            setDimupt,            "$DIMUPT",     70,  0) \
    X(dispSilh,          setDispSilh,          "$DISPSILH",   70,  0) \
    X(fillmode,          setFillmode,          "$FILLMODE",   70,  1) \
    X(limcheck,          setLimcheck,          "$LIMCHECK",   70,  0) \
    X(lineWeightDisplay, setLineWeightDisplay, "$LWDISPLAY",  290, 0) \
    X(mirrtext,          setMirrtext,          "$MIRRTEXT",   70,  0) \
    X(oleStartUp,        setOleStartUp,        "$OLESTARTUP", 290, 0) \
    X(orthomode,         setOrthomode,         "$ORTHOMODE",  70,  0) \
    X(plineEllipse,      setPlineEllipse,      "$PELLIPSE",   70,  0) \
    X(plinegen,          setPlinegen,          "$PLINEGEN",   70,  0) \
    X(psltscale,         setPsltscale,         "$PSLTSCALE",  70,  1) \
    X(qtextmode,         setQtextmode,         "$QTEXTMODE",  70,  0) \
    X(regenmode,         setRegenmode,         "$REGENMODE",  70,  1) \
    X(skpoly,            setSkpoly,            "$SKPOLY",     70,  0) \
    X(splframe,          setSplframe,          "$SPLFRAME",   70,  0) \
    X(tilemode,          setTilemode,          "$TILEMODE",   70,  1) \
    X(usrtimer,          setUsrtimer,          "$USRTIMER",   70,  1) \
    X(visretain,         setVisretain,         "$VISRETAIN",  70,  1) \
    X(xrefEditEnabled,   setXrefEditEnabled,   "$XEDIT",      290, 1) \
    X(worldview,         setWorldview,         "$WORLDVIEW",  70,  1)

// Whole numbers and characters: type, getter, setter, DXF name, group code, default.
#define MDLX_HEADER_INTEGERS(X)                                                                  \
    X(Adesk::Int16,  attmode,           setAttmode,           "$ATTMODE",             70,  1)    \
    X(Adesk::Int16,  aunits,            setAunits,            "$AUNITS",              70,  0)    \
    X(Adesk::Int16,  auprec,            setAuprec,            "$AUPREC",              70,  0)    \
    X(Adesk::Int16,  cmljust,           setCmljust,           "$CMLJUST",             70,  0)    \
    X(Adesk::Int16,  delUsedObj,        setDelUsedObj,        "$DELOBJ",              70,  1)    \
    X(Adesk::Int16,  dragmode,          setDragmode,          "$DRAGMODE",            70,  2)    \
    X(Adesk::Int16,  isolines,          setIsolines,          "$ISOLINES",            70,  4)    \
    X(Adesk::Int16,  lunits,            setLunits,            "$LUNITS",              70,  2)    \
    X(Adesk::Int16,  luprec,            setLuprec,            "$LUPREC",              70,  4)    \
    X(Adesk::Int16,  maxactvp,          setMaxactvp,          "$MAXACTVP",            70,  64)   \
    X(Adesk::Int16,  pdmode,            setPdmode,            "$PDMODE",              70,  0)    \
    X(Adesk::Int16,  saveproxygraphics, setSaveproxygraphics, "$PROXYGRAPHICS",       70,  1)    \
    X(Adesk::Int16,  shadedge,          setShadedge,          "$SHADEDGE",            70,  3)    \
    X(Adesk::Int16,  shadedif,          setShadedif,          "$SHADEDIF",            70,  70)   \
    X(Adesk::Int16,  splinesegs,        setSplinesegs,        "$SPLINESEGS",          70,  8)    \
    X(Adesk::Int16,  splinetype,        setSplinetype,        "$SPLINETYPE",          70,  6)    \
    X(Adesk::Int16,  surftab1,          setSurftab1,          "$SURFTAB1",            70,  6)    \
    X(Adesk::Int16,  surftab2,          setSurftab2,          "$SURFTAB2",            70,  6)    \
    X(Adesk::Int16,  surftype,          setSurftype,          "$SURFTYPE",            70,  6)    \
    X(Adesk::Int16,  surfu,             setSurfu,             "$SURFU",               70,  6)    \
    X(Adesk::Int16,  surfv,             setSurfv,             "$SURFV",               70,  6)    \
    X(Adesk::Int16,  treedepth,         setTreedepth,         "$TREEDEPTH",           70,  3020) \
    X(Adesk::Int16,  unitmode,          setUnitmode,          "$UNITMODE",            70,  0)    \
    X(Adesk::Int16,  useri1,            setUseri1,            "$USERI1",              70,  0)    \
    X(Adesk::Int16,  useri2,            setUseri2,            "$USERI2",              70,  0)    \
    X(Adesk::Int16,  useri3,            setUseri3,            "$USERI3",              70,  0)    \
    X(Adesk::Int16,  useri4,            setUseri4,            "$USERI4",              70,  0)    \
    X(Adesk::Int16,  useri5,            setUseri5,            "$USERI5",              70,  0)    \
    X(Adesk::UInt8,  haloGap,           setHaloGap,           "$HALOGAP",             280, 0)    \
    X(Adesk::UInt8,  hideText,          setHideText,          "$HIDETEXT",            280, 1)    \
    X(Adesk::UInt8,  intersectDisplay,  setIntersectDisplay,  "$INTERSECTIONDISPLAY", 290, 0)    \
    X(Adesk::UInt8,  obscuredLineType,  setObscuredLineType,  "$OBSLTYPE",            280, 0)    \
    X(Adesk::UInt8,  sortEnts,          setSortEnts,          "$SORTENTS",            280, 127)  \
    X(Adesk::UInt16, intersectColor,    setIntersectColor,    "$INTERSECTIONCOLOR",   70,  257)  \
    X(Adesk::UInt16, obscuredColor,     setObscuredColor,     "$OBSCOLOR",            70,  257)  \
    X(int,           dimadec,           setDimadec,           "$DIMADEC",             70,  0)    \
    X(int,           dimaltd,           setDimaltd,           "$DIMALTD",             70,  2)    \
    X(int,           dimalttd,          setDimalttd,          "$DIMALTTD",            70,  2)    \
    X(int,           dimalttz,          setDimalttz,          "$DIMALTTZ",            70,  0)    \
    X(int,           dimaltu,           setDimaltu,           "$DIMALTU",             70,  2)    \
    X(int,           dimaltz,           setDimaltz,           "$DIMALTZ",             70,  0)    \
    X(int,           dimatfit,          setDimatfit,          "$DIMATFIT",            70,  3)    \
    X(int,           dimaunit,          setDimaunit,          "$DIMAUNIT",            70,  0)    \
    X(int,           dimazin,           setDimazin,           "$DIMAZIN",             70,  0)    \
    X(int,           dimdec,            setDimdec,            "$DIMDEC",              70,  4)    \
    X(int,           dimfrac,           setDimfrac,           "$DIMFRAC",             70,  0)    \
    X(int,           dimjust,           setDimjust,           "$DIMJUST",             70,  0)    \
    X(int,           dimlunit,          setDimlunit,          "$DIMLUNIT",            70,  2)    \
    X(int,           dimtad,            setDimtad,            "$DIMTAD",              70,  0)    \
    X(int,           dimtdec,           setDimtdec,           "$DIMTDEC",             70,  4)    \
    X(int,           dimtmove,          setDimtmove,          "$DIMTMOVE",            70,  0)    \
    X(int,           dimtolj,           setDimtolj,           "$DIMTOLJ",             70,  1)    \
    X(int,           dimtzin,           setDimtzin,           "$DIMTZIN",             70,  0)    \
    X(int,           dimzin,            setDimzin,            "$DIMZIN",              70,  0)    \
    X(wchar_t,       dimdsep,           setDimdsep,           "$DIMDSEP",             70,  46)

// Values of the host's enumerations: type, getter, setter, DXF name, group code, default.
#define MDLX_HEADER_ENUMS(X)                                                        \
    X(AcDb::LineWeight,       dimlwd,      setDimlwd,      "$DIMLWD",      70,  -2) \
    X(AcDb::LineWeight,       dimlwe,      setDimlwe,      "$DIMLWE",      70,  -2) \
    X(AcDb::LineWeight,       celweight,   setCelweight,   "$CELWEIGHT",   370, -1) \
    X(AcDb::UnitsValue,       insunits,    setInsunits,    "$INSUNITS",    70,  1)  \
    X(AcDb::MeasurementValue, measurement, setMeasurement, "$MEASUREMENT", 70,  0)

// Real numbers: getter, setter, DXF name, group code, default.
#define MDLX_HEADER_REALS(X)                             \
    X(angbase,   setAngbase,   "$ANGBASE",   50, 0.0)    \
    X(celtscale, setCeltscale, "$CELTSCALE", 40, 1.0)    \
    X(chamfera,  setChamfera,  "$CHAMFERA",  40, 0.0)    \
    X(chamferb,  setChamferb,  "$CHAMFERB",  40, 0.0)    \
    X(chamferc,  setChamferc,  "$CHAMFERC",  40, 0.0)    \
    X(chamferd,  setChamferd,  "$CHAMFERD",  40, 0.0)    \
    X(cmlscale,  setCmlscale,  "$CMLSCALE",  40, 1.0)    \
    X(dimaltf,   setDimaltf,   "$DIMALTF",   40, 25.4)   \
    X(dimaltrnd, setDimaltrnd, "$DIMALTRND", 40, 0.0)    \
    X(dimasz,    setDimasz,    "$DIMASZ",    40, 0.18)   \
    X(dimcen,    setDimcen,    "$DIMCEN",    40, 0.09)   \
    X(dimdle,    setDimdle,    "$DIMDLE",    40, 0.0)    \
    X(dimdli,    setDimdli,    "$DIMDLI",    40, 0.38)   \
    X(dimexe,    setDimexe,    "$DIMEXE",    40, 0.18)   \
    X(dimexo,    setDimexo,    "$DIMEXO",    40, 0.0625) \
    X(dimgap,    setDimgap,    "$DIMGAP",    40, 0.09)   \
    X(dimlfac,   setDimlfac,   "$DIMLFAC",   40, 1.0)    \
    X(dimrnd,    setDimrnd,    "$DIMRND",    40, 0.0)    \
    X(dimscale,  setDimscale,  "$DIMSCALE",  40, 1.0)    \
    X(dimtfac,   setDimtfac,   "$DIMTFAC",   40, 1.0)    \
    X(dimtm,     setDimtm,     "$DIMTM",     40, 0.0)    \
    X(dimtp,     setDimtp,     "$DIMTP",     40, 0.0)    \
    X(dimtsz,    setDimtsz,    "$DIMTSZ",    40, 0.0)    \
    X(dimtvp,    setDimtvp,    "$DIMTVP",    40, 0.0)    \
    X(dimtxt,    setDimtxt,    "$DIMTXT",    40, 0.18)   \
    X(elevation, setElevation, "$ELEVATION", 40, 0.0)    \
    X(facetres,  setFacetres,  "$FACETRES",  40, 0.5)    \
    X(filletrad, setFilletrad, "$FILLETRAD", 40, 0.0)    \
    X(ltscale,   setLtscale,   "$LTSCALE",   40, 1.0)    \
    X(pdsize,    setPdsize,    "$PDSIZE",    40, 0.0)    \
    X(plinewid,  setPlinewid,  "$PLINEWID",  40, 0.0)    \
    X(sketchinc, setSketchinc, "$SKETCHINC", 40, 0.1)    \
    X(textsize,  setTextsize,  "$TEXTSIZE",  40, 0.2)    \
    X(thickness, setThickness, "$THICKNESS", 40, 0.0)    \
    X(tracewid,  setTracewid,  "$TRACEWID",  40, 0.05)   \
    X(userr1,    setUserr1,    "$USERR1",    40, 0.0)    \
    X(userr2,    setUserr2,    "$USERR2",    40, 0.0)    \
    X(userr3,    setUserr3,    "$USERR3",    40, 0.0)    \
    X(userr4,    setUserr4,    "$USERR4",    40, 0.0)    \
    X(userr5,    setUserr5,    "$USERR5",    40, 0.0)

// Colours (read from the index in 62 and a true colour in 420, written as the index):
// getter, setter, DXF name, default index.
#define MDLX_HEADER_COLORS(X)               \
    X(cecolor, setCecolor, "$CECOLOR", 256) \
    X(dimclrd, setDimclrd, "$DIMCLRD", 0)   \
    X(dimclre, setDimclre, "$DIMCLRE", 0)   \
    X(dimclrt, setDimclrt, "$DIMCLRT", 0)

// Points and vectors (10, 20 and, in 3D, 30): type, getter, setter, DXF name, default.
#define MDLX_HEADER_POINTS(X)                                                          \
    X(AcGePoint2d,  limmax,  setLimmax,  "$LIMMAX",  AcGePoint2d(12.0, 9.0))           \
    X(AcGePoint2d,  limmin,  setLimmin,  "$LIMMIN",  AcGePoint2d(0.0, 0.0))            \
    X(AcGePoint3d,  extmax,  setExtmax,  "$EXTMAX",  AcGePoint3d(-1e20, -1e20, -1e20)) \
    X(AcGePoint3d,  extmin,  setExtmin,  "$EXTMIN",  AcGePoint3d(1e20, 1e20, 1e20))    \
    X(AcGePoint3d,  insbase, setInsbase, "$INSBASE", AcGePoint3d(0.0, 0.0, 0.0))       \
    X(AcGePoint3d,  ucsorg,  setUcsorg,  "$UCSORG",  AcGePoint3d(0.0, 0.0, 0.0))       \
    X(AcGeVector3d, ucsxdir, setUcsxdir, "$UCSXDIR", AcGeVector3d(1.0, 0.0, 0.0))      \
    X(AcGeVector3d, ucsydir, setUcsydir, "$UCSYDIR", AcGeVector3d(0.0, 1.0, 0.0))

// Dates and times, as Julian days in 40 (absent: day 0): getter, setter, DXF name.
#define MDLX_HEADER_DATES(X)                    \
    X(tdcreate,   setTdcreate,   "$TDCREATE")   \
    X(tducreate,  setTducreate,  "$TDUCREATE")  \
    X(tdindwg,    setTdindwg,    "$TDINDWG")    \
    X(tdupdate,   setTdupdate,   "$TDUPDATE")   \
    X(tduupdate,  setTduupdate,  "$TDUUPDATE")  \
    X(tdusrtimer, setTdusrtimer, "$TDUSRTIMER")

// Records the variable names (read only): getter, DXF name, symbol table (or the multiline
// style dictionary), default name.
#define MDLX_HEADER_REFERENCES(X)                              \
    X(celtype,    "$CELTYPE",   "LTYPE",           "ByLayer")  \
    X(clayer,     "$CLAYER",    "LAYER",           "0")        \
    X(dimstyle,   "$DIMSTYLE",  "DIMSTYLE",        "Standard") \
    X(dimtxsty,   "$DIMTXSTY",  "STYLE",           "Standard") \
    X(textstyle,  "$TEXTSTYLE", "STYLE",           "Standard") \
    X(ucsBase,    "$UCSBASE",   "UCS",             "")         \
    X(ucsname,    "$UCSNAME",   "UCS",             "")         \
    X(dimldrblk,  "$DIMLDRBLK", "BLOCK_RECORD",    "")         \
    X(dimblk,     "$DIMBLK",    "BLOCK_RECORD",    "")         \
    X(dimblk1,    "$DIMBLK1",   "BLOCK_RECORD",    "")         \
    X(dimblk2,    "$DIMBLK2",   "BLOCK_RECORD",    "")         \
    X(cmlstyleID, "$CMLSTYLE",  "ACAD_MLINESTYLE", "Standard")

// Texts kept by the database (read only): getter, DXF name.
#define MDLX_HEADER_TEXTS(X) \
    X(dimapost, "$DIMAPOST") \
    X(dimpost,  "$DIMPOST")

// clang-format on

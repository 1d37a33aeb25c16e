// External references: overlaying or attaching a drawing file, and binding it.
//
// Overlay and attach read the file into a database of its own (kept by the host, found
// with AcDbBlockTableRecord::xrefDatabase and AcDbDatabase::xrefBlockId), add a block
// definition for it to the host drawing and insert one reference to it in model space.
// The definition is named after the block name given, reduced to its file base name when
// a path is given ("C:\job\MDLX_OUN.DWG" gives "MDLX_OUN"). While loaded, the external
// drawing's layers, linetypes, text styles, dimension styles and named blocks appear in the
// host drawing as dependent records "NAME|SYMBOL". An overlaid drawing's own overlays are
// not loaded with it; its attachments are (nested references).
//
// Binding copies the external model space into the definition, which becomes an ordinary
// block: every entity is deep-cloned with what it owns (vertices, attributes and their
// SEQEND travel with their owner, extension dictionaries too), the block definitions it
// uses (anonymous ones included) are cloned as well, and handle references are translated
// into the host drawing. In bind mode every dependent symbol "NAME|SYMBOL" becomes
// "NAME$0$SYMBOL" (the number raised until the name is free); in insert mode it takes the
// plain name "SYMBOL", and a record the host already has of that name is used instead.
// Nested references are bound with their parent. Multiline styles, multileader styles and
// table styles the entities use are cloned under renamed keys in the same way.
#pragma once

#include "arx/db/object_id.h"
#include "arx/ge/geometry.h"
#include "arx/runtime/status.h"

class AcDbDatabase;

// eOk with the ids of the new definition and reference. eInvalidInput for an empty path or
// block name, eFileNotFound / eFileAccessErr / eBadDwgFile when the file cannot be read,
// eDuplicateRecordName when the host has a block of that name already, eSelfReference when
// the file is the host drawing itself, eNoDatabase without a host database, and
// eFileAccessErr under fault "acedXrefOverlay" (or "acedXrefAttach").
Acad::ErrorStatus acedXrefOverlay(
    const wchar_t* XrefPathname, const wchar_t* XrefBlockname, AcDbObjectId* pXrefBTRid = nullptr,
    AcDbObjectId* pXrefRefid = nullptr, const AcGePoint3d* pXrefInsertPt = nullptr,
    const AcGeScale3d* pXrefScale = nullptr, const double* pXrefRotateAngle = nullptr,
    bool bQuiet = true, AcDbDatabase* pHostDb = nullptr, const wchar_t* wszPassword = nullptr);
Acad::ErrorStatus acedXrefAttach(
    const wchar_t* XrefPathname, const wchar_t* XrefBlockname, AcDbObjectId* pXrefBTRid = nullptr,
    AcDbObjectId* pXrefRefid = nullptr, const AcGePoint3d* pXrefInsertPt = nullptr,
    const AcGeScale3d* pXrefScale = nullptr, const double* pXrefRotateAngle = nullptr,
    bool bQuiet = true, AcDbDatabase* pHostDb = nullptr, const wchar_t* wszPassword = nullptr);

// Binds the external reference `XrefBlockname` (bind mode, or insert mode with
// `bInsertBind`). eOk; eKeyNotFound when the host has no block of that name;
// eNotApplicable when the block is no external reference;
// Acad::eXrefBindCustomEntities (303) when the external drawing holds custom (proxy)
// entities: nothing is changed. eXRefDependent when a nested reference is not loaded.
// eInvalidContext under fault "acedXrefBind".
Acad::ErrorStatus acedXrefBind(const wchar_t* XrefBlockname, bool bInsertBind = false,
                               bool bQuiet = true, AcDbDatabase* pHostDb = nullptr);

// Unloads and removes an external reference with its references and dependent records.
// eKeyNotFound, eNotApplicable as for bind; fault "acedXrefDetach".
Acad::ErrorStatus acedXrefDetach(const wchar_t* XrefBlockname, bool bQuiet = true,
                                 AcDbDatabase* pHostDb = nullptr);

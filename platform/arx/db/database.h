// AcDbDatabase: one drawing held in memory.
//
// A database holds its objects in an object store (object_store.h): each object with its
// DXF groups, a handle and an owner. It is filled from a drawing file with readDwgFile (any
// DXF of release 12 to 2018, text or binary, or a DWG of R13 to 2018 through the converter
// of dwg_converter.h) or made with the default contents of a new
// drawing, and written with saveAs as a 2018 text DXF. Object ids handed out stay valid for
// the life of the database, even across another readDwgFile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arx/db/file_error.h"
#include "arx/db/handle.h"
#include "arx/db/object_id.h"
#include "arx/header/database_types.h"
#include "arx/runtime/status.h"

namespace mdlx::db {
class ObjectStore;
}

class AcDbDatabase {
public:
    // With `buildDefaultDrawing`, the database holds what a new drawing holds: the symbol
    // tables with their standard records, model and paper space, the standard multiline
    // style and the named-object dictionaries. Without, it is empty until read into.
    explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    // Reads the drawing at the Windows path `fileName`, replacing the contents. Statuses:
    // eFileNotFound (nothing there), eFileAccessErr / eFileSharingViolation (there but
    // cannot be read), eBadDwgFile (not a drawing, or a malformed one, or a DWG the
    // converter cannot convert; the reason with its line is in lastFileError()),
    // eInvalidDwgVersion (a DWG older than R13), eNotImplementedYet (a DWG, and the converter
    // it needs is not installed; the reason says what to install). A DWG is known by its
    // first bytes and read through the converter (dwg_converter.h). On failure the contents
    // stay as they were and the file is left untouched.
    Acad::ErrorStatus readDwgFile(const wchar_t* fileName, int openMode = 1,
                                  bool allowCPConversion = false,
                                  const wchar_t* password = nullptr);

    // Writes the drawing to the Windows path `fileName` as 2018 text DXF, whatever
    // `dwgVer` says. With `bBakAndRename`, an existing file there first becomes its .bak.
    // The target is replaced whole or not at all.
    Acad::ErrorStatus saveAs(const wchar_t* fileName, bool bBakAndRename = false, int dwgVer = 33,
                             void* security = nullptr);

    // The file last read or saved (Windows path), or "" for a new drawing.
    Acad::ErrorStatus getFilename(const wchar_t*& fileName) const;

    // The number of objects, erased ones included.
    std::int32_t approxNumObjects() const;

    // The next handle that a new object gets.
    AcDbHandle handseed() const;
    Acad::ErrorStatus setHandseed(const AcDbHandle& handle);

    // The id of the object with `handle`. With `createIfNotFound`, an id is made for a handle
    // no object has yet (it names nothing valid until an object takes the handle).
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                      const AcDbHandle& objHandle, std::uint32_t xRefId = 0);

    // Switches the recording of undo information off (true) or back on. Nothing is
    // undone here; the setting is kept so that callers can see it.
    void disableUndoRecording(bool disable) { undoDisabled_ = disable; }
    bool undoRecording() const { return !undoDisabled_; }
    // For the database of an external drawing the host loaded: the id of its block
    // definition in the host drawing; null otherwise. The setter is the host's.
    AcDbObjectId xrefBlockId() const { return xrefBlockId_; }
    void setXrefBlockId(AcDbObjectId id) { xrefBlockId_ = id; }

    // Ours: why the last readDwgFile or saveAs of this database failed.
    const mdlx::db::FileError& lastFileError() const { return lastError_; }
    // Ours: the object store, for the entity and table layers built on it.
    mdlx::db::ObjectStore& store() { return *store_; }
    const mdlx::db::ObjectStore& store() const { return *store_; }

#include "arx/header/database_members.inc"

private:
    Acad::ErrorStatus failWith(mdlx::db::FileError error);

    std::unique_ptr<mdlx::db::ObjectStore> store_;
    // Stores replaced by readDwgFile: kept so that ids of their objects never dangle.
    std::vector<std::unique_ptr<mdlx::db::ObjectStore>> retired_;
    std::wstring fileName_;
    mdlx::db::FileError lastError_;
    bool undoDisabled_ = false;
    AcDbObjectId xrefBlockId_;
};

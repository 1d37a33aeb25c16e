// The database's file operations and handle lookups.
#include "arx/db/database_internal.h"

#include "arx/db/default_drawing.h"
#include "arx/db/drawing_reader.h"
#include "arx/db/drawing_writer.h"
#include "arx/db/file_error_internal.h"
#include "arx/db/object_store.h"
#include "arx/xref/xref_registry.h"
#include "core/fault.h"
#include "core/text.h"
#include "win/paths.h"

namespace mdlx::db {
namespace {

// The process-wide outcome of the latest readDwgFile or saveAs on any database, made on first use.
FileError& lastError() {
    static FileError error;
    return error;
}

}  // namespace

namespace {
// One hook for the whole process; null until setSaveHook is called.
void (*saveHook)(AcDbDatabase*) = nullptr;
}  // namespace

void setSaveHook(void (*hook)(AcDbDatabase*)) {
    saveHook = hook;
}

// Also updated by saveAs, and reset to an empty FileError by every success.
const FileError& lastReadError() {
    return lastError();
}
void setLastReadError(const FileError& error) {
    lastError() = error;
}

}  // namespace mdlx::db

// buildDefaultDrawing can return null, so an empty store is made then; store_ is never null
// afterwards, which store() and the other members rely on.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool noDocument) {
    if (buildDefaultDrawing) {
        store_ = mdlx::db::buildDefaultDrawing(this);
    }
    if (!store_) store_ = std::make_unique<mdlx::db::ObjectStore>(this);
}

// The external drawings loaded for this one's blocks go with it; their entries name its
// records, which are freed with it.
AcDbDatabase::~AcDbDatabase() { mdlx::arx::xref::forgetHost(this); }

// Sets both the database's error and the process-wide one and returns its status; store_ and
// fileName_ are left as they were.
Acad::ErrorStatus AcDbDatabase::failWith(mdlx::db::FileError error) {
    lastError_ = std::move(error);
    mdlx::db::setLastReadError(lastError_);
    return lastError_.status;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const wchar_t* fileName, int openMode,
                                            bool allowCPConversion, const wchar_t* password) {
    // A null or empty name is refused before the fault check or any file access.
    if (fileName == nullptr || *fileName == 0) {
        return failWith({Acad::eInvalidInput, "no file name given", 0});
    }
    // A named fault point lets tests fail a read without any file on disk.
    if (mdlx::fault::shouldFail("AcDbDatabase::readDwgFile")) {
        return failWith(
            {Acad::eFileAccessErr, "cannot read " + mdlx::utf8(fileName) + " (injected fault)", 0});
    }
    mdlx::db::FileError error;
    std::string native = mdlx::win::toNative(fileName);
    // The new store is built apart; the current one is replaced only after the whole file has
    // read.
    std::unique_ptr<mdlx::db::ObjectStore> store = mdlx::db::readDrawingFile(native, this, error);
    if (!store) return failWith(std::move(error));
    // The old store is kept, not freed, so ids into its records stay valid; each reread adds one
    // retired store for the database's lifetime.
    retired_.push_back(std::move(store_));
    store_ = std::move(store);
    fileName_ = fileName;
    // Success clears both the database's and the process-wide error.
    lastError_ = mdlx::db::FileError();
    mdlx::db::setLastReadError(lastError_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const wchar_t* fileName, bool bBakAndRename, int dwgVer,
                                       void* security) {
    if (fileName == nullptr || *fileName == 0) {
        return failWith({Acad::eInvalidInput, "no file name given", 0});
    }
    if (mdlx::fault::shouldFail("AcDbDatabase::saveAs")) {
        return failWith({Acad::eFileAccessErr,
                         "cannot write " + mdlx::utf8(fileName) + " (injected fault)", 0});
    }
    mdlx::db::FileError error;
    std::string native = mdlx::win::toNative(fileName);
    if (!mdlx::db::saveDrawingFile(*store_, native, bBakAndRename, error)) {
        return failWith(std::move(error));
    }
    fileName_ = fileName;
    lastError_ = mdlx::db::FileError();
    mdlx::db::setLastReadError(lastError_);
    // Called last, so the hook sees the new file name and cleared errors.
    if (mdlx::db::saveHook != nullptr) mdlx::db::saveHook(this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getFilename(const wchar_t*& fileName) const {
    fileName = fileName_.c_str();
    return Acad::eOk;
}

std::int32_t AcDbDatabase::approxNumObjects() const {
    return static_cast<std::int32_t>(store_->size());
}

AcDbHandle AcDbDatabase::handseed() const {
    return AcDbHandle(store_->handseed());
}

// The seed can only rise: with the seed at 0x200, 0x1FF is refused and 0x200 is accepted.
Acad::ErrorStatus AcDbDatabase::setHandseed(const AcDbHandle& handle) {
    if (handle.value() < store_->handseed()) return Acad::eInvalidInput;
    store_->raiseHandseed(handle.value());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                                const AcDbHandle& objHandle, std::uint32_t xRefId) {
    // retId is nulled first, so every failing return leaves it null.
    retId.setNull();
    if (objHandle.isNull()) return Acad::eNullHandle;
    mdlx::db::ObjectRecord* r = store_->find(objHandle.value());
    if (r == nullptr) {
        if (!createIfNotFound) return Acad::eUnknownHandle;
        // An unknown handle gets a placeholder record, giving an id before any object takes that
        // handle.
        r = store_->placeholder(objHandle.value());
    }
    retId = AcDbObjectId(r);
    return Acad::eOk;
}

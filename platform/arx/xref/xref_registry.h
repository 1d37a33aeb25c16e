// The external drawings the host has loaded: each is a database of its own, kept for one
// block definition (of a host drawing, or of another external drawing when nested) until
// the reference is bound or detached, or the drawing holding the definition is closed.
#pragma once

#include <memory>
#include <string>

#include "arx/runtime/status.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}

namespace mdlx::arx::xref {

// Reads the external drawing at `path` (a full Windows path) and, in turn, the drawings it
// attaches (not those it overlays: overlays are never loaded nested), each kept for its
// block definition. `chain` lists the files being loaded above it, so a drawing that
// references itself through others is not loaded again.
Acad::ErrorStatus read(const std::wstring& path, std::unique_ptr<AcDbDatabase>& db,
                       const std::wstring& chain = L"");

// Keeps `db` for the block definition `block`: AcDbBlockTableRecord::xrefDatabase and
// AcDbDatabase::xrefBlockId then find each other.
void keep(db::ObjectRecord* block, std::unique_ptr<AcDbDatabase> db);
// The database kept for `block`, or null.
AcDbDatabase* loaded(const db::ObjectRecord* block);
// Gives up the database kept for `block` (and those kept for its own nested references).
void unload(db::ObjectRecord* block);
// Gives up every database kept for the block definitions of `host`.
void forgetHost(const AcDbDatabase* host);

// The full Windows path of a reference's file: `path` as it stands when absolute, else
// relative to the folder of the drawing `relativeTo` (a Windows path; empty: the current
// directory).
std::wstring resolve(const std::wstring& path, const std::wstring& relativeTo);

}  // namespace mdlx::arx::xref

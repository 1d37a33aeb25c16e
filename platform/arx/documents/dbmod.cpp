// A document's modification flag (DBMOD) and its push and pop.
//
// A drawing counts as modified when any of its objects was added, given new groups or
// erased (or un-erased), or a header variable changed, since it was opened, created or
// saved. The store never reuses the memory of groups it replaced, so the address and length
// of every record's groups, with its erase flag, tell one state from another: the
// document keeps a fingerprint of them taken when the drawing was last unmodified.
#include <cstdint>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "core/fault.h"

namespace mdlx::arx::docs {
namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

std::uint64_t fingerprint(const db::ObjectStore& store) {
    Fnv f;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const db::ObjectRecord& r = store.at(i);
        if ((r.flags & db::ObjectRecord::kPlaceholder) != 0) continue;
        f.add(reinterpret_cast<std::uintptr_t>(r.groups.data()));
        f.add(r.groups.size());
        f.add(r.erased() ? 1 : 0);
    }
    for (const db::Section& s : store.sections()) {
        f.add(reinterpret_cast<std::uintptr_t>(s.head.data()));
        f.add(s.head.size());
        f.add(s.objects.size());
    }
    return f.h;
}

bool modified(const AcApDocument* doc) {
    auto* d = const_cast<AcApDocument*>(doc);
    if (AcApDocumentAccess::forcedModified(d)) return true;
    AcDbDatabase* db = d->database();
    if (db == nullptr) return false;
    return db->store().serial() != AcApDocumentAccess::cleanSerial(d) ||
           fingerprint(db->store()) != AcApDocumentAccess::cleanPrint(d);
}

}  // namespace

void markUnmodified(AcApDocument* doc) {
    AcApDocumentAccess::forcedModified(doc) = false;
    AcDbDatabase* db = doc->database();
    if (db == nullptr) return;
    AcApDocumentAccess::cleanSerial(doc) = db->store().serial();
    AcApDocumentAccess::cleanPrint(doc) = fingerprint(db->store());
}

}  // namespace mdlx::arx::docs

int AcApDocument::dbmod() const {
    return mdlx::arx::docs::modified(this) ? 1 : 0;
}

void AcApDocument::pushDbmod() {
    dbmodStack_.push_back(dbmod());
}

Acad::ErrorStatus AcApDocument::popDbmod() {
    if (mdlx::fault::shouldFail("AcApDocument::popDbmod")) return Acad::eInvalidContext;
    if (dbmodStack_.empty()) return Acad::eInvalidContext;
    int kept = dbmodStack_.back();
    dbmodStack_.pop_back();
    mdlx::arx::docs::markUnmodified(this);
    forcedModified_ = kept != 0;
    return Acad::eOk;
}

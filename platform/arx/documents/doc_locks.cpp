// Document locks and the execution context.
//
// Locks nest per document: each lockDocument pushes a mode that its unlockDocument pops.
// Write locks (kWrite, kAutoWrite, kProtectedAutoWrite) share the document with each
// other; an exclusive write lock (kXWrite) or a read lock (kRead) does not share it with a
// write lock, and a second kXWrite does not share it with anything.
#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "core/fault.h"

namespace mdlx::arx::docs {
namespace {

bool isWrite(AcAp::DocLockMode m) {
    return m == AcAp::kWrite || m == AcAp::kAutoWrite || m == AcAp::kProtectedAutoWrite;
}

bool conflicts(AcAp::DocLockMode held, AcAp::DocLockMode wanted) {
    if (held == AcAp::kXWrite || wanted == AcAp::kXWrite) return true;
    return (held == AcAp::kRead && isWrite(wanted)) || (isWrite(held) && wanted == AcAp::kRead);
}

int strength(AcAp::DocLockMode m) {
    switch (m) {
        case AcAp::kXWrite:
            return 4;
        case AcAp::kProtectedAutoWrite:
        case AcAp::kWrite:
        case AcAp::kAutoWrite:
            return 3;
        case AcAp::kRead:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

void setApplicationContext(bool applicationContext) {
    state().contexts.push_back(applicationContext);
}

bool applicationContext() {
    const auto& c = state().contexts;
    return c.empty() || c.back();
}

}  // namespace mdlx::arx::docs

namespace mdlx::arx::docs {
// Undoes the innermost setApplicationContext.
void restoreApplicationContext() {
    if (!state().contexts.empty()) state().contexts.pop_back();
}
}  // namespace mdlx::arx::docs

AcAp::DocLockMode AcApDocument::lockMode(bool) const {
    AcAp::DocLockMode best = AcAp::kNotLocked;
    for (AcAp::DocLockMode m : locks_)
        if (mdlx::arx::docs::strength(m) > mdlx::arx::docs::strength(best)) best = m;
    return best;
}

bool AcApDocManager::isApplicationContext() const {
    // An AutoLISP function runs in the context of its document.
    return mdlx::arx::docs::applicationContext() && !mdlx::arx::lisp::inCall();
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode,
                                               const wchar_t*, const wchar_t*, bool) {
    if (mdlx::fault::shouldFail("AcApDocManager::lockDocument")) return Acad::eInvalidContext;
    if (!mdlx::arx::docs::isOpen(pDoc)) return Acad::eInvalidInput;
    if (mode == AcAp::kNone || mode == AcAp::kNotLocked) return Acad::eInvalidInput;
    auto& locks = AcApDocumentAccess::locks(pDoc);
    for (AcAp::DocLockMode held : locks)
        if (mdlx::arx::docs::conflicts(held, mode)) return Acad::eLockViolation;
    locks.push_back(mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* pDoc) {
    if (mdlx::fault::shouldFail("AcApDocManager::unlockDocument")) return Acad::eInvalidContext;
    if (!mdlx::arx::docs::isOpen(pDoc)) return Acad::eInvalidInput;
    auto& locks = AcApDocumentAccess::locks(pDoc);
    if (locks.empty()) return Acad::eNotApplicable;
    locks.pop_back();
    return Acad::eOk;
}

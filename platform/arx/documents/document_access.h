// Inside the document layer: the state of the document manager and access to a document's
// private parts, shared by the files that implement documents (documents.cpp and the
// files of this folder). Not for modules.
#pragma once

#include <string>
#include <vector>

#include "arx/documents/documents_internal.h"

struct AcApDocumentAccess {
    static AcApDocument* make() { return new AcApDocument; }
    static std::wstring& fileName(AcApDocument* d) { return d->fileName_; }
    static std::wstring& title(AcApDocument* d) { return d->title_; }
    static std::unique_ptr<CDocument>& cdoc(AcApDocument* d) { return d->cdoc_; }
    static AcDbDatabase*& database(AcApDocument* d) { return d->database_; }
    static std::function<void(AcDbDatabase*)>& release(AcApDocument* d) {
        return d->releaseDatabase_;
    }
    static std::unique_ptr<mdlx::arx::lisp::Namespace>& ns(AcApDocument* d) {
        return d->namespace_;
    }
    static std::vector<AcAp::DocLockMode>& locks(AcApDocument* d) { return d->locks_; }
    static std::vector<AcApDocument::Queued>& queue(AcApDocument* d) { return d->queue_; }
    static const std::vector<AcApDocument::Queued>& queue(const AcApDocument* d) {
        return d->queue_;
    }
    static std::uint64_t& cleanSerial(AcApDocument* d) { return d->cleanSerial_; }
    static std::uint64_t& cleanPrint(AcApDocument* d) { return d->cleanPrint_; }
    static bool& forcedModified(AcApDocument* d) { return d->forcedModified_; }
    static std::vector<int>& dbmodStack(AcApDocument* d) { return d->dbmodStack_; }
};

namespace mdlx::arx::docs {

struct DocState {
    std::vector<AcApDocument*> docs;
    AcApDocument* current = nullptr;
    AcApDocument* active = nullptr;
    bool activationEnabled = true;
    // The highest N of a document named DrawingN.dwg so far in this run.
    int lastDrawingNumber = 0;
    // The execution context the host program set, innermost last (empty: between
    // commands, the application context).
    std::vector<bool> contexts;
};

DocState& state();

// Takes the current drawing of `doc` as its unmodified state (DBMOD 0).
void markUnmodified(AcApDocument* doc);

// The name and title of `doc` follow its database's file after a save.
void noteSaved(AcApDocument* doc);

}  // namespace mdlx::arx::docs

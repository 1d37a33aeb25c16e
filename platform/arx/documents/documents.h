// Documents and the document manager: the drawings the host has open, which one is
// current and which one is active (in front), their locks, their modification flag, and
// the strings queued to run on their command lines.
//
// Each document has its own database, its own MFC document (the window title) and its own
// AutoLISP namespace. Creating a document makes it current and active and sends
// kLoadDwgMsg to every loaded application, so modules define their functions in it.
//
// Execution context. The host runs a command either in the document context (the
// document is locked for the command) or in the application context (commands registered
// with ACRX_CMD_SESSION, and everything between commands). Only the application context
// may create, activate and close documents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arx/runtime/status.h"

class AcDbDatabase;
class CDocument;

namespace mdlx::arx::lisp {
class Namespace;
}

namespace AcAp {
// How a document is locked. kWrite is shared with other write locks of the same
// execution context; kXWrite (exclusive) and kRead conflict with a write lock.
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40,
};
}  // namespace AcAp

class AcApDocument {
public:
    ~AcApDocument();
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    // The document's file (a Windows path) once it has been read or saved, else its name
    // ("Drawing2.dwg").
    const wchar_t* fileName() const;
    // The file name without its folder (what the title shows).
    const wchar_t* docTitle() const;
    // The MFC document: GetTitle() is docTitle(), GetPathName() the saved file or "".
    CDocument* cDoc() const;
    AcDbDatabase* database() const { return database_; }

    // The modification flag (system variable DBMOD while this document is current): 0
    // unchanged since it was opened, created or saved; 1 changed.
    int dbmod() const;
    // pushDbmod keeps the flag; popDbmod puts back the one last kept, whatever happened in
    // between (eInvalidContext without a matching push, or under fault
    // "AcApDocument::popDbmod").
    void pushDbmod();
    Acad::ErrorStatus popDbmod();

    // The strongest lock held on the document (kNotLocked when none).
    AcAp::DocLockMode lockMode(bool bIncludeMyLocks = false) const;
    AcAp::DocLockMode myLockMode() const { return lockMode(true); }
    bool isReadOnly() const { return false; }

private:
    friend struct AcApDocumentAccess;
    AcApDocument();
    mutable std::wstring fileName_;
    mutable std::wstring title_;
    std::unique_ptr<CDocument> cdoc_;
    AcDbDatabase* database_ = nullptr;
    std::function<void(AcDbDatabase*)> releaseDatabase_;
    std::unique_ptr<mdlx::arx::lisp::Namespace> namespace_;
    std::vector<AcAp::DocLockMode> locks_;
    // The drawing as it was when last opened, created, saved or popped clean: the store's
    // serial number and a fingerprint of its records; or a flag that says "modified".
    std::uint64_t cleanSerial_ = 0;
    std::uint64_t cleanPrint_ = 0;
    bool forcedModified_ = false;
    std::vector<int> dbmodStack_;
    struct Queued {
        std::wstring text;
        bool echo = true;
    };
    std::vector<Queued> queue_;  // strings sent to execute, oldest first
};

// Walks the open documents, oldest first. Delete it when done.
class AcApDocumentIterator {
public:
    virtual ~AcApDocumentIterator() = default;
    bool done() const { return pos_ >= docs_.size(); }
    void step() {
        if (!done()) ++pos_;
    }
    AcApDocument* document() const { return done() ? nullptr : docs_[pos_]; }

    // Ours: over a snapshot of the document list.
    explicit AcApDocumentIterator(std::vector<AcApDocument*> docs) : docs_(std::move(docs)) {}

private:
    std::vector<AcApDocument*> docs_;
    std::size_t pos_ = 0;
};

class AcApDocManager {
public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const;
    int documentCount() const;
    // A new iterator over the open documents (null under fault
    // "AcApDocManager::newAcApDocumentIterator").
    AcApDocumentIterator* newAcApDocumentIterator();

    // Activation is refused while disabled; the calls nest like a flag, not a counter.
    // eOk, or eInvalidContext under their fault points.
    Acad::ErrorStatus disableDocumentActivation();
    Acad::ErrorStatus enableDocumentActivation();
    bool isDocumentActivationEnabled() const;
    // Brings `doc` to the front and makes it current. eInvalidInput for a document that is
    // not open; eDocumentSwitchDisabled while activation is disabled; eInvalidContext under
    // fault "AcApDocManager::activateDocument".
    Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);
    // Makes `doc` current (and active with `activate`). A lock mode other than kNone locks
    // it as lockDocument does. eInvalidInput for a document that is not open;
    // eInvalidContext under fault "AcApDocManager::setCurDocument".
    Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode lockMode = AcAp::kNone,
                                     bool activate = false);

    // Whether the caller runs in the application context (see above).
    bool isApplicationContext() const;

    // Opens a new document from a template: "." (or an empty name) gives a new drawing with
    // the default contents, named Drawing<N>.dwg with N counting from 1 per run; any other
    // name is a drawing file read as the template. The new document is current and active.
    // eInvalidContext outside the application context or under fault
    // "AcApDocManager::appContextNewDocument"; the template's read status when it cannot
    // be read.
    Acad::ErrorStatus appContextNewDocument(const wchar_t* pszTemplateName);

    // Locks `doc`. Locks nest: every lock needs its unlock. eInvalidInput for a document
    // that is not open; eLockViolation when the lock conflicts with one held (a write lock
    // against kRead or kXWrite, kXWrite or kRead against a write lock); eInvalidContext
    // under fault "AcApDocManager::lockDocument".
    Acad::ErrorStatus lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const wchar_t* pGlobalCmdName = nullptr,
                                   const wchar_t* pLocalCmdName = nullptr, bool prompt = true);
    // Undoes the last lock. eNotApplicable when `pDoc` holds no lock; eInvalidInput for a
    // document that is not open; eInvalidContext under fault
    // "AcApDocManager::unlockDocument".
    Acad::ErrorStatus unlockDocument(AcApDocument* pDoc);

    // Queues `pszExecute` for `pAcTargetDocument`'s command line; the host runs it once the
    // command running now has ended (see mdlx::arx::commandQueue). With `bActivate` the
    // document is activated first; `bEchoString` prints the string as the command line
    // shows typed input. eInvalidInput for a null or empty string or a document that is not
    // open; eInvalidContext under fault "AcApDocManager::sendStringToExecute".
    Acad::ErrorStatus sendStringToExecute(AcApDocument* pAcTargetDocument,
                                          const wchar_t* pszExecute, bool bActivate = true,
                                          bool bWrapUpInactiveDoc = false, bool bEchoString = true);

    // Closes a document without saving it: kUnloadDwgMsg to every application, its
    // database and namespace go. The last document still open becomes current and active
    // when the closed one was. eInvalidInput for a document that is not open;
    // eInvalidContext outside the application context or under fault
    // "AcApDocManager::closeDocument".
    Acad::ErrorStatus closeDocument(AcApDocument* pAcTargetDocument);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

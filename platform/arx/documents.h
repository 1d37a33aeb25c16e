// Documents and the document manager: the drawings the host has open, which one is
// current, and whether the user may switch between them.
//
// Each document has its own AutoLISP namespace. Creating a document makes it current and
// active and sends kLoadDwgMsg to every loaded application, so modules define their
// functions in it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "arx/status.h"

class AcDbDatabase;

namespace mdlx::arx::lisp {
class Namespace;
}

class AcApDocument {
public:
    ~AcApDocument();
    // The document's file (a Windows path), or its name for an unsaved drawing.
    const wchar_t* fileName() const { return fileName_.c_str(); }
    const wchar_t* docTitle() const;
    AcDbDatabase* database() const { return database_; }

private:
    friend struct AcApDocumentAccess;
    AcApDocument() = default;
    std::wstring fileName_;
    std::wstring title_;
    AcDbDatabase* database_ = nullptr;
    std::function<void(AcDbDatabase*)> releaseDatabase_;
    std::unique_ptr<mdlx::arx::lisp::Namespace> namespace_;
};

class AcApDocManager {
public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const;
    int documentCount() const;
    // Activation is refused while disabled; the calls nest like a flag, not a counter.
    // eOk, or eInvalidContext under their fault points.
    Acad::ErrorStatus disableDocumentActivation();
    Acad::ErrorStatus enableDocumentActivation();
    bool isDocumentActivationEnabled() const;
    // eDocumentSwitchDisabled while activation is disabled.
    Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);
    Acad::ErrorStatus setCurDocument(AcApDocument* doc, int lockMode = 0, bool activate = false);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// The host's own handling of documents.
namespace mdlx::arx::docs {

// Opens a document named `fileName` (a Windows path or a title), holding `database`
// (handed to `release` when the document closes), makes it current and active, and sends
// kLoadDwgMsg to every application.
AcApDocument* create(const std::wstring& fileName, AcDbDatabase* database = nullptr,
                     std::function<void(AcDbDatabase*)> release = {});

// Sends kUnloadDwgMsg to every application and closes the document.
void close(AcApDocument* doc);

// All open documents, oldest first.
int count();
AcApDocument* at(int index);

lisp::Namespace& lispNamespace(AcApDocument* doc);

}  // namespace mdlx::arx::docs

// The host's own handling of documents: opening and closing them, the execution context,
// and what tests ask of them. Modules work through the document manager (documents.h).
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/documents/documents.h"

// The host's own handling of documents.
namespace mdlx::arx::docs {

// Opens a document named `fileName` (a Windows path or a title) holding `database` (handed
// to `release` when the document closes; a new default drawing owned by the document when
// null), makes it current and active, and sends kLoadDwgMsg to every application.
AcApDocument* create(const std::wstring& fileName, AcDbDatabase* database = nullptr,
                     std::function<void(AcDbDatabase*)> release = {});

// Sends kUnloadDwgMsg to every application and closes the document.
void close(AcApDocument* doc);

// All open documents, oldest first.
int count();
AcApDocument* at(int index);
bool isOpen(const AcApDocument* doc);

lisp::Namespace& lispNamespace(AcApDocument* doc);

// The execution context. The host program says what it is running: true between
// commands and while a command registered for the application context runs, false while a
// document-context command runs. Settings nest: restoreApplicationContext undoes the
// innermost one.
void setApplicationContext(bool applicationContext);
void restoreApplicationContext();
bool applicationContext();

// The document whose database is `db`, or null.
AcApDocument* documentOf(const AcDbDatabase* db);

// The strings queued for `doc`, oldest first.
std::vector<std::wstring> queued(const AcApDocument* doc);

}  // namespace mdlx::arx::docs

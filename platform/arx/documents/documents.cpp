// The document list, the current and active document, document activation, and a
// document's name, title and MFC document.
#include "arx/documents/documents_internal.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "arx/db/database_internal.h"
#include "arx/documents/document_access.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/runtime/applications.h"
#include "arx/xref/xref_registry.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "mfc/document.h"

namespace mdlx::arx::docs {
namespace {

// Deleting each document releases its database through its release function. The reset DocState
// also clears lastDrawingNumber and the context stack.
void dropAll() {
    auto docs = state().docs;
    for (auto* d : docs) delete d;
    state() = DocState{};
}

// A database saved under a new name renames the document that holds it.
void onSaved(AcDbDatabase* db) {
    // A save of a database that no open document holds is ignored.
    if (AcApDocument* doc = documentOf(db)) noteSaved(doc);
}

// The save hook and the reset handler are both installed during static initialisation; the bool
// exists only to make that happen.
const bool registered =
    (mdlx::db::setSaveHook(&onSaved),
     mdlx::hoststate::registerReset(50, [](const mdlx::hoststate::Config&) { dropAll(); }), true);

bool hasSeparator(const std::wstring& name) {
    return name.find_first_of(L"\\/") != std::wstring::npos;
}

std::wstring baseName(const std::wstring& path) {
    std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// N of a name "DrawingN.dwg" (any case), or 0.
int drawingNumber(const std::wstring& name) {
    // "Drawing12.DWG" gives 12. "Drawing.dwg" fails the length check, and "Drawing1x.dwg" fails
    // the digit check, so both give 0. Six digits at most keeps std::stoi from overflowing.
    const std::wstring prefix = L"drawing";
    const std::wstring suffix = L".dwg";
    if (name.size() <= prefix.size() + suffix.size()) return 0;
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    if (lower.compare(0, prefix.size(), prefix) != 0 ||
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::wstring digits = lower.substr(prefix.size(), lower.size() - prefix.size() - suffix.size());
    if (digits.empty() || digits.size() > 6) return 0;
    for (wchar_t c : digits)
        if (c < L'0' || c > L'9') return 0;
    return std::stoi(digits);
}

// The document's CDocument must already exist, which is why create() makes it before naming. A
// name with a separator goes to SetPathName, and a bare name to SetTitle. Either way the title is
// the base name.
void setName(AcApDocument* doc, const std::wstring& fileName) {
    AcApDocumentAccess::fileName(doc) = fileName;
    AcApDocumentAccess::title(doc) = baseName(fileName);
    CDocument* c = AcApDocumentAccess::cdoc(doc).get();
    if (hasSeparator(fileName)) {
        c->SetPathName(fileName.c_str());
    } else {
        c->SetTitle(fileName.c_str());
    }
}

}  // namespace

DocState& state() {
    static DocState s;
    return s;
}

// The document is renamed only when its database reports a non-empty file name. It is marked
// unmodified in every case.
void noteSaved(AcApDocument* doc) {
    const wchar_t* file = nullptr;
    if (doc->database() != nullptr && doc->database()->getFilename(file) == Acad::eOk && file &&
        *file)
        setName(doc, file);
    markUnmodified(doc);
}

AcApDocument* create(const std::wstring& fileName, AcDbDatabase* database,
                     std::function<void(AcDbDatabase*)> release) {
    AcApDocument* doc = AcApDocumentAccess::make();
    AcApDocumentAccess::cdoc(doc) = std::make_unique<CDocument>();
    setName(doc, fileName);
    // Without a database, the document makes its own and deletes it on close; any release function
    // passed in is replaced.
    if (database == nullptr) {
        database = new AcDbDatabase(true);
        release = [](AcDbDatabase* db) { delete db; };
    }
    AcApDocumentAccess::database(doc) = database;
    AcApDocumentAccess::release(doc) = std::move(release);
    AcApDocumentAccess::ns(doc) = std::make_unique<lisp::Namespace>();
    // Runs after the database is attached, so the clean state is taken from this document's
    // database.
    markUnmodified(doc);
    auto& s = state();
    // Only ever grows: opening "Drawing3.dwg" and then "Drawing1.dwg" leaves it at 3.
    s.lastDrawingNumber = std::max(s.lastDrawingNumber, drawingNumber(fileName));
    s.docs.push_back(doc);
    s.current = doc;
    s.active = doc;
    broadcast(AcRx::kLoadDwgMsg, nullptr);
    return doc;
}

void close(AcApDocument* doc) {
    auto& s = state();
    auto it = std::find(s.docs.begin(), s.docs.end(), doc);
    if (it == s.docs.end()) return;
    AcApDocument* savedCurrent = s.current;
    s.current = doc;
    broadcast(AcRx::kUnloadDwgMsg, nullptr);
    s.docs.erase(std::find(s.docs.begin(), s.docs.end(), doc));
    s.current = savedCurrent == doc ? (s.docs.empty() ? nullptr : s.docs.back()) : savedCurrent;
    if (s.active == doc) s.active = s.current;
    // Runs before delete, while the database has not yet been handed to its release function.
    xref::forgetHost(doc->database());
    delete doc;
}

int count() {
    return static_cast<int>(state().docs.size());
}

AcApDocument* at(int index) {
    auto& d = state().docs;
    return index >= 0 && index < static_cast<int>(d.size()) ? d[index] : nullptr;
}

// Compares pointers only, so null or a pointer to a closed document gives false.
bool isOpen(const AcApDocument* doc) {
    auto& d = state().docs;
    return doc != nullptr && std::find(d.begin(), d.end(), doc) != d.end();
}

// Returns the first open document holding db, or null.
AcApDocument* documentOf(const AcDbDatabase* db) {
    if (db == nullptr) return nullptr;
    for (AcApDocument* d : state().docs)
        if (d->database() == db) return d;
    return nullptr;
}

lisp::Namespace& lispNamespace(AcApDocument* doc) {
    return *AcApDocumentAccess::ns(doc);
}

}  // namespace mdlx::arx::docs

using mdlx::arx::docs::state;

AcApDocument::AcApDocument() = default;

AcApDocument::~AcApDocument() {
    if (releaseDatabase_ && database_) releaseDatabase_(database_);
}

const wchar_t* AcApDocument::fileName() const {
    return fileName_.c_str();
}

const wchar_t* AcApDocument::docTitle() const {
    return title_.c_str();
}

CDocument* AcApDocument::cDoc() const {
    return cdoc_.get();
}

AcApDocument* AcApDocManager::curDocument() const {
    return state().current;
}
AcApDocument* AcApDocManager::mdiActiveDocument() const {
    return state().active;
}
int AcApDocManager::documentCount() const {
    return static_cast<int>(state().docs.size());
}

// May return null; otherwise the iterator is built from the current document list.
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() {
    if (mdlx::fault::shouldFail("AcApDocManager::newAcApDocumentIterator")) return nullptr;
    return new AcApDocumentIterator(state().docs);
}

Acad::ErrorStatus AcApDocManager::disableDocumentActivation() {
    if (mdlx::fault::shouldFail("AcApDocManager::disableDocumentActivation"))
        return Acad::eInvalidContext;
    state().activationEnabled = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::enableDocumentActivation() {
    if (mdlx::fault::shouldFail("AcApDocManager::enableDocumentActivation"))
        return Acad::eInvalidContext;
    state().activationEnabled = true;
    return Acad::eOk;
}

bool AcApDocManager::isDocumentActivationEnabled() const {
    return state().activationEnabled;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
    if (mdlx::fault::shouldFail("AcApDocManager::activateDocument")) return Acad::eInvalidContext;
    auto& s = state();
    // An unknown document gives eInvalidInput even while activation is disabled, because that
    // check comes first.
    if (!mdlx::arx::docs::isOpen(doc)) return Acad::eInvalidInput;
    if (!s.activationEnabled) return Acad::eDocumentSwitchDisabled;
    s.active = doc;
    s.current = doc;
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode lockMode,
                                                 bool activate) {
    if (mdlx::fault::shouldFail("AcApDocManager::setCurDocument")) return Acad::eInvalidContext;
    auto& s = state();
    if (!mdlx::arx::docs::isOpen(doc)) return Acad::eInvalidInput;
    if (activate) {
        Acad::ErrorStatus es = activateDocument(doc);
        if (es != Acad::eOk) return es;
    } else {
        s.current = doc;
    }
    // The switch happens before the lock. If the lock then fails, the document stays current (and
    // active) and the lock error is returned. kNone skips locking.
    if (lockMode != AcAp::kNone) return lockDocument(doc, lockMode);
    return Acad::eOk;
}

AcApDocManager* acDocManagerPtr() {
    static AcApDocManager manager;
    return &manager;
}

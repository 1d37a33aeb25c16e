// The document list, the current and active document, and document activation.
#include "arx/documents.h"

#include <algorithm>
#include <vector>

#include "arx/applications.h"
#include "arx/lisp_runtime.h"
#include "core/fault.h"
#include "core/host_state.h"

// Gives this file write access to the private fields of AcApDocument. Its constructor is private,
// so make() is how a document gets built here. Each accessor returns a reference, so assigning to
// the result writes straight into the document.
struct AcApDocumentAccess {
    static AcApDocument* make() { return new AcApDocument; }
    static std::wstring& fileName(AcApDocument* d) { return d->fileName_; }
    static std::wstring& title(AcApDocument* d) { return d->title_; }
    static AcDbDatabase*& database(AcApDocument* d) { return d->database_; }
    static std::function<void(AcDbDatabase*)>& release(AcApDocument* d) {
        return d->releaseDatabase_;
    }
    static std::unique_ptr<mdlx::arx::lisp::Namespace>& ns(AcApDocument* d) {
        return d->namespace_;
    }
};

namespace {

// The docs list owns every document: close() and dropAll() delete them. current and active point
// into docs, or are null when no document is open.
struct DocState {
    std::vector<AcApDocument*> docs;
    AcApDocument* current = nullptr;
    AcApDocument* active = nullptr;
    bool activationEnabled = true;
};

DocState& state() {
    static DocState s;
    return s;
}

// Deleting each document runs its destructor, which hands the database to its release function.
// The state is then replaced by a fresh DocState, so current and active become null and activation
// is enabled again.
void dropAll() {
    auto docs = state().docs;
    for (auto* d : docs) delete d;
    state() = DocState{};
}

// The bool exists only so that registering dropAll as a reset handler happens during static
// initialisation.
const bool registered =
    (mdlx::host::registerReset(50, [](const mdlx::host::Config&) { dropAll(); }), true);

}  // namespace

// The database is released only when both a release function and a database were given; otherwise
// the document leaves it alone.
AcApDocument::~AcApDocument() {
    if (releaseDatabase_ && database_) releaseDatabase_(database_);
}

const wchar_t* AcApDocument::docTitle() const {
    return title_.c_str();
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

// Membership is checked before the enabled flag, so a pointer that is not open gets eInvalidInput
// even while activation is disabled. Activating also makes the document current. The bool
// parameter is ignored.
Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
    auto& s = state();
    if (std::find(s.docs.begin(), s.docs.end(), doc) == s.docs.end()) return Acad::eInvalidInput;
    if (!s.activationEnabled) return Acad::eDocumentSwitchDisabled;
    s.active = doc;
    s.current = doc;
    return Acad::eOk;
}

// The lock mode is ignored. With activate set, the call goes through activateDocument and can fail
// with eDocumentSwitchDisabled. Without it, only current changes, and this works even while
// activation is disabled.
Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, int, bool activate) {
    auto& s = state();
    if (std::find(s.docs.begin(), s.docs.end(), doc) == s.docs.end()) return Acad::eInvalidInput;
    if (activate) return activateDocument(doc);
    s.current = doc;
    return Acad::eOk;
}

AcApDocManager* acDocManagerPtr() {
    static AcApDocManager manager;
    return &manager;
}

namespace mdlx::arx::docs {

AcApDocument* create(const std::wstring& fileName, AcDbDatabase* database,
                     std::function<void(AcDbDatabase*)> release) {
    AcApDocument* doc = AcApDocumentAccess::make();
    AcApDocumentAccess::fileName(doc) = fileName;
    std::wstring title = fileName;
    // The title is the part after the last slash or backslash, so L"C:\\work\\plan.dwg" gives
    // L"plan.dwg". A name with no separator is kept whole.
    size_t cut = title.find_last_of(L"\\/");
    if (cut != std::wstring::npos) title = title.substr(cut + 1);
    AcApDocumentAccess::title(doc) = title;
    AcApDocumentAccess::database(doc) = database;
    AcApDocumentAccess::release(doc) = std::move(release);
    AcApDocumentAccess::ns(doc) = std::make_unique<lisp::Namespace>();
    auto& s = state();
    s.docs.push_back(doc);
    s.current = doc;
    s.active = doc;
    // The broadcast is sent after the document is listed and made current, so handlers that ask
    // for the current document get this one.
    broadcast(AcRx::kLoadDwgMsg, nullptr);
    return doc;
}

void close(AcApDocument* doc) {
    auto& s = state();
    auto it = std::find(s.docs.begin(), s.docs.end(), doc);
    if (it == s.docs.end()) return;
    AcApDocument* savedCurrent = s.current;
    // The closing document is made current while kUnloadDwgMsg goes out, so handlers see it as the
    // current document.
    s.current = doc;
    broadcast(AcRx::kUnloadDwgMsg, nullptr);
    s.docs.erase(std::find(s.docs.begin(), s.docs.end(), doc));
    // If the closed document was current, the newest remaining document takes its place. For
    // example, with docs [A, B, C] and B current, closing B makes C current. Otherwise the
    // previous current document is kept. active follows current only when active was the closed
    // document.
    s.current = savedCurrent == doc ? (s.docs.empty() ? nullptr : s.docs.back()) : savedCurrent;
    if (s.active == doc) s.active = s.current;
    delete doc;
}

int count() {
    return static_cast<int>(state().docs.size());
}

AcApDocument* at(int index) {
    auto& d = state().docs;
    // Returns null for an index out of range, negative ones included.
    return index >= 0 && index < static_cast<int>(d.size()) ? d[index] : nullptr;
}

lisp::Namespace& lispNamespace(AcApDocument* doc) {
    // Dereferences the namespace without a check, so doc must be a document built by create().
    return *AcApDocumentAccess::ns(doc);
}

}  // namespace mdlx::arx::docs

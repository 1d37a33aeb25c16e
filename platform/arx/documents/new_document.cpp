// Opening a new document from a template and closing a document, both of which only the
// application context may do.
#include <string>

#include "arx/db/database.h"
#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "core/fault.h"

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const wchar_t* pszTemplateName) {
    // The fault point is checked before the context, so it answers eInvalidContext even in the
    // application context.
    if (mdlx::fault::shouldFail("AcApDocManager::appContextNewDocument"))
        return Acad::eInvalidContext;
    if (!isApplicationContext()) return Acad::eInvalidContext;
    // A null template name is taken as empty, which means the same as ".".
    std::wstring templ = pszTemplateName ? pszTemplateName : L"";
    // The constructor's flag is true only when no template file is named. A named template is read
    // into a database built with false.
    auto* db = new AcDbDatabase(templ.empty() || templ == L".");
    if (!templ.empty() && templ != L".") {
        Acad::ErrorStatus es = db->readDwgFile(templ.c_str());
        // No document owns the database yet, so a failed read deletes it here and returns the read
        // status.
        if (es != Acad::eOk) {
            delete db;
            return es;
        }
    }
    auto& s = mdlx::arx::docs::state();
    // For example, with lastDrawingNumber at 1 the name is Drawing2.dwg. This function does not
    // change the number.
    std::wstring name = L"Drawing" + std::to_wstring(s.lastDrawingNumber + 1) + L".dwg";
    // The release callback deletes the database when the document closes, so from here the
    // document owns it.
    mdlx::arx::docs::create(name, db, [](AcDbDatabase* d) { delete d; });
    return Acad::eOk;
}

// Openness is checked before the context, so a document that is not open answers eInvalidInput
// even outside the application context.
Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* pAcTargetDocument) {
    if (mdlx::fault::shouldFail("AcApDocManager::closeDocument")) return Acad::eInvalidContext;
    if (!mdlx::arx::docs::isOpen(pAcTargetDocument)) return Acad::eInvalidInput;
    if (!isApplicationContext()) return Acad::eInvalidContext;
    mdlx::arx::docs::close(pAcTargetDocument);
    return Acad::eOk;
}

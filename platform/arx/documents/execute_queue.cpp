// sendStringToExecute: strings queued for a document's command line.
#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "core/fault.h"

// The fourth parameter (bWrapUpInactiveDoc) has no name and plays no part. The echo flag is stored
// with the string.
Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* pAcTargetDocument,
                                                      const wchar_t* pszExecute, bool bActivate,
                                                      bool, bool bEchoString) {
    // The fault point is checked before the arguments, so under the fault even a closed document
    // or a null string answers eInvalidContext.
    if (mdlx::fault::shouldFail("AcApDocManager::sendStringToExecute"))
        return Acad::eInvalidContext;
    if (!mdlx::arx::docs::isOpen(pAcTargetDocument) || pszExecute == nullptr || *pszExecute == 0)
        return Acad::eInvalidInput;
    // Activation comes before queueing. If it fails (eDocumentSwitchDisabled while activation is
    // disabled, say), its status is returned and nothing is queued. A document already in front is
    // not activated again.
    if (bActivate && mdiActiveDocument() != pAcTargetDocument) {
        Acad::ErrorStatus es = activateDocument(pAcTargetDocument);
        if (es != Acad::eOk) return es;
    }
    // Appending keeps the queue oldest first. Nothing here runs the string.
    AcApDocumentAccess::queue(pAcTargetDocument).push_back({pszExecute, bEchoString});
    return Acad::eOk;
}

namespace mdlx::arx::docs {

// Only the texts are copied; the echo flags are left behind. A document that is not open gives an
// empty list without its queue being touched.
std::vector<std::wstring> queued(const AcApDocument* doc) {
    std::vector<std::wstring> texts;
    if (!isOpen(doc)) return texts;
    for (const auto& q : AcApDocumentAccess::queue(doc)) texts.push_back(q.text);
    return texts;
}

}  // namespace mdlx::arx::docs

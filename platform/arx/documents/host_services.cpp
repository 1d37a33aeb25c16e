// The working database: the current document's, unless the host set another.
#include "arx/documents/host_services.h"

#include "arx/documents/documents.h"
#include "core/host_state.h"

namespace {
AcDbDatabase* chosen = nullptr;
const bool registered =
    (mdlx::hoststate::registerReset(51, [](const mdlx::hoststate::Config&) { chosen = nullptr; }), true);
}  // namespace

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
    if (chosen != nullptr) {
        // A database set as working is only valid while its document is open or its owner
        // keeps it; the host forgets a document's database when the document closes.
        return chosen;
    }
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    return doc ? doc->database() : nullptr;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    static AcDbHostApplicationServices services;
    return &services;
}

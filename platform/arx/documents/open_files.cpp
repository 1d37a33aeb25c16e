// The drawing files of open documents, which the host holds open: Windows refuses to
// delete them until the document is closed.
#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "core/text.h"
#include "win/file_in_use.h"
#include "win/paths.h"

namespace {

bool heldByADocument(const std::wstring& fullWindowsPath) {
    for (AcApDocument* d : mdlx::arx::docs::state().docs) {
        std::wstring file = d->fileName();
        if (file.find_first_of(L"\\/") == std::wstring::npos) continue;  // never saved
        if (mdlx::equalsNoCase(mdlx::win::fullPath(file), fullWindowsPath)) return true;
    }
    return false;
}

const bool registered = (mdlx::win::setInUseCheck(&heldByADocument), true);

}  // namespace

// The basic comparison: the new document, the two overlays painted in the erased and the
// added colour, their binds, the zoom and the legend request.
//
// The document's lock and the pushDbmod around the building are undone on every path,
// also after a failure, so that a failure leaves the document as reached but never locked
// and never with a changed modification flag; undo recording comes back on as well.
#include "UI_fast.h"

#include <string>

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_commands.h"
#include "UI_overlay.h"
#include "UI_result.h"
#include "UI_status.h"
#include "UI_util.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/editor/ui_services.h"
#include "arx/lisp/lisp.h"
#include "arx/runtime/status.h"
#include "arx/xref/xref.h"
#include "mfc/extension_module.h"
#include "win/crt_dir.h"

#define UI_FAST_ERROR() ReportInternalError(L"UI_fast", __LINE__)

namespace {

const wchar_t* const kOldBlock = L"MDLX_ODL";
const wchar_t* const kNewBlock = L"MDLX_NAD";

const wchar_t* const kCustomEntitiesText =
    L"Bind command failed due to problems with Custom Entities\n(also known as proxies or "
    L"zombies). Possible solutions:\n1) Make sure the ARX for the Custom Entities can be "
    L"found.\n2) Make a copy of your drawings without the Custom Entities\n   and compare "
    L"these.\n3) Inspect the Temporary Drawings and Reports (these are okay) instead\n   of "
    L"the Result drawings shown in Acad (these are probably corrupted).";

// Overlays one drawing painted in the colour of `colorSetting`, under the step title
// `title`; a drawing the host refuses sets the cancel flag. False after an internal error.
bool OverlayDrawing(const wchar_t* title, const std::wstring& path, const wchar_t* block,
                    const wchar_t* colorSetting) {
    currentResultTitle = title;
    SetStatus(L"Reading");
    int color = 0;
    if (!SH_ReadInt(colorSetting, &color)) return UI_FAST_ERROR();
    if (!OverlayMarkup(path.c_str(), block, static_cast<unsigned>(color))) cancelFlag = true;
    return true;
}

// Binds the old drawing's block, then the new one's; a refusal is told and leaves the
// references as they are.
void BindBoth() {
    SetStatus(L"Binding");
    Acad::ErrorStatus status = acedXrefBind(kOldBlock, false, true, nullptr);
    if (status == Acad::eOk) status = acedXrefBind(kNewBlock, false, true, nullptr);
    if (status == Acad::eXrefBindCustomEntities)
        ErrorBox(L"%s", kCustomEntitiesText);
    else if (status != Acad::eOk)
        ErrorBox(L"Bind command failed due to unknown reasons.");
}

// The colours, the zoom and the legend request for a document that was not cancelled.
bool ZoomAndAskForLegend(AcApDocument* doc) {
    SetStatus(L"Zooming to extents");
    if (acedPrompt(L" ") != RTNORM) return UI_FAST_ERROR();
    if (!PublishColor(L"ViewDelColor", L"mdlx_clr_odl") ||
        !PublishColor(L"ViewAddColor", L"mdlx_clr_nad"))
        return false;
    if (acDocManager->sendStringToExecute(doc, L"_zoom _extents\n", false, true, false) !=
        Acad::eOk)
        return UI_FAST_ERROR();
    if (acDocManager->sendStringToExecute(doc, L"(mdlx_define_legend_basic)\n", false, true,
                                          false) != Acad::eOk)
        return UI_FAST_ERROR();
    return true;
}

// The new document with both drawings. *made is the document once it exists. False after
// an internal error; the document then stays in the state it reached.
bool BuildBasicDocument(const std::wstring& oldFile, const std::wstring& newFile,
                        AcApDocument** made) {
    // Documents are made with the host's resources selected, never inside an override.
    if (AfxGetResourceHandle() != acedGetAcadResourceInstance() ||
        !acDocManager->isApplicationContext())
        return UI_FAST_ERROR();
    currentResultTitle = L"New Document";
    SetStatus(L"Creating");
    if (acDocManager->appContextNewDocument(L".") != Acad::eOk) return UI_FAST_ERROR();
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc) return UI_FAST_ERROR();
    *made = doc;

    doc->pushDbmod();
    doc->database()->disableUndoRecording(true);
    bool ok = true;
    if (acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
        ok = UI_FAST_ERROR();
    } else {
        ok = OverlayDrawing(L"Old File", oldFile, kOldBlock, L"ViewDelColor");
        if (ok && !cancelFlag)
            ok = OverlayDrawing(L"New File", newFile, kNewBlock, L"ViewAddColor");
        currentResultTitle.clear();
        if (ok && !cancelFlag) BindBoth();
        if (acDocManager->unlockDocument(doc) != Acad::eOk && ok) ok = UI_FAST_ERROR();
    }
    currentResultTitle.clear();
    if (doc->popDbmod() != Acad::eOk && ok) ok = UI_FAST_ERROR();
    if (ok && !cancelFlag) ok = ZoomAndAskForLegend(doc);
    return ok;
}

}  // namespace

void BasicCompareCommand() {
    errorShown = false;
    if (RefuseInSdi()) return;
    std::wstring oldFile, newFile;
    if (!SH_ReadString(L"LastOldFile", oldFile) || !SH_ReadString(L"LastNewFile", newFile)) {
        UI_FAST_ERROR();
        return;
    }
    if (_waccess(oldFile.c_str(), 4) != 0) {
        ShowFailureOnce(L"Cannot open old drawing for Read access.");
        return;
    }
    if (_waccess(newFile.c_str(), 4) != 0) {
        ShowFailureOnce(L"Cannot open new Drawing for Read access.");
        return;
    }
    if (!CreateStatusWindow(L"UI_fast")) return;
    // A failed push has been reported; the comparison goes on, and only what was pushed is
    // popped.
    const int depth = SysVarStackDepth();
    PushSysVar(L"XLOADCTL", 0);
    const bool pushed = SysVarStackDepth() > depth;

    AcApDocument* doc = nullptr;
    const bool built = BuildBasicDocument(oldFile, newFile, &doc);
    if (doc) doc->database()->disableUndoRecording(false);
    DestroyStatusWindow();
    if (built && cancelFlag) {
        InfoBox(L"Command canceled.");
        if (acDocManager->closeDocument(doc) != Acad::eOk) UI_FAST_ERROR();
    }
    if (pushed) PopSysVar(L"XLOADCTL");
}

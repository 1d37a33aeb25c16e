// MDLX_UI_NEW: the first step of a comparison. It asks for the old and the new drawing and
// the kind of comparison, and hands them to the next step through the settings.
#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_commands.h"
#include "UI_open.h"
#include "UI_util.h"
#include "arx/lisp/lisp.h"
#include "clsDialogNew.h"
#include "win/window_messages.h"

namespace {

const wchar_t* const kUnit = L"UI_new";

// What the driver gets when there is nothing to compare.
bool NothingToCompare() {
    if (acedRetInt(-1) != RTNORM) return ReportInternalError(kUnit, __LINE__);
    return true;
}

}  // namespace

bool NewCompareJob() {
    errorShown = false;
    if (RefuseInSdi()) return NothingToCompare();
    if (!CheckOpenDrawings()) return NothingToCompare();

    int kind = -1;
    {
        CTemporaryResourceOverride resources;
        clsDialogNew dialog(CWnd::FromHandle(hAcadMainWindow));
        std::wstring oldPath, newPath;
        if (!SH_ReadString(L"LastOldFile", oldPath)) return ReportInternalError(kUnit, __LINE__);
        if (!SH_ReadString(L"LastNewFile", newPath)) return ReportInternalError(kUnit, __LINE__);
        if (!SH_ReadInt(L"CompType", &dialog.m_kind)) return ReportInternalError(kUnit, __LINE__);
        // The store keeps any number; one that names no kind preselects the detailed one, so
        // that Compare always hands on a kind the next step knows.
        if (dialog.m_kind != 0 && dialog.m_kind != 1) dialog.m_kind = 0;
        dialog.m_oldPath = oldPath;
        dialog.m_newPath = newPath;

        INT_PTR answer = dialog.DoModal();
        if (answer == -1) return ReportInternalError(kUnit, __LINE__);
        if (answer != IDOK) return NothingToCompare();

        if (!SH_WriteInt(L"CompType", dialog.m_kind)) return ReportInternalError(kUnit, __LINE__);
        if (!SH_WriteString(L"LastOldFile", dialog.m_oldPath))
            return ReportInternalError(kUnit, __LINE__);
        if (!SH_WriteString(L"LastNewFile", dialog.m_newPath))
            return ReportInternalError(kUnit, __LINE__);
        kind = dialog.m_kind;
        if (acedRetInt(kind) != RTNORM) return ReportInternalError(kUnit, __LINE__);
    }
    // The dialog is gone: the host repaints what it covered at once.
    RedrawWindow(hAcadMainWindow, nullptr, nullptr,
                 RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    return true;
}

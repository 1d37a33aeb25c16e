// Opening the results of a compare job: the check of open drawings.
#include "UI_open.h"

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_util.h"
#include "arx/documents.h"
#include "clsDialogManyDwgs.h"
#include "win/crt_stdio.h"

namespace {

const wchar_t* const kUnit = L"UI_open";
// From this many open documents on, opening more is warned about.
const int kManyDrawings = 5;

}  // namespace

bool CheckOpenDrawings() {
    const int open = acDocManager->documentCount();
    int warn = 1;
    if (!SH_ReadInt(L"WarnManyDwgs", &warn)) return ReportInternalError(kUnit, __LINE__);
    if (open < kManyDrawings || warn == 0) return true;

    CTemporaryResourceOverride resources;
    clsDialogManyDwgs dialog(CWnd::FromHandle(hAcadMainWindow));
    dialog.m_text.Format(L"AutoCAD has %d open drawings.", open);
    dialog.m_dontWarn = 0;
    if (dialog.DoModal() != IDOK) return false;
    if (!SH_WriteInt(L"WarnManyDwgs", dialog.m_dontWarn ? 0 : 1))
        return ReportInternalError(kUnit, __LINE__);
    return true;
}

// Opening the results of a compare job: the check of open drawings, the two open commands
// and the building of the chosen results.
#include "UI_open.h"

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_close.h"
#include "UI_commands.h"
#include "UI_reports.h"
#include "UI_result.h"
#include "UI_status.h"
#include "arx/documents/documents.h"
#include "arx/lisp/lisp.h"
#include "clsDialogManyDwgs.h"
#include "clsDialogOpen.h"
#include "win/crt_stdio.h"

namespace {

const int kCheckBase = 0;
// From this many open documents on, opening more is warned about.
const int kManyDrawings = 5;

// The result drawings, in the order they are built, with their markup codes.
const wchar_t* const kOldTitle = L"Mirandolex - Old drawing.dwg";
const wchar_t* const kNewTitle = L"Mirandolex - New drawing.dwg";
const wchar_t* const kCombinedTitle = L"Mirandolex - Combined drawing.dwg";
const wchar_t* const kOldCodes = L"OUN OCH ODL";
const wchar_t* const kNewCodes = L"NUN NCH NAD";
const wchar_t* const kCombinedCodes = L"NUN OCH NCH ODL NAD";

// The settings that remember the choices of MDLX_UI_OPENNEW, in the order of Choices.
const wchar_t* const kChoiceSettings[] = {L"ShowOld", L"ShowNew", L"ShowCombined", L"ShowSumRep",
                                          L"ShowTblRep"};

struct Choices {
    int old = 0, neu = 0, combined = 0, summary = 0, table = 0;
    int* at(int i) {
        int* fields[] = {&old, &neu, &combined, &summary, &table};
        return fields[i];
    }
};

void AppendBackslash(std::wstring& dir) {
    if (dir.empty() || dir.back() != L'\\') dir += L'\\';
}

// Asks for the job directory and the choices; false when the user cancelled or after an
// internal error.
bool AskWhatToOpen(bool fromNew, Choices* chosen) {
    CTemporaryResourceOverride resources;
    clsDialogOpen dialog(CWnd::FromHandle(hAcadMainWindow));
    dialog.m_directory = currentJobDirectory.c_str();
    if (fromNew) {
        for (int i = 0; i < 5; ++i)
            if (!SH_ReadInt(kChoiceSettings[i], chosen->at(i))) return UI_OPEN_ERROR();
        dialog.m_old = chosen->old;
        dialog.m_new = chosen->neu;
        dialog.m_combined = chosen->combined;
        dialog.m_summary = chosen->summary;
        dialog.m_table = chosen->table;
    }
    const INT_PTR answer = dialog.DoModal();
    if (answer == -1) return UI_OPEN_ERROR();
    if (answer != IDOK) return false;
    chosen->old = dialog.m_old;
    chosen->neu = dialog.m_new;
    chosen->combined = dialog.m_combined;
    chosen->summary = dialog.m_summary;
    chosen->table = dialog.m_table;
    currentJobDirectory = dialog.m_directory.GetString();
    AppendBackslash(currentJobDirectory);
    if (fromNew) {
        for (int i = 0; i < 5; ++i)
            if (!SH_WriteInt(kChoiceSettings[i], *chosen->at(i))) return UI_OPEN_ERROR();
    }
    return true;
}

// The chosen result drawings one after the other, then the chosen reports; a cancel or a
// failure skips what follows.
void BuildChosenResults(const Choices& chosen) {
    struct Result {
        int chosen;
        const wchar_t* title;
        const wchar_t* codes;
    };
    const Result results[] = {{chosen.old, kOldTitle, kOldCodes},
                              {chosen.neu, kNewTitle, kNewCodes},
                              {chosen.combined, kCombinedTitle, kCombinedCodes}};
    for (const Result& result : results) {
        if (cancelFlag) return;
        currentResultTitle = result.title;
        if (result.chosen && !BuildResultDrawing(result.codes)) {
            UI_OPEN_ERROR();
            return;
        }
    }
    if (cancelFlag) return;
    if (chosen.summary) ShowTextFile((currentJobDirectory + L"MDLX_SUM.TXT").c_str());
    if (chosen.table) ShowTextFile((currentJobDirectory + L"MDLX_TBL.TXT").c_str());
}

}  // namespace

bool CheckOpenDrawings() {
    const int open = acDocManager->documentCount();
    int warn = 1;
    if (!SH_ReadInt(L"WarnManyDwgs", &warn)) return UI_OPEN_ERROR();
    if (open < kManyDrawings || warn == 0) return true;

    CTemporaryResourceOverride resources;
    clsDialogManyDwgs dialog(CWnd::FromHandle(hAcadMainWindow));
    dialog.m_text.Format(L"AutoCAD has %d open drawings.", open);
    dialog.m_dontWarn = 0;
    if (dialog.DoModal() != IDOK) return false;
    if (!SH_WriteInt(L"WarnManyDwgs", dialog.m_dontWarn ? 0 : 1)) return UI_OPEN_ERROR();
    return true;
}

void OpenResults(bool fromNew) {
    if (RefuseInSdi()) return;
    AppendBackslash(currentJobDirectory);
    Choices chosen;
    if (!AskWhatToOpen(fromNew, &chosen)) return;

    if (!CreateStatusWindow(L"UI_open")) return;
    // A failed push has been reported; the results are built all the same, and only what
    // was pushed is popped.
    const int depth = SysVarStackDepth();
    PushSysVar(L"XLOADCTL", 0);
    const bool pushed = SysVarStackDepth() > depth;
    BuildChosenResults(chosen);
    currentResultTitle.clear();
    if (pushed) PopSysVar(L"XLOADCTL");
    DestroyStatusWindow();
}

void OpenResultsNew() {
    errorShown = false;
    if (!SH_ReadString(L"LastDir", currentJobDirectory)) {
        UI_OPEN_ERROR();
        return;
    }
    OpenResults(true);
    AddToCleanUpList(currentJobDirectory.c_str());
    int autoDelete = 0;
    if (!SH_ReadInt(L"AutoDelFile", &autoDelete)) {
        UI_OPEN_ERROR();
        return;
    }
    if (autoDelete == 2) DeleteJobFiles(currentJobDirectory.c_str(), false);
}

void OpenResultsOpen() {
    errorShown = false;
    if (!CheckOpenDrawings()) return;
    resbuf* dir = nullptr;
    if (acedGetSym(L"MDLX_Dir", &dir) != RTNORM) {
        UI_OPEN_ERROR();
        return;
    }
    // Only a text names a job directory; the module never stores anything else there.
    if (dir && dir->restype == RTSTR) {
        currentJobDirectory = dir->resval.rstring;
    } else if (!SH_ReadString(L"LastDir", currentJobDirectory)) {
        acutRelRb(dir);
        UI_OPEN_ERROR();
        return;
    }
    if (acutRelRb(dir) != RTNORM) {
        UI_OPEN_ERROR();
        return;
    }
    OpenResults(false);
}

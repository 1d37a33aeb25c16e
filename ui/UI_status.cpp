// The status window and the state of the results being built.
#include "UI_status.h"

#include "CTemporaryResourceOverride.h"
#include "UI_util.h"
#include "clsDialogStatus.h"
#include "resource.h"
#include "win/window_messages.h"

std::wstring currentJobDirectory;
std::wstring currentResultTitle;
bool cancelFlag = false;
clsDialogStatus* pStatusDialog = nullptr;

namespace {
// This file numbers its checks from here within the unit that reports them (see UI_open.h).
const int kCheckBase = 1000;
}  // namespace

bool CreateStatusWindow(const wchar_t* unit) {
    // The override lives until the function returns, so both the construction and Create, which
    // loads the IDD_STATUS template, happen while it is in place.
    CTemporaryResourceOverride resources;
    auto* dialog = new clsDialogStatus(CWnd::FromHandle(hAcadMainWindow));
    // When Create fails, the dialog object is deleted here and pStatusDialog keeps whatever it
    // held before.
    if (!dialog->Create(IDD_STATUS, CWnd::FromHandle(hAcadMainWindow))) {
        delete dialog;
        return UI_INTERNAL_ERROR(unit);
    }
    dialog->ShowWindow(SW_SHOW);
    pStatusDialog = dialog;
    return true;
}

void DestroyStatusWindow() {
    CTemporaryResourceOverride resources;
    if (!pStatusDialog) return;
    // The pointer is cleared before DestroyWindow, so any SetStatus reached while the window is
    // torn down finds null and does nothing.
    clsDialogStatus* dialog = pStatusDialog;
    pStatusDialog = nullptr;
    dialog->DestroyWindow();
    delete dialog;
}

void SetStatus(const wchar_t* step) {
    if (!pStatusDialog) return;
    CTemporaryResourceOverride resources;
    // With title "Result.dwg" and step "Binding" the window shows "Result.dwg", then "Binding" on
    // the next line.
    if (currentResultTitle.empty())
        pStatusDialog->m_status = step;
    else
        pStatusDialog->m_status = (currentResultTitle + L"\n" + step).c_str();
    // FALSE copies m_status into the dialog's control.
    pStatusDialog->UpdateData(FALSE);
    pStatusDialog->SetForegroundWindow();
    pStatusDialog->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

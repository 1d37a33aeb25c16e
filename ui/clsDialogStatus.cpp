// The status window.
#include "clsDialogStatus.h"

#include "CTemporaryResourceOverride.h"
#include "UI_status.h"
#include "arx/editor/ui_services.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(clsDialogStatus, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
END_MESSAGE_MAP()

clsDialogStatus::clsDialogStatus(CWnd* parent) : CDialog(IDD_STATUS, parent) {}

void clsDialogStatus::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_STATUS_TEXT, m_status);
}

BOOL clsDialogStatus::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    cancelFlag = false;
    return TRUE;
}

void clsDialogStatus::OnCancel() {
    // The window stays until its creator is done; the work stops at its next check.
    CTemporaryResourceOverride resources;
    cancelFlag = true;
    m_status = L"Canceling";
    UpdateData(FALSE);
}

LRESULT clsDialogStatus::OnKeepFocus(WPARAM, LPARAM) {
    return TRUE;
}

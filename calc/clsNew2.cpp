// The progress dialog and the job's use of it: start, steps, the extents phase.
#include "calc/clsNew2.h"

#include "arx/editor/ui_services.h"
#include "calc/CL_new.h"
#include "calc/CL_resources.h"
#include "win/window_messages.h"

int progressStep = 1;
int progressCounter = 0;

namespace {
constexpr int kCheckBase = 4000;
// A window the user cancelled: its object outlives the handler that cancelled it and goes
// with the next destruction.
clsNew2* cancelledDialog = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(clsNew2, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
END_MESSAGE_MAP()

clsNew2::clsNew2(CWnd* parent) : CDialog(IDD_PROGRESS, parent), parent_(parent) {}

BOOL clsNew2::Create(UINT templateId, CWnd* parent) {
    return CDialog::Create(templateId, parent ? parent : parent_);
}

void clsNew2::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROGRESS_BAR, m_progress);
    DDX_Text(dx, IDC_PROGRESS_TEXT, m_status);
}

BOOL clsNew2::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void clsNew2::OnCancel() {
    DestroyWindow();
    pProgressDialog = nullptr;
    cancelledDialog = this;
}

LRESULT clsNew2::OnKeepFocus(WPARAM, LPARAM) {
    return TRUE;
}

// Every call that shows a change of the window lets a pending Cancel run, which destroys the
// window and clears the job's reference; so the reference is tested again after each such
// call, and the object of a cancelled window lives on until DestroyProgressDialog.
bool CreateProgressDialog(int range) {
    CTemporaryResourceOverride resources;
    auto* dialog = new clsNew2(CWnd::FromHandle(hAcadMainWindow));
    pProgressDialog = dialog;
    if (!dialog->Create(IDD_PROGRESS)) {
        pProgressDialog = nullptr;
        if (cancelledDialog == dialog) cancelledDialog = nullptr;
        delete dialog;
        return CL_NEW_ERROR();
    }
    // Cancelled as it appeared: the job notices before its first entity.
    if (!pProgressDialog) return true;
    dialog->m_status = L"Comparing entity definitions";
    dialog->m_progress.SendMessage(PBM_SETRANGE32, 0, range);
    if (pProgressDialog) dialog->UpdateData(FALSE);
    return true;
}

void ProgressStep() {
    if (++progressCounter < progressStep) return;
    progressCounter = 0;
    if (!pProgressDialog) return;
    CTemporaryResourceOverride resources;
    pProgressDialog->m_progress.SendMessage(PBM_DELTAPOS, progressStep, 0);
    MSG msg;
    PeekMessageW(&msg, hAcadMainWindow, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
}

// A Cancel pressed now, after the last walk that polls for it, closes the window and lets
// the job finish without it.
void ProgressExtentsPhase() {
    if (!pProgressDialog) return;
    CTemporaryResourceOverride resources;
    if (CWnd* bar = pProgressDialog->GetDlgItem(IDC_PROGRESS_BAR)) bar->ShowWindow(SW_HIDE);
    if (!pProgressDialog) return;
    pProgressDialog->m_status = L"Calculating extents";
    pProgressDialog->UpdateData(FALSE);
}

void DestroyProgressDialog() {
    CTemporaryResourceOverride resources;
    if (pProgressDialog) {
        clsNew2* dialog = pProgressDialog;
        pProgressDialog = nullptr;
        dialog->DestroyWindow();
        delete dialog;
    }
    delete cancelledDialog;
    cancelledDialog = nullptr;
}

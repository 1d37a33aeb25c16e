// The visibility dialog of a basic comparison.
#include "clsDialogVisBasic.h"

#include "UI_Visibility.h"
#include "UI_main.h"
#include "UI_placements.h"
#include "UI_util.h"
#include "arx/view/view.h"
#include "resource.h"

namespace {
// The same help topic as the detailed visibility dialog.
const wchar_t* const kHelpTopic = MDLX_HELP_TOPIC(L"command-reference/visibility.html");
}  // namespace

BEGIN_MESSAGE_MAP(clsDialogVisBasic, CDialog)
ON_BN_CLICKED(IDC_VIS_OLD_DRAWING, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_NEW_DRAWING, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_APPLY, OnApply)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_WM_HELPINFO()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

clsDialogVisBasic::clsDialogVisBasic(CWnd* parent) : CDialog(IDD_VIS_BASIC, parent) {}

void clsDialogVisBasic::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_VIS_NEW_DRAWING, m_newDrawing);
    DDX_Check(dx, IDC_VIS_OLD_DRAWING, m_oldDrawing);
}

// The count 2 must stay equal to the length of fields.
BOOL clsDialogVisBasic::OnInitDialog() {
    CDialog::OnInitDialog();
    // In the order of kBasicKinds.
    int* const fields[] = {&m_newDrawing, &m_oldDrawing};
    StartVisibilityDialog(this, kBasicKinds, fields, 2, visBasicPlacement);
    return TRUE;
}

// Any change of a tick enables Apply; nothing in this class disables it again.
void clsDialogVisBasic::OnCheckBox() {
    if (CWnd* apply = GetDlgItem(IDC_VIS_APPLY)) apply->EnableWindow(TRUE);
}

// Only check boxes are exchanged, so UpdateData has nothing to refuse. acedUpdateDisplay redraws
// the host's view now, while the dialog stays open.
void clsDialogVisBasic::OnApply() {
    UpdateData(TRUE);
    ApplyVisibility(this);
    acedUpdateDisplay();
    // Focus and the default button move back to OK.
    GotoDlgCtrl(GetDlgItem(IDOK));
}

// OK applies the ticks without a display update of its own.
void clsDialogVisBasic::OnOK() {
    UpdateData(TRUE);
    ApplyVisibility(this);
    SavePlacement();
    EndDialog(IDOK);
}

void clsDialogVisBasic::OnCancel() {
    // What Apply changed stays.
    SavePlacement();
    EndDialog(IDCANCEL);
}

// length must be set before the call. If GetWindowPlacement fails, the saved placement keeps its
// previous value.
void clsDialogVisBasic::SavePlacement() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(&placement)) visBasicPlacement = placement;
}

void clsDialogVisBasic::OnHelpButton() {
    ShowHelpTopic(kHelpTopic);
}

BOOL clsDialogVisBasic::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(kHelpTopic);
    return TRUE;
}

// Only the swatches of kBasicKinds are painted here; any other owner-drawn item goes to CDialog.
void clsDialogVisBasic::OnDrawItem(int idCtl, LPDRAWITEMSTRUCT item) {
    for (const MarkupKind& kind : kBasicKinds) {
        if (kind.swatch == idCtl) {
            PaintMarkupSwatch(this, kind, item, L"clsDialogVisBasic", 96, 97);
            return;
        }
    }
    CDialog::OnDrawItem(idCtl, item);
}

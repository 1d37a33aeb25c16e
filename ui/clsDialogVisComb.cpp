// The visibility dialog of a detailed result drawing.
#include "clsDialogVisComb.h"

#include "UI_Visibility.h"
#include "UI_main.h"
#include "UI_placements.h"
#include "UI_util.h"
#include "arx/view/view.h"
#include "resource.h"

namespace {
// Shared with the basic visibility dialog, so both open one help page.
const wchar_t* const kHelpTopic = MDLX_HELP_TOPIC(L"command-reference/visibility.html");
}  // namespace

// All six check boxes share one handler, which only enables Apply.
BEGIN_MESSAGE_MAP(clsDialogVisComb, CDialog)
ON_BN_CLICKED(IDC_VIS_ERASED, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_CHANGED_OLD, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_UNCHANGED_OLD, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_ADDED, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_CHANGED_NEW, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_UNCHANGED_NEW, OnCheckBox)
ON_BN_CLICKED(IDC_VIS_APPLY, OnApply)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_WM_HELPINFO()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

clsDialogVisComb::clsDialogVisComb(CWnd* parent) : CDialog(IDD_VIS_COMB, parent) {}

// The exchange order does not matter, since each field is tied to its control by id.
void clsDialogVisComb::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_VIS_ADDED, m_added);
    DDX_Check(dx, IDC_VIS_CHANGED_NEW, m_changedNew);
    DDX_Check(dx, IDC_VIS_UNCHANGED_NEW, m_unchangedNew);
    DDX_Check(dx, IDC_VIS_CHANGED_OLD, m_changedOld);
    DDX_Check(dx, IDC_VIS_ERASED, m_erased);
    DDX_Check(dx, IDC_VIS_UNCHANGED_OLD, m_unchangedOld);
}

// fields lists the new drawing's kinds first, unlike the template, which lays out the old drawing
// first. The count 6 must match the array.
BOOL clsDialogVisComb::OnInitDialog() {
    CDialog::OnInitDialog();
    // In the order of kDetailedKinds.
    int* const fields[] = {&m_added,  &m_changedNew, &m_unchangedNew,
                           &m_erased, &m_changedOld, &m_unchangedOld};
    StartVisibilityDialog(this, kDetailedKinds, fields, 6, visCombPlacement);
    return TRUE;
}

void clsDialogVisComb::OnCheckBox() {
    if (CWnd* apply = GetDlgItem(IDC_VIS_APPLY)) apply->EnableWindow(TRUE);
}

// The ticks are read and applied, then the display is refreshed so the result shows while the
// dialog stays open for more changes.
void clsDialogVisComb::OnApply() {
    UpdateData(TRUE);
    ApplyVisibility(this);
    acedUpdateDisplay();
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void clsDialogVisComb::OnOK() {
    UpdateData(TRUE);
    ApplyVisibility(this);
    SavePlacement();
    EndDialog(IDOK);
}

// Both OK and Cancel store the window placement in visCombPlacement, the same variable that is
// passed to StartVisibilityDialog at start.
void clsDialogVisComb::OnCancel() {
    // What Apply changed stays.
    SavePlacement();
    EndDialog(IDCANCEL);
}

void clsDialogVisComb::SavePlacement() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(&placement)) visCombPlacement = placement;
}

void clsDialogVisComb::OnHelpButton() {
    ShowHelpTopic(kHelpTopic);
}

BOOL clsDialogVisComb::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(kHelpTopic);
    return TRUE;
}

// A swatch id found in kDetailedKinds is painted by PaintMarkupSwatch with this class's name;
// other items fall to the base class.
void clsDialogVisComb::OnDrawItem(int idCtl, LPDRAWITEMSTRUCT item) {
    for (const MarkupKind& kind : kDetailedKinds) {
        if (kind.swatch == idCtl) {
            PaintMarkupSwatch(this, kind, item, L"clsDialogVisComb", 88, 89);
            return;
        }
    }
    CDialog::OnDrawItem(idCtl, item);
}

// The options dialog of the tests.
#include "options_dialog.h"

#include "win/user.h"

namespace mdlx::test {

// Edit 1000 feeds two counters, focus on 1051 changes the radio group, and 1125 and 1090 are plain
// buttons. WM_DRAWITEM paints the owner-drawn swatch.
BEGIN_MESSAGE_MAP(OptionsDialog, CDialog)
ON_EN_CHANGE(1000, OnNameChanged)
ON_EN_KILLFOCUS(1000, OnNameKillFocus)
ON_EN_SETFOCUS(1051, OnDirectorySetFocus)
ON_BN_CLICKED(1125, OnSwatch)
ON_BN_CLICKED(1090, OnHelp)
ON_WM_HELPINFO()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

void OptionsDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, 1002, precision);
    // Each DDV follows the DDX of its own field, so a failure returns the focus to that control.
    DDV_MinMaxDouble(dx, precision, 0.0, 1e10);
    DDX_Text(dx, 1000, name);
    DDV_MaxChars(dx, name, 10);
    DDX_Check(dx, 1089, xdata);
    // Each DDX_Radio names the first button of a group. The value is the index of the checked
    // button within the group, or -1 if none is checked.
    DDX_Radio(dx, 1046, location);
    DDX_Radio(dx, 1092, deleteMode);
}

BOOL OptionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void OptionsDialog::OnNameChanged() {
    ++nameChanges;
}
void OptionsDialog::OnNameKillFocus() {
    ++nameFocusLost;
}

void OptionsDialog::OnDirectorySetFocus() {
    // The controls are read first so that writing them back does not undo edits made elsewhere. If
    // validation fails, location is left unchanged.
    if (!UpdateData(TRUE)) return;
    location = 3;
    UpdateData(FALSE);
}

void OptionsDialog::OnSwatch() {
    // Stands in for the host's colour dialog.
    if (auto chosen = win::user().pickColor(color)) color = *chosen;
    Invalidate(TRUE);
}

void OptionsDialog::OnHelp() {
    ++helpCalls;
}

BOOL OptionsDialog::OnHelpInfo(HELPINFO* info) {
    ++helpCalls;
    helpControl = info ? info->iCtrlId : -1;
    return TRUE;
}

// Other owner-drawn items go to CDialog. The swatch is filled with the colour that acedGetRGB
// gives for color, with a sunken edge while pressed and a raised one otherwise. The old object is
// selected back before the brush is deleted.
void OptionsDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id != 1125) {
        CDialog::OnDrawItem(id, dis);
        return;
    }
    HBRUSH brush = CreateSolidBrush(acedGetRGB(color));
    HGDIOBJ old = SelectObject(dis->hDC, brush);
    Rectangle(dis->hDC, dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    RECT edge = dis->rcItem;
    DrawEdge(dis->hDC, &edge, (dis->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SelectObject(dis->hDC, old);
    DeleteObject(brush);
}

}  // namespace mdlx::test

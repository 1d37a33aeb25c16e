// clsDialogVisComb: the visibility dialog of a detailed result drawing, with a check box
// and a colour swatch for each of the six kinds of markup. It keeps its window placement
// for as long as the module is loaded, so that it reopens where the user left it.
#pragma once

#include "mfc/dialog.h"

class clsDialogVisComb : public CDialog {
public:
    explicit clsDialogVisComb(CWnd* parent = nullptr);

    // 1 when the kind is (to be) shown.
    int m_added = 0;
    int m_changedNew = 0;
    int m_unchangedNew = 0;
    int m_changedOld = 0;
    int m_erased = 0;
    int m_unchangedOld = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCheckBox();
    afx_msg void OnApply();
    afx_msg void OnHelpButton();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT item);

    DECLARE_MESSAGE_MAP()

private:
    // Into the module's placement of this dialog (UI_placements).
    void SavePlacement();
};

// clsDialogOpen: the dialog that asks for a job directory and what to open from it (the
// old, new and combined result drawings, the summary and the table details report). It
// scans the directory as it changes and enables only what the directory can give.
#pragma once

#include "mfc/dialog.h"

class clsDialogOpen : public CDialog {
public:
    explicit clsDialogOpen(CWnd* parent = nullptr);

    CString m_directory;
    int m_old = 0;
    int m_new = 0;
    int m_combined = 0;
    int m_summary = 0;
    int m_table = 0;
    CString m_scan;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChangeDirectory();
    afx_msg void OnKillFocusDirectory();
    afx_msg void OnBrowse();
    afx_msg void OnHelpButton();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    // Fills the controls from the data. The directory edit then reports a change of its
    // own text, which is no edit of the user's and is passed over.
    void FillControls();
    bool filling_ = false;
};

// Refreshes the dialog's scan text and enables each of its five check boxes when the
// directory holds what it opens (the checks themselves are left as they are).
void ScanJobDirectory(clsDialogOpen* dialog);

// clsDialogNew: the Compare dialog, which asks for the old and the new drawing and the kind
// of comparison. It closes with OK only when both drawings can be read.
#pragma once

#include "mfc/dialog.h"

class clsDialogNew : public CDialog {
public:
    explicit clsDialogNew(CWnd* parent = nullptr);

    CString m_oldPath;
    CString m_newPath;
    int m_kind = -1;  // 0 detailed, 1 basic, -1 none chosen

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnBrowseOld();
    afx_msg void OnBrowseNew();
    afx_msg void OnCopyOld();
    afx_msg void OnHelpButton();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    // Asks the host's file dialog for a drawing; the choice replaces `path`.
    void Browse(const wchar_t* title, CString& path);
};

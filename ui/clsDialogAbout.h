// clsDialogAbout: the About dialog with the version, the release date in the user's short
// date form, and links to the maker's web site and e-mail address.
#pragma once

#include "CLabel.h"
#include "mfc/dialog.h"

class clsDialogAbout : public CDialog {
public:
    explicit clsDialogAbout(CWnd* parent = nullptr);

    CString m_version;
    CString m_releaseDate;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    CLabel m_email;
    CLabel m_website;
};

// clsDialogStatus: the modeless status window shown while results are built. It shows the
// step under way; its Cancel does not close it but sets the module's cancel flag, which the
// building steps read between result drawings and between difference drawings.
#pragma once

#include "mfc/dialog.h"

class clsDialogStatus : public CDialog {
public:
    explicit clsDialogStatus(CWnd* parent = nullptr);

    CString m_status;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT OnKeepFocus(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// The progress dialog of a compare job: a modeless window with a bar, a status text and a
// Cancel button. Cancel destroys the window and clears the job's reference to it, which the
// job notices before its next entity.
#pragma once

#include "mfc/controls.h"
#include "mfc/cstring.h"
#include "mfc/dialog.h"

class clsNew2 : public CDialog {
public:
    explicit clsNew2(CWnd* parent);
    BOOL Create(UINT templateId = 141, CWnd* parent = nullptr) override;

    CProgressCtrl m_progress;
    CString m_status;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT OnKeepFocus(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    CWnd* parent_;
};

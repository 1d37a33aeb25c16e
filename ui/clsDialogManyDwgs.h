// clsDialogManyDwgs: the warning shown before drawings are opened while many are open,
// with the choice not to be warned again.
#pragma once

#include "mfc/dialog.h"

class clsDialogManyDwgs : public CDialog {
public:
    explicit clsDialogManyDwgs(CWnd* parent = nullptr);

    CString m_text;
    int m_dontWarn = 0;  // checked: do not warn again

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

// A small options dialog written the way a module writes its dialogs: fields bound by data
// exchange, validation, radio groups, a focus-driven handler, an owner-drawn colour swatch
// and a help key.
#pragma once

#include "arx/editor/ui_services.h"
#include "mfc/dialog.h"
#include "ui_fixture.h"

namespace mdlx::test {

class OptionsDialog : public CDialog {
public:
    explicit OptionsDialog(CWnd* parent) : CDialog(kOptionsDialog, parent) {}

    double precision = 0.001;
    CString name;
    int xdata = 0;
    int location = 0;
    int deleteMode = 0;
    int color = 1;

    int helpCalls = 0;
    int helpControl = 0;
    int nameChanges = 0;
    int nameFocusLost = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnNameChanged();
    afx_msg void OnNameKillFocus();
    afx_msg void OnDirectorySetFocus();
    afx_msg void OnSwatch();
    afx_msg void OnHelp();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

    DECLARE_MESSAGE_MAP()
};

}  // namespace mdlx::test

// clsDialogPref: the preferences dialog. It edits the comparison options, where job
// directories are made and when their files are deleted, the warning about many drawings
// and the six markup colours; the command fills it from the settings store and writes it
// back after OK. OK closes only when the precision is a number in range, an output directory
// chosen "elsewhere" can be written to and the variable file (if any) can be read.
#pragma once

#include "mfc/dialog.h"

class clsDialogPref : public CDialog {
public:
    explicit clsDialogPref(CWnd* parent = nullptr);

    int m_outputLocation = 2;  // 0 beside the old, 1 beside the new drawing, 2 temp, 3 elsewhere
    CString m_outputDir;
    CString m_varFile;
    double m_precision = 1e-5;
    int m_compareXdata = 1;
    int m_reportUnchanged = 0;
    int m_deleteMode = 1;  // 0 never, 1 when the host exits, 2 as soon as possible
    int m_warnManyDwgs = 1;
    int m_colorAdded = 3;
    int m_colorChangedNew = 2;
    int m_colorChangedOld = 6;
    int m_colorErased = 1;
    int m_colorUnchangedNew = 254;
    int m_colorUnchangedOld = 252;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnElsewhere();
    afx_msg void OnSetFocusOutputDir();
    afx_msg void OnBrowseOutputDir();
    afx_msg void OnBrowseVarFile();
    afx_msg void OnEditVarFile();
    afx_msg void OnColor(UINT id);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    afx_msg void OnHelpButton();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    // The colour field that swatch `id` shows; null for any other control.
    int* ColorOf(int id);
};

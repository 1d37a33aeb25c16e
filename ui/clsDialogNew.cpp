// The Compare dialog.
#include "clsDialogNew.h"

#include "CTemporaryResourceOverride.h"
#include "UI_main.h"
#include "UI_util.h"
#include "arx/editor/ui_services.h"
#include "resource.h"
#include "win/crt_dir.h"

namespace {

// Same as the Windows MAX_PATH. When the dialog fills the edits, DDV_MaxChars also limits them to
// this many characters.
const int kMaxPath = 260;
const wchar_t* const kHelpTopic = MDLX_HELP_TOPIC(L"command-reference/new-compare-job.html");

// True when `path` can be read; otherwise tells the user why not.
bool Readable(const CString& path) {
    // Mode 4 asks for read permission. On failure, errno tells a missing file (ENOENT) from one
    // that exists but cannot be opened.
    if (_waccess(path, 4) == 0) return true;
    if (errno == ENOENT)
        ErrorBox(L"Cannot find %s.", path.GetString());
    else
        ErrorBox(L"Cannot open %s.\nIf the file is open in AutoCAD, close it before comparing.",
                 path.GetString());
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(clsDialogNew, CDialog)
ON_BN_CLICKED(IDC_BROWSE_OLD, OnBrowseOld)
ON_BN_CLICKED(IDC_BROWSE_NEW, OnBrowseNew)
ON_BN_CLICKED(IDC_COPY_OLD, OnCopyOld)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

clsDialogNew::clsDialogNew(CWnd* parent) : CDialog(IDD_NEW, parent) {}

// Validation stops at the first failing field and puts the focus there, so the new path is checked
// before the old one.
void clsDialogNew::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NEW_PATH, m_newPath);
    DDV_MaxChars(dx, m_newPath, kMaxPath);
    DDX_Text(dx, IDC_OLD_PATH, m_oldPath);
    DDV_MaxChars(dx, m_oldPath, kMaxPath);
    DDX_Radio(dx, IDC_KIND_DETAILED, m_kind);
}

void clsDialogNew::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Only the first unreadable drawing is reported; the dialog stays for the correction.
    if (!Readable(m_oldPath) || !Readable(m_newPath)) return;
    EndDialog(IDOK);
}

void clsDialogNew::Browse(const wchar_t* title, CString& path) {
    // Reading the edits first makes a typed path the file dialog's starting point, and keeps the
    // other edit's typing when the data is written back.
    if (!UpdateData(TRUE)) return;
    CTemporaryResourceOverride resources;
    resbuf chosen{};
    // On cancel, or on any result other than RTNORM, the path stays as it was.
    if (acedGetFileD(title, path, L"DWG", 4, &chosen) != RTNORM) return;
    // The host allocated the returned string; it is copied into the CString before acutDelString
    // frees it.
    path = chosen.resval.rstring;
    acutDelString(chosen.resval.rstring);
    UpdateData(FALSE);
}

void clsDialogNew::OnBrowseOld() {
    Browse(L"Mirandolex - Select old drawing", m_oldPath);
}

void clsDialogNew::OnBrowseNew() {
    Browse(L"Mirandolex - Select new drawing", m_newPath);
}

void clsDialogNew::OnCopyOld() {
    if (!UpdateData(TRUE)) return;
    m_newPath = m_oldPath;
    UpdateData(FALSE);
}

void clsDialogNew::OnHelpButton() {
    ShowHelpTopic(kHelpTopic);
}

BOOL clsDialogNew::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(kHelpTopic);
    return TRUE;
}

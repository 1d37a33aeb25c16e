// The open-results dialog and the scan of its job directory.
#include "clsDialogOpen.h"

#include "UI_main.h"
#include "UI_util.h"
#include "resource.h"
#include "win/crt_dir.h"
#include "win/shell.h"

namespace {

const wchar_t* const kHelpTopic = MDLX_HELP_TOPIC(L"command-reference/open-results.html");

// These five choices are all disabled together when the directory does not exist.
const int kChoiceBoxes[] = {IDC_OPEN_OLD, IDC_OPEN_NEW, IDC_OPEN_COMBINED, IDC_OPEN_SUMMARY,
                            IDC_OPEN_TABLE};

// The six difference drawings, old ones first, then the two reports.
enum Scanned { OUN, OCH, ODL, NUN, NCH, NAD, SUM, TBL, kScannedCount };
// Indexed by Scanned. OUN to NAD are consecutive, and the drawing count relies on that.
const wchar_t* const kScannedFiles[kScannedCount] = {
    L"MDLX_OUN.DWG", L"MDLX_OCH.DWG", L"MDLX_ODL.DWG", L"MDLX_NUN.DWG",
    L"MDLX_NCH.DWG", L"MDLX_NAD.DWG", L"MDLX_SUM.TXT", L"MDLX_TBL.TXT"};

// An empty string also gets a backslash and becomes a lone backslash.
void AppendBackslash(CString& dir) {
    if (dir.IsEmpty() || dir[dir.GetLength() - 1] != L'\\') dir += L'\\';
}

void Enable(CDialog* dialog, int id, bool enable) {
    if (CWnd* box = dialog->GetDlgItem(id)) box->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace

// EN_CHANGE comes on every keystroke and also when the program sets the edit's text; filling_
// screens out the second case.
BEGIN_MESSAGE_MAP(clsDialogOpen, CDialog)
ON_EN_CHANGE(IDC_OPEN_DIR, OnChangeDirectory)
ON_EN_KILLFOCUS(IDC_OPEN_DIR, OnKillFocusDirectory)
ON_BN_CLICKED(IDC_OPEN_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

clsDialogOpen::clsDialogOpen(CWnd* parent) : CDialog(IDD_OPEN, parent) {}

void clsDialogOpen::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_OPEN_COMBINED, m_combined);
    DDX_Text(dx, IDC_OPEN_DIR, m_directory);
    DDX_Check(dx, IDC_OPEN_NEW, m_new);
    DDX_Check(dx, IDC_OPEN_OLD, m_old);
    DDX_Check(dx, IDC_OPEN_SUMMARY, m_summary);
    DDX_Check(dx, IDC_OPEN_TABLE, m_table);
    DDX_Text(dx, IDC_OPEN_SCAN, m_scan);
}

void clsDialogOpen::FillControls() {
    // Taking the data back in the middle of filling would read the boxes not yet filled.
    filling_ = true;
    UpdateData(FALSE);
    filling_ = false;
}

// The base class already fills the controls, which raises the directory's EN_CHANGE. The flag
// keeps that from starting a rescan before the first scan below.
BOOL clsDialogOpen::OnInitDialog() {
    filling_ = true;
    CDialog::OnInitDialog();
    filling_ = false;
    ScanJobDirectory(this);
    FillControls();
    return TRUE;
}

// Each keystroke reads every control back first, so ticks the user made survive the refill after
// the scan.
void clsDialogOpen::OnChangeDirectory() {
    if (filling_) return;
    if (!UpdateData(TRUE)) return;
    ScanJobDirectory(this);
    FillControls();
}

void clsDialogOpen::OnKillFocusDirectory() {
    if (!UpdateData(TRUE)) return;
    // No rescan is needed: the scan adds its own trailing backslash, so its result would be the
    // same.
    AppendBackslash(m_directory);
    FillControls();
}

void clsDialogOpen::OnBrowse() {
    // Boxes the user ticked before browsing stay ticked.
    if (!UpdateData(TRUE)) return;
    BROWSEINFOW info{};
    info.hwndOwner = ::GetForegroundWindow();
    info.pidlRoot = nullptr;
    info.lpszTitle = L"Mirandolex - Select directory with Compare Job.";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    // Cancelled: the directory, the scan text and the checks stay as they were.
    if (!list) return;
    wchar_t path[MAX_PATH] = L"";
    // A folder with no file-system path leaves the directory unchanged, yet it is still rescanned
    // and redrawn below.
    if (SHGetPathFromIDListW(list, path)) {
        m_directory = path;
        AppendBackslash(m_directory);
    }
    // The shell allocates the item list with the COM task allocator, which is why it is freed with
    // CoTaskMemFree.
    CoTaskMemFree(list);
    ScanJobDirectory(this);
    FillControls();
    SetFocus();
}

void clsDialogOpen::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Mode 0 only tests whether the path exists.
    if (_waccess(m_directory, 0) != 0) {
        ErrorBox(L"Invalid directory %s", m_directory.GetString());
        return;
    }
    // A box that is disabled but ticked counts as chosen.
    if (!m_old && !m_new && !m_combined && !m_summary && !m_table) {
        ErrorBox(L"You have selected nothing.");
        return;
    }
    EndDialog(IDOK);
}

void clsDialogOpen::OnHelpButton() {
    ShowHelpTopic(kHelpTopic);
}

BOOL clsDialogOpen::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(kHelpTopic);
    return TRUE;
}

// Only m_scan and the boxes' enabled state change here. Each caller shown follows with
// FillControls to put the new text on screen.
void ScanJobDirectory(clsDialogOpen* dialog) {
    if (_waccess(dialog->m_directory, 0) != 0) {
        dialog->m_scan = L"Invalid directory";
        for (int id : kChoiceBoxes) Enable(dialog, id, false);
        return;
    }
    // Works on a copy, so the scan does not alter the user's text.
    CString dir = dialog->m_directory;
    AppendBackslash(dir);
    bool exists[kScannedCount];
    for (int i = 0; i < kScannedCount; ++i) exists[i] = _waccess(dir + kScannedFiles[i], 0) == 0;
    int drawings = 0;
    for (int i = OUN; i <= NAD; ++i) drawings += exists[i] ? 1 : 0;
    const int reports = (exists[SUM] ? 1 : 0) + (exists[TBL] ? 1 : 0);
    // For example, with MDLX_OCH.DWG, MDLX_NCH.DWG and MDLX_SUM.TXT present, this reads "2
    // temporary drawing files and 1 report files".
    dialog->m_scan.Format(L"Directory has %d temporary drawing files and %d report files.",
                          drawings, reports);
    Enable(dialog, IDC_OPEN_OLD, exists[OUN] || exists[OCH] || exists[ODL]);
    Enable(dialog, IDC_OPEN_NEW, exists[NUN] || exists[NCH] || exists[NAD]);
    // Changed entities come in pairs (a job writes MDLX_OCH.DWG and MDLX_NCH.DWG together), so
    // the old drawing's changes stand for both here.
    Enable(dialog, IDC_OPEN_COMBINED,
           exists[OUN] || exists[OCH] || exists[ODL] || exists[NUN] || exists[NAD]);
    Enable(dialog, IDC_OPEN_SUMMARY, exists[SUM]);
    Enable(dialog, IDC_OPEN_TABLE, exists[TBL]);
}

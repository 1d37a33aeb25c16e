// The preferences dialog: its data exchange, its checks at OK, the directory and variable
// file choosers, the variable file's editor and the colour swatches.
#include "clsDialogPref.h"

#include "CTemporaryResourceOverride.h"
#include "UI_main.h"
#include "UI_preferences.h"
#include "UI_reports.h"
#include "UI_util.h"
#include "arx/editor/ui_services.h"
#include "mfc/file_dialog.h"
#include "resource.h"
#include "win/crt_dir.h"
#include "win/gdi.h"
#include "win/shell.h"

namespace {

const wchar_t* const kHelpTopic = MDLX_HELP_TOPIC(L"command-reference/preferences.html");
const double kMaxPrecision = 1e10;
const int kElsewhere = 3;

// Names tried for the probe directory: a directory of the user's own that happens to be
// called MDLXTEST does not make a writable output directory unusable, and is left alone.
const wchar_t* const kProbeNames[] = {L"MDLXTEST", L"MDLXTES1", L"MDLXTES2", L"MDLXTES3"};

// True when a directory can be made in `dir` (which ends with a backslash) and removed
// again, which is what a compare job needs of its output directory.
bool CanMakeDirectoriesIn(const CString& dir) {
    for (const wchar_t* name : kProbeNames) {
        CString probe = dir + name;
        if (_wmkdir(probe) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        return _wrmdir(probe) == 0;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(clsDialogPref, CDialog)
ON_BN_CLICKED(IDC_PREF_ELSEWHERE, OnElsewhere)
ON_EN_SETFOCUS(IDC_PREF_OUTPUT_DIR, OnSetFocusOutputDir)
ON_BN_CLICKED(IDC_PREF_OUTPUT_BROWSE, OnBrowseOutputDir)
ON_BN_CLICKED(IDC_PREF_VARFILE_BROWSE, OnBrowseVarFile)
ON_BN_CLICKED(IDC_PREF_VARFILE_EDIT, OnEditVarFile)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PREF_COLOR_ERASED, IDC_PREF_COLOR_UNCHANGED_NEW, OnColor)
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_PREF_HELP, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

clsDialogPref::clsDialogPref(CWnd* parent) : CDialog(IDD_PREF, parent) {}

void clsDialogPref::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_PREF_NEAR_OLD, m_outputLocation);
    DDX_Text(dx, IDC_PREF_OUTPUT_DIR, m_outputDir);
    DDX_Text(dx, IDC_PREF_VARFILE, m_varFile);
    DDX_Text(dx, IDC_PREF_PRECISION, m_precision);
    DDV_MinMaxDouble(dx, m_precision, 0.0, kMaxPrecision);
    DDX_Check(dx, IDC_PREF_XDATA, m_compareXdata);
    DDX_Check(dx, IDC_PREF_UNCHANGED, m_reportUnchanged);
    DDX_Radio(dx, IDC_PREF_DELETE_NEVER, m_deleteMode);
    DDX_Check(dx, IDC_PREF_WARN_MANY, m_warnManyDwgs);
}

void clsDialogPref::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!m_outputDir.IsEmpty() && m_outputDir[m_outputDir.GetLength() - 1] != L'\\')
        m_outputDir += L'\\';
    UpdateData(FALSE);
    if (m_outputLocation == kElsewhere &&
        (m_outputDir.IsEmpty() || !CanMakeDirectoriesIn(m_outputDir))) {
        ErrorBox(L"This output directory cannot be used.");
        return;
    }
    if (!m_varFile.IsEmpty() && _waccess(m_varFile, 4) != 0) {
        ErrorBox(L"Not a valid variable file");
        return;
    }
    EndDialog(IDOK);
}

void clsDialogPref::OnElsewhere() {
    GotoDlgCtrl(GetDlgItem(IDC_PREF_OUTPUT_DIR));
}

void clsDialogPref::OnSetFocusOutputDir() {
    // Typing a directory means it is wanted: "Elsewhere" is chosen before anything is typed.
    if (!UpdateData(TRUE)) return;
    m_outputLocation = kElsewhere;
    UpdateData(FALSE);
}

void clsDialogPref::OnBrowseOutputDir() {
    if (!UpdateData(TRUE)) return;
    BROWSEINFOW info{};
    info.hwndOwner = ::GetForegroundWindow();
    info.pidlRoot = nullptr;
    info.lpszTitle = L"Select directory for output files";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return;
    wchar_t path[MAX_PATH] = L"";
    const BOOL converted = SHGetPathFromIDListW(list, path);
    CoTaskMemFree(list);
    if (!converted) return;
    // OK adds the trailing backslash.
    m_outputLocation = kElsewhere;
    m_outputDir = path;
    UpdateData(FALSE);
}

void clsDialogPref::OnBrowseVarFile() {
    if (!UpdateData(TRUE)) return;
    CFileDialog dialog(
        TRUE, L"TXT", m_varFile, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
        L"Compare Variable files (*.txt)|*.TXT|All files (*.*)|*.*|", nullptr, 0, TRUE);
    dialog.m_ofn.lpstrTitle = L"Mirandolex - Specify variable file";
    if (dialog.DoModal() != IDOK) return;
    m_varFile = dialog.GetPathName();
    UpdateData(FALSE);
}

void clsDialogPref::OnEditVarFile() {
    if (!UpdateData(TRUE)) return;
    ShowTextFile(m_varFile);
}

void clsDialogPref::OnColor(UINT id) {
    int* color = ColorOf(static_cast<int>(id));
    if (!color) return;
    {
        CTemporaryResourceOverride resources;
        const int chosen = UI_PickColor(*color);
        // 0 is no colour the dialog offers: the pick failed (and said so), the swatch keeps
        // its colour.
        if (chosen != 0) *color = chosen;
    }
    // Only the swatches show the colours; the other controls keep what the user has typed
    // since the last exchange (filling them from the fields would undo it).
    Invalidate(TRUE);
}

int* clsDialogPref::ColorOf(int id) {
    switch (id) {
        case IDC_PREF_COLOR_ERASED:
            return &m_colorErased;
        case IDC_PREF_COLOR_CHANGED_OLD:
            return &m_colorChangedOld;
        case IDC_PREF_COLOR_UNCHANGED_OLD:
            return &m_colorUnchangedOld;
        case IDC_PREF_COLOR_ADDED:
            return &m_colorAdded;
        case IDC_PREF_COLOR_CHANGED_NEW:
            return &m_colorChangedNew;
        case IDC_PREF_COLOR_UNCHANGED_NEW:
            return &m_colorUnchangedNew;
        default:
            return nullptr;
    }
}

void clsDialogPref::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    const int* color = ColorOf(id);
    if (!color) {
        CDialog::OnDrawItem(id, dis);
        return;
    }
    // The colours take no part in the data exchange, so a swatch is painted from its field
    // alone: a precision being typed is not checked (and refused again) on every repaint.
    HBRUSH brush = CreateSolidBrush(acedGetRGB(*color));
    if (!brush) return;
    HGDIOBJ previous = SelectObject(dis->hDC, brush);
    Rectangle(dis->hDC, dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    RECT edge = dis->rcItem;
    DrawEdge(dis->hDC, &edge, (dis->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SelectObject(dis->hDC, previous);
    DeleteObject(brush);
}

void clsDialogPref::OnHelpButton() {
    ShowHelpTopic(kHelpTopic);
}

BOOL clsDialogPref::OnHelpInfo(HELPINFO*) {
    ShowHelpTopic(kHelpTopic);
    return TRUE;
}

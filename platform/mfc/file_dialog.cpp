// CFileDialog on the scripted user's file picker.
#include "mfc/file_dialog.h"

#include <sys/stat.h>

#include "core/fault.h"
#include "win/paths.h"
#include "win/user.h"
#include "win/window_table.h"

namespace {

// An empty native mapping or a failed stat answers false. A folder must be a directory; otherwise
// a regular file is required.
bool existsAs(const std::wstring& windowsPath, bool folder) {
    std::string native = mdlx::win::toNative(windowsPath);
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

// OFN_EXPLORER is always added. lpstrDefExt points into defaultExtension_, so it lives as long as
// this object.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                         DWORD flags, LPCTSTR filter, CWnd* parent, DWORD, BOOL)
    : open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension),
      initialFile_(fileName),
      filter_(filter) {
    m_pParentWnd = parent;
    m_ofn.lStructSize = sizeof(OPENFILENAMEW);
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = defaultExtension_.IsEmpty() ? nullptr : defaultExtension_.GetString();
}

// An injected fault answers IDCANCEL. The loop repeats until the user cancels or a path passes the
// existence checks.
INT_PTR CFileDialog::DoModal() {
    if (mdlx::fault::shouldFail("CFileDialog::DoModal")) return IDCANCEL;
    mdlx::win::FilePickerRequest request;
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (open_ ? L"Open" : L"Save As");
    request.initialPath = initialFile_.str();
    request.defaultExtension = defaultExtension_.str();
    request.filter = filter_.str();
    request.save = !open_;
    for (;;) {
        std::optional<std::wstring> chosen = mdlx::win::user().pickFile(request);
        if (!chosen) return IDCANCEL;
        std::wstring path = mdlx::win::fullPath(*chosen);
        auto slash = path.find_last_of(L'\\');
        auto dot = path.find_last_of(L'.');
        // The extension is added when the last component has no dot: C:\a.b\plan with "dwg"
        // becomes C:\a.b\plan.dwg.
        if (!defaultExtension_.IsEmpty() && (dot == std::wstring::npos || dot < slash))
            path += L"." + defaultExtension_.str();
        if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !existsAs(path, false)) {
            mdlx::win::user().note(L"  (the file does not exist: the dialog stays open)");
            continue;
        }
        if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !existsAs(mdlx::win::folderOf(path), true)) {
            mdlx::win::user().note(L"  (the folder does not exist: the dialog stays open)");
            continue;
        }
        // path_ is set in every case; lpstrFile gets a copy only when the path and its terminator
        // fit.
        path_ = path;
        if (m_ofn.lpstrFile && m_ofn.nMaxFile > path.size()) {
            std::copy(path.begin(), path.end(), m_ofn.lpstrFile);
            m_ofn.lpstrFile[path.size()] = 0;
        }
        return IDOK;
    }
}

// With no backslash, ReverseFind gives -1 and Mid(0) returns the whole path.
CString CFileDialog::GetFileName() const {
    int slash = path_.ReverseFind(L'\\');
    return path_.Mid(slash + 1);
}

// "plan.dwg" gives "dwg"; a name without a dot gives empty.
CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// "plan.dwg" gives "plan"; a name without a dot is returned whole.
CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

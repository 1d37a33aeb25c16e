// CFileDialog: the Open and Save As dialogs, answered by the scripted user's file picker.
//
// The user's answer is a Windows path. With OFN_FILEMUSTEXIST a file that does not exist
// is not taken (the dialog would stay open), nor with OFN_PATHMUSTEXIST one whose folder
// does not exist; the user's next answer is asked for. A name without an extension takes
// the default extension.
#pragma once

#include "mfc/cstring.h"
#include "mfc/dialog.h"

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

class CFileDialog : public CDialog {
public:
    // `filter` is MFC's form: "Text files (*.txt)|*.TXT|All files (*.*)|*.*||".
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr,
                         LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR filter = nullptr, CWnd* parent = nullptr, DWORD size = 0,
                         BOOL vistaStyle = TRUE);

    // IDOK with the chosen file, IDCANCEL when the user cancels (and under fault
    // "CFileDialog::DoModal").
    INT_PTR DoModal() override;

    CString GetPathName() const { return path_; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAMEW m_ofn{};

private:
    bool open_;
    CString defaultExtension_;
    CString initialFile_;
    CString filter_;
    CString path_;
};

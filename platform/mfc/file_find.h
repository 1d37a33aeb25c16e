// CFileFind: finding the files of a folder that match a Windows pattern.
//
// The pattern's last component may hold the wildcards `*` (any run of characters) and `?`
// (one character); names match without regard to letter case, as on Windows, so
// "C:\job\*.dwg" finds "MDLX_OUN.DWG". As in MFC, FindFile starts the search and each
// FindNextFile steps to the next match, answering FALSE when the match it stepped to is the
// last one (its data are still valid). Matches come in name order; "." and ".." take part
// like any other name.
#pragma once

#include <string>
#include <vector>

#include "mfc/cstring.h"
#include "mfc/message_map.h"

class CFileFind : public CObject {
public:
    CFileFind() = default;
    ~CFileFind() override = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; FALSE when nothing matches (or the folder does not exist), and under
    // fault "CFileFind::FindFile". A null pattern is "*.*".
    BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Steps to the next match; FALSE when that match is the last (or there is none).
    BOOL FindNextFile();
    void Close();

    // The current match: its name, its Windows path, its name without the extension.
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    BOOL IsDirectory() const;

private:
    struct Match {
        std::wstring name;
        bool directory = false;
    };
    std::wstring folder_;  // Windows form, ending with a separator
    std::vector<Match> matches_;
    long pos_ = -1;  // the current match; -1 before the first FindNextFile
};

// CDocument: the MFC document behind each drawing window of the host.
//
// The host keeps one per open drawing (AcApDocument::cDoc). Its title is what the window
// caption shows: the file name of a saved drawing ("plan.dwg"), or the name of a new one
// ("Drawing2.dwg"). Its path name is the full Windows path of the file, empty until saved.
#pragma once

#include "mfc/cstring.h"
#include "mfc/message_map.h"

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return title_; }
    virtual void SetTitle(LPCTSTR lpszTitle) { title_ = lpszTitle; }
    const CString& GetPathName() const { return pathName_; }
    // Sets the path and, as MFC does, the title to the path's file name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

private:
    CString title_;
    CString pathName_;
};

// CDocument's path name and the title that follows from it.
#include "mfc/document.h"

#include <string>

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    std::wstring path = lpszPathName ? lpszPathName : L"";
    pathName_ = path;
    std::size_t cut = path.find_last_of(L"\\/");
    SetTitle(cut == std::wstring::npos ? path.c_str() : path.substr(cut + 1).c_str());
}

// CFileFind over the native folder a Windows pattern names.
#include "mfc/file_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cwctype>

#include "core/fault.h"
#include "core/text.h"
#include "win/paths.h"

namespace {

// Matches case-insensitively: `?` takes any one character and `*` any run, retrying from the last
// `*` one character further on each mismatch. For "a*b" against "aXbYb": `a` matches and `*` marks
// "XbYb". `X` fails, so the retry starts at "bYb". `b` matches, but "Yb" is left over, so the
// retry starts at "Yb", then at "b", which matches to the end.
bool matches(const wchar_t* pattern, const wchar_t* name) {
    // Iterative wildcard matching with one backtrack point for the last `*`.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' ||
                   (*pattern && std::towlower(*pattern) == std::towlower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*') ++pattern;
    // Trailing stars match the empty rest, so "abc*" matches "abc".
    return *pattern == 0;
}

}  // namespace

// Splits at the last separator, keeping it in folder_ so GetFilePath can append a name directly:
// "C:\job\*.dwg" gives folder_ "C:\job\" and the name pattern "*.dwg".
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
    Close();
    if (mdlx::fault::shouldFail("CFileFind::FindFile")) return FALSE;
    std::wstring pattern = pstrName && *pstrName ? pstrName : L"*.*";
    std::size_t cut = pattern.find_last_of(L"\\/");
    folder_ = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
    std::wstring namePattern = cut == std::wstring::npos ? pattern : pattern.substr(cut + 1);
    // "*.*" is every name, with or without a dot, as on Windows.
    if (namePattern == L"*.*") namePattern = L"*";
    // A pattern with no folder searches the current directory; an empty native path counts as
    // failure.
    std::string native = mdlx::win::toNative(folder_.empty() ? L"." : folder_);
    if (native.empty()) return FALSE;
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr) return FALSE;
    while (dirent* e = ::readdir(dir)) {
        std::wstring name = mdlx::wide(e->d_name);
        if (!matches(namePattern.c_str(), name.c_str())) continue;
        struct stat st {};
        std::string full = native + (native.back() == '/' ? "" : "/") + e->d_name;
        // A name whose stat fails counts as a file, not a folder.
        bool isDir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        matches_.push_back({name, isDir});
    }
    ::closedir(dir);
    // Ordering compares wide strings exactly, so case matters here even though matching ignores
    // it.
    std::sort(matches_.begin(), matches_.end(),
              [](const Match& a, const Match& b) { return a.name < b.name; });
    // pos_ stays -1 on success; the first FindNextFile moves to match 0.
    return matches_.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    // With 3 matches, successive calls move to 0, 1 and 2, answering TRUE, TRUE, FALSE; a further
    // call stays on 2 and answers FALSE. With one match the first call already answers FALSE.
    if (pos_ + 1 >= static_cast<long>(matches_.size())) return FALSE;
    ++pos_;
    return pos_ + 1 < static_cast<long>(matches_.size()) ? TRUE : FALSE;
}

void CFileFind::Close() {
    matches_.clear();
    folder_.clear();
    pos_ = -1;
}

CString CFileFind::GetFileName() const {
    return pos_ >= 0 ? CString(matches_[pos_].name) : CString();
}

CString CFileFind::GetFilePath() const {
    return pos_ >= 0 ? CString(folder_ + matches_[pos_].name) : CString();
}

CString CFileFind::GetFileTitle() const {
    if (pos_ < 0) return CString();
    const std::wstring& n = matches_[pos_].name;
    std::size_t dot = n.find_last_of(L'.');
    // A leading dot is not an extension: ".profile" keeps its whole name, and "a.b.dwg" gives
    // "a.b".
    return CString(dot == std::wstring::npos || dot == 0 ? n : n.substr(0, dot));
}

BOOL CFileFind::IsDirectory() const {
    return pos_ >= 0 && matches_[pos_].directory ? TRUE : FALSE;
}

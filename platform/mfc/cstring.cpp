// CString operations.
#include "mfc/cstring_internal.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "core/text.h"
#include "win/wide_format.h"

namespace {

// Classifies by std::iswspace, so what counts as white space follows the current C locale;
// TrimLeft and TrimRight rely on it.
bool isSpace(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

}  // namespace

namespace mdlx::mfc {

// A null format gives an empty string and is never passed to the formatter. Format, FormatV and
// AppendFormat all come through here.
std::wstring formatWide(const wchar_t* format, va_list args) {
    std::wstring out;
    if (format) mdlx::win::formatWide(out, format, args);
    return out;
}

}  // namespace mdlx::mfc

// Null narrow text gives an empty string; other text is converted by mdlx::wide.
CString::CString(const char* text) : s_(mdlx::wide(text ? text : "")) {}

// A null argument compares as empty. The comparison is by wchar_t code units, not by locale
// collation, and the sign of std::wstring::compare is reduced to -1, 0 or 1.
int CString::Compare(const wchar_t* o) const {
    int r = s_.compare(o ? o : L"");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Lowercases copies of both sides one unit at a time, then compares them: "ABC" against L"abd"
// becomes "abc" against "abd", which gives -1.
int CString::CompareNoCase(const wchar_t* o) const {
    std::wstring a = s_, b = o ? o : L"";
    for (auto& c : a) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    for (auto& c : b) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// n is clamped into [0, length], so a negative n gives an empty string and "abc".Left(5) gives
// "abc".
CString CString::Left(int n) const {
    n = std::max(0, std::min(n, GetLength()));
    return CString(s_.substr(0, static_cast<std::size_t>(n)));
}

// Clamping first keeps size - n from wrapping around: "abc".Right(2) takes substr(1), which is
// "bc".
CString CString::Right(int n) const {
    n = std::max(0, std::min(n, GetLength()));
    return CString(s_.substr(s_.size() - static_cast<std::size_t>(n)));
}

// Passes the whole length as the count; substr stops at the end of the string.
CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

// A negative first counts as 0, a first past the end or an n <= 0 gives empty, and an n running
// past the end is cut by substr: "hello".Mid(3, 10) gives "lo".
CString CString::Mid(int first, int n) const {
    first = std::max(0, first);
    if (first >= GetLength() || n <= 0) return CString();
    return CString(s_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
}

// start must index an existing character, so start == length already answers -1.
int CString::Find(wchar_t c, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    auto p = s_.find(c, static_cast<std::size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

// Unlike the character search, start may equal the length, so an empty sub is found there:
// "ab".Find(L"", 2) gives 2. A null sub gives -1.
int CString::Find(const wchar_t* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) return -1;
    auto p = s_.find(sub, static_cast<std::size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(wchar_t c) const {
    auto p = s_.rfind(c);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
    for (auto& c : s_) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

// Counts the leading white space and erases it in one call.
CString& CString::TrimLeft() {
    std::size_t i = 0;
    while (i < s_.size() && isSpace(s_[i])) ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    while (!s_.empty() && isSpace(s_.back())) s_.pop_back();
    return *this;
}

// Removes only runs of exactly c; white space is left alone.
CString& CString::TrimLeft(wchar_t c) {
    std::size_t i = 0;
    while (i < s_.size() && s_[i] == c) ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight(wchar_t c) {
    while (!s_.empty() && s_.back() == c) s_.pop_back();
    return *this;
}

// An empty or null `from` returns 0 at once, because find of an empty string would match at every
// position forever. The scan resumes after the inserted text, so replacing "a" with "aa" in "aa"
// gives "aaaa" and counts 2. A null `to` deletes each match.
int CString::Replace(const wchar_t* from, const wchar_t* to) {
    if (!from || !*from) return 0;
    std::wstring f = from, t = to ? to : L"";
    int n = 0;
    std::size_t p = 0;
    while ((p = s_.find(f, p)) != std::wstring::npos) {
        s_.replace(p, f.size(), t);
        p += t.size();
        ++n;
    }
    return n;
}

// Skips delimiters from start, returns the run up to the next delimiter and sets start one past
// it. For "a,,b" with ",": start 0 gives "a" and start 2; then "b" and start 5; then start is past
// the end, so start becomes -1 and the result is empty.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    std::wstring d = delimiters ? delimiters : L"";
    auto b = s_.find_first_not_of(d, static_cast<std::size_t>(start));
    if (b == std::wstring::npos) {
        start = -1;
        return CString();
    }
    auto e = s_.find_first_of(d, b);
    if (e == std::wstring::npos) e = s_.size();
    start = static_cast<int>(e) + 1;
    return CString(s_.substr(b, e - b));
}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args) {
    s_ = mdlx::mfc::formatWide(format, args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    s_ += mdlx::mfc::formatWide(format, args);
    va_end(args);
}

// Pads with L'\0' only when minLength exceeds the length and never shrinks. The pointer stays
// valid until the string next changes.
wchar_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength), L'\0');
    return s_.data();
}

// Sets the exact length, treating a negative length as 0; it truncates or pads with nulls.
wchar_t* CString::GetBufferSetLength(int length) {
    s_.resize(static_cast<std::size_t>(std::max(0, length)), L'\0');
    return s_.data();
}

// Any negative length measures up to the first null: a GetBuffer(260) buffer holding "abc" ends
// with length 3. The min keeps the length from ever growing here.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(std::wcslen(s_.c_str()));
    s_.resize(static_cast<std::size_t>(std::min<int>(newLength, GetLength())));
}

// CString: the modules' wide, growable, value-semantics string.
//
// It converts to `const wchar_t*` wherever one is expected, as the modules rely on.
// Format follows the Windows rules of wide formats: `%s` takes a wide string (`%hs` a
// narrow one), `%c` a wide character. Positions and lengths count wchar_t units.
#pragma once

#include <cstdarg>
#include <string>

#include "win/types.h"

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const wchar_t* text) : s_(text ? text : L"") {}  // NOLINT: implicit as in MFC
    CString(const wchar_t* text, int length) : s_(text ? std::wstring(text, length) : L"") {}
    CString(wchar_t c, int repeat = 1) : s_(repeat > 0 ? repeat : 0, c) {}
    CString(const char* text);                       // NOLINT: narrow text, taken as UTF-8
    CString(const std::wstring& text) : s_(text) {}  // NOLINT

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* text) {
        s_ = text ? text : L"";
        return *this;
    }
    CString& operator=(wchar_t c) {
        s_.assign(1, c);
        return *this;
    }

    operator const wchar_t*() const { return s_.c_str(); }  // NOLINT
    const wchar_t* GetString() const { return s_.c_str(); }
    const std::wstring& str() const { return s_; }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    wchar_t GetAt(int i) const { return s_.at(static_cast<std::size_t>(i)); }
    void SetAt(int i, wchar_t c) { s_.at(static_cast<std::size_t>(i)) = c; }
    wchar_t operator[](int i) const { return GetAt(i); }

    CString& operator+=(const CString& o) {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const wchar_t* o) {
        if (o) s_ += o;
        return *this;
    }
    CString& operator+=(wchar_t c) {
        s_ += c;
        return *this;
    }
    void Append(const wchar_t* o) { *this += o; }
    void AppendChar(wchar_t c) { s_ += c; }

    int Compare(const wchar_t* o) const;
    int CompareNoCase(const wchar_t* o) const;

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    int Find(wchar_t c, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    CString& MakeUpper();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(wchar_t c);
    CString& TrimRight(wchar_t c);
    int Replace(const wchar_t* from, const wchar_t* to);
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);

    // Direct access to the characters: the buffer holds at least `minLength` characters
    // plus a terminator; ReleaseBuffer takes the length (up to the terminator when -1).
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::wstring s_;
};

inline CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
inline CString operator+(const CString& a, const wchar_t* b) {
    CString r(a);
    r += b;
    return r;
}
inline CString operator+(const wchar_t* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
inline CString operator+(const CString& a, wchar_t b) {
    CString r(a);
    r += b;
    return r;
}
inline bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
inline bool operator==(const CString& a, const wchar_t* b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const wchar_t* a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, const wchar_t* b) {
    return !(a == b);
}
inline bool operator!=(const wchar_t* a, const CString& b) {
    return !(b == a);
}
inline bool operator<(const CString& a, const CString& b) {
    return a.str() < b.str();
}

using CStringW = CString;

// Case-insensitive wide string comparison in the C locale.
#include "win/crt_string.h"

namespace {
wchar_t fold(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? c + 32 : c;
}
}  // namespace

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] == b[i]) {  // the common case: the same character
            if (a[i] == 0) return 0;
            continue;
        }
        wchar_t x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}

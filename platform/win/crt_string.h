// The C runtime's wide string comparisons without regard to case.
#pragma once

#include <cstddef>

// Compare as the C locale does: ASCII letters fold to lower case, everything else compares
// by code. Negative, zero or positive like wcscmp.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);

// The formatting engine behind the wide printf family (internal to the platform layer).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace mdlx::win {

// Appends to `out` the text of `format` with `args` under the Windows rules described in
// win/crt_stdio.h. Returns false when the format is malformed (a lone '%' at the end); what
// was formatted until then stays in `out`.
bool formatWide(std::wstring& out, const wchar_t* format, va_list args);

// Writes `text` to `stream` one byte per character, characters above 255 as '?'. Returns
// the number of characters written, or -1 on a write error.
int writeBytes(std::FILE* stream, const std::wstring& text);

}  // namespace mdlx::win

// CString's wide formatting for the platform's own formatted text.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "mfc/cstring.h"

namespace mdlx::mfc {
// The wide formatting of CString::Format (Windows rules), for other platform code.
std::wstring formatWide(const wchar_t* format, va_list args);
}  // namespace mdlx::mfc

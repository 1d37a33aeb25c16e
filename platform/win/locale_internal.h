// The host's setting of the user's date pictures.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/locale.h"

namespace mdlx::win {

// The user's date pictures (host state, see above).
void setDatePictures(const std::wstring& shortDate, const std::wstring& longDate);
std::wstring shortDatePicture();

}  // namespace mdlx::win

// The host's setting of the application title that AfxMessageBox shows.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "mfc/data_exchange.h"

namespace mdlx::mfc {
// The title of the application, the caption of AfxMessageBox ("mdlx" unless the host sets
// another).
void setApplicationTitle(const std::wstring& title);
const std::wstring& applicationTitle();
}  // namespace mdlx::mfc

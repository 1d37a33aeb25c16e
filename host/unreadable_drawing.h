// Why a drawing cannot be read, for a user who has only the modules' general message.
#pragma once

#include <string>

namespace mdlx::hostapp {

// The reader's reason (naming the line where there is one) why the drawing at the Windows
// path `path` does not read, or empty when it reads.
std::string unreadableReason(const std::wstring& path);

}  // namespace mdlx::hostapp

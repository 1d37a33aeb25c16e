// Files another part of the process holds open, which Windows refuses to delete.
//
// The host keeps the drawing file of every open document open, so deleting it fails with
// EACCES until the document is closed. The document layer tells this unit which files
// those are; the file calls of win/crt_dir.h ask before they delete.
#pragma once

#include <string>

namespace mdlx::win {

// Answers whether the file at a full Windows path is held open. One checker; setting it
// again replaces it; none means no file is.
using InUseCheck = bool (*)(const std::wstring& fullWindowsPath);
void setInUseCheck(InUseCheck check);

// Whether the file at `path` (any Windows form) is held open.
bool fileInUse(const std::wstring& path);

}  // namespace mdlx::win

// acedFindFile: finding a file the way the host finds support files (fonts, shape files,
// linetype and menu files).
//
// A name with a folder part is taken as it is. A bare name (or a relative one) is looked
// for, in this order, in the folder of the current document's drawing, in the current
// folder, and in the folders of the host's support path. Names and results are Windows
// paths; letter case of the name does not matter, as on Windows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes the full path of `fname` into `result` (`resultLen` characters) and answers
// RTNORM, or RTERROR when it is not found or does not fit. Fault "acedFindFile".
int acedFindFile(const wchar_t* fname, wchar_t* result, std::size_t resultLen = 260);

namespace mdlx::arx {

// The host's configured support folders (Windows paths), searched after the drawing's
// folder and the current folder. Empty after a host reset.
void setSupportPath(const std::vector<std::wstring>& folders);
const std::vector<std::wstring>& supportPath();

}  // namespace mdlx::arx

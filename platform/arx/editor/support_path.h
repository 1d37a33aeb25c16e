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

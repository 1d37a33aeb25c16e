// The checks of the calc module that tests provoke, by the number its internal error names.
//
// An internal error names its source unit and a number for the failing check. The modules
// number a check by its source line (the files of CL_new each from a base of their own: the
// entity matching from 1000, ...) and offer no other way to ask which check failed. So the
// numbers of the checks the tests provoke were read off the sources once and are kept here,
// each under the name of what it checks; a test compares the check an error names with this
// table. Moving a check to another line moves its number, here as well.
#pragma once

#include <ostream>
#include <string>

namespace mdlx::test {

struct Check {
    std::wstring unit;
    int number = -1;
    bool operator==(const Check& o) const { return unit == o.unit && number == o.number; }
};
void PrintTo(const Check& check, std::ostream* out);

// The check that an internal error of the calc module names, from its result list as
// AutoLISP prints it; an empty unit when `result` is no internal error.
Check calcInternalError(const std::wstring& result);

namespace checks {

// CL_main: the frame around every AutoLISP call.
inline const Check kFrameReadsCmdecho{L"CL_main", 82};
inline const Check kFrameQuietsCmdecho{L"CL_main", 84};
inline const Check kFrameReadsSortents{L"CL_main", 86};
inline const Check kFrameSetsSortents{L"CL_main", 89};
inline const Check kFrameKnowsTheFunctionCode{L"CL_main", 93};
inline const Check kFrameRestoresSortents{L"CL_main", 102};
inline const Check kFrameRestoresCmdecho{L"CL_main", 103};

// CL_new, entity matching.
inline const Check kMatchKnowsTheGroupCode{L"CL_new", 1207};
inline const Check kMatchHasRoomForTheTypeName{L"CL_new", 1291};

}  // namespace checks
}  // namespace mdlx::test

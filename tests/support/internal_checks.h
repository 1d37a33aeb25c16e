// The checks of the modules that tests provoke, by the number their internal errors name.
//
// An internal error names its source unit and a number for the failing check. The modules
// number a check by its source line (the files of CL_new each from a base of their own: the
// entity matching from 1000, ...) and offer no other way to ask which check failed. So the
// numbers of the checks the tests provoke were read off the sources once and are kept here,
// each under the name of what it checks; a test compares the check an error names with this
// table. Moving a check to another line moves its number, here as well. The settings store
// and the UI module's report viewer number their checks with fixed numbers of their own
// (see UI_INTERNAL_ERROR); theirs are kept here too, so that no test spells a number.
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

// The check that an internal-error message box of the UI module names (the store reports
// through it too); an empty unit when `box` shows no internal error.
Check boxInternalError(const std::wstring& box);

namespace checks {

// CL_main: the frame around every AutoLISP call.
inline const Check kFrameReadsCmdecho{L"CL_main", 83};
inline const Check kFrameQuietsCmdecho{L"CL_main", 85};
inline const Check kFrameReadsSortents{L"CL_main", 87};
inline const Check kFrameSetsSortents{L"CL_main", 90};
inline const Check kFrameKnowsTheFunctionCode{L"CL_main", 94};
inline const Check kFrameRestoresSortents{L"CL_main", 103};
inline const Check kFrameRestoresCmdecho{L"CL_main", 104};

// CL_new, entity matching.
inline const Check kMatchKnowsTheGroupCode{L"CL_new", 1203};
inline const Check kMatchHasRoomForTheTypeName{L"CL_new", 1287};

// UI_reports: the report viewer.
inline const Check kReportsReadsTheJobDirectory{L"UI_reports", 16};

// SH_registry: the settings store.
inline const Check kStoreOpensTheKeyToReadAnInteger{L"..\\Shared\\SH_registry", 62};
inline const Check kStoreWritesAnInteger{L"..\\Shared\\SH_registry", 31};

}  // namespace checks
}  // namespace mdlx::test

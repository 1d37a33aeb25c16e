// The difference drawings the UI module will overlay when it builds the result drawings, in
// the order it overlays them, handed to the platform's read-ahead (arx/db/read_ahead.h) so
// that the second core reads each before it is asked for.
#pragma once

#include <string>

namespace mdlx::hostapp {

// Starts reading ahead the difference drawings of the job directory `jobDir` (a Windows path
// ending with a backslash) that building the chosen result drawings overlays: old "OUN OCH
// ODL", new "NUN NCH NAD", combined "NUN OCH NCH ODL NAD", those that exist. The module reads
// every file itself as before when the plan turns out wrong; only time is lost.
void readResultDrawingsAhead(const std::wstring& jobDir, bool old, bool neu, bool combined);

// Stops reading ahead and drops what was read for reads that did not come.
void stopReadingAhead();

}  // namespace mdlx::hostapp

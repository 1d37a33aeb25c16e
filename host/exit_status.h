// The exit status a script can trust: a command of the modules tells a failure by an error
// box only, and a failed save of the settings by nothing the caller sees. Both make the run
// fail here, with their text on standard error.
#pragma once

#include <cstddef>
#include <string>

namespace mdlx::cli {

// How many message boxes the user has seen so far in the run.
std::size_t boxesSeen();

// Prints on standard error ("mdlx COMMAND: TEXT") every error box shown since the user had
// seen `boxesBefore` message boxes, except a dialog's refusal the user corrected before OK;
// true when there was one.
bool reportErrorBoxes(std::size_t boxesBefore, const char* command);

// Prints on standard error the registry failure not yet told (a change that could not be
// saved...); true when there was one.
bool reportRegistryFailure();

}  // namespace mdlx::cli

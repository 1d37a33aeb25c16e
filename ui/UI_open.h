// Opening the results of a compare job: the commands MDLX_UI_OPENNEW and MDLX_UI_OPENOPEN,
// their open-results dialog and the building of the chosen result drawings under the
// status window, and the warning before drawings are opened while many are open.
#pragma once

#include "UI_util.h"

// Internal errors of the unit UI_open, whose checks lie in several files (see
// UI_INTERNAL_ERROR for their numbers).
#define UI_OPEN_ERROR() UI_INTERNAL_ERROR(L"UI_open")

// Warns, unless the user chose not to be warned, when five or more drawings are open.
// True to go on: few drawings, no warning wanted, or Continue pressed (the choice not to
// warn again is then stored). False when the user cancels or the setting cannot be read
// or written (an internal error was reported).
bool CheckOpenDrawings();

// MDLX_UI_OPENNEW: the results of the job just run (LastDir), with the choices stored from
// the last time; the directory goes on the clean-up list, and with AutoDelFile 2 its
// drawing files are deleted at once.
void OpenResultsNew();

// MDLX_UI_OPENOPEN: the results of any job, starting from the job directory of the current
// result drawing (its MDLX_Dir) or else LastDir; nothing chosen is stored.
void OpenResultsOpen();

// What both commands share: the dialog for the current job directory, then the chosen
// result drawings under the status window with XLOADCTL at 0, then the chosen reports.
void OpenResults(bool fromNew);

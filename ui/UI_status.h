// What the building of results shares across the module: the job directory being opened,
// the title of the result drawing being built, the cancel flag and the status window that
// shows the step under way and offers Cancel.
#pragma once

#include <string>

class clsDialogStatus;

// The job directory being opened; once OpenResults has started it ends with a backslash.
extern std::wstring currentJobDirectory;
// The file name of the result drawing being built ("Mirandolex - Old drawing.dwg", ...), or
// during a basic comparison a step title; empty when no result is being built.
extern std::wstring currentResultTitle;
// Set by the status window's Cancel, cleared when the window is created.
extern bool cancelFlag;
// The one status window, while results are built; null otherwise.
extern clsDialogStatus* pStatusDialog;

// Creates and shows the status window (owned by the host's main window; the cancel flag is
// cleared). False after an internal error of `unit`.
bool CreateStatusWindow(const wchar_t* unit);
// Destroys the status window, if there is one.
void DestroyStatusWindow();

// Shows `step` in the status window, under the current result title when there is one, and
// brings the window to the front. Nothing happens without a status window.
void SetStatus(const wchar_t* step);

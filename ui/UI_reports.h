// The report viewer: the reports of a compare job are shown in the system's text viewer
// (Notepad), started as a program of its own that the module does not wait for.
#pragma once

// Shows the report `name` ("MDLX_SUM.TXT", "MDLX_TBL.TXT") of the job directory of the
// current result drawing (its AutoLISP symbol MDLX_Dir). False when the drawing has no job
// directory (the user was told) or after an internal error.
bool ShowDrawingReport(const wchar_t* name);

// Starts the viewer on the text file `path`. Always true: a missing file or a viewer that
// cannot be started is the user's information (an error box), not a failure of the caller.
bool ShowTextFile(const wchar_t* path);

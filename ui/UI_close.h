// Clean-up of temporary files: the job directories whose results were opened with
// MDLX_UI_OPENNEW, and the deletion of their files as the preference AutoDelFile asks
// (0 never, 1 when the module is unloaded, 2 also right after the results were opened).
#pragma once

// Puts `dir` (a job directory ending with a backslash) at the head of the clean-up list.
// A directory may be on the list more than once; the list lives until the module unloads.
void AddToCleanUpList(const wchar_t* dir);

// Number of entries on the clean-up list (for the module's own checks and tests).
int CleanUpListLength();

// Deletes dir + name. With `removeEmptyDir`, once no drawing (*.dwg) is left in `dir`, the
// reports, the extents file and the read-me go too, and the directory itself (after the
// process's current directory was moved out of it). Best effort: whatever cannot be removed
// stays, without a message. Always true.
bool DeleteJobFile(const wchar_t* dir, const wchar_t* name, bool removeEmptyDir);

// DeleteJobFile for each of the twelve drawing files a job directory can hold (the six
// difference drawings, the three result drawings and their backups). A directory not named
// as a compare job names its directories (NAME.CMP\, NAME_N.CMP\) is left alone: the open
// dialog accepts any folder. Always true.
bool DeleteJobFiles(const wchar_t* dir, bool removeEmptyDir);

// At unload: with AutoDelFile 1 or 2, empties the clean-up list, deleting each directory
// whole (DeleteJobFiles with `removeEmptyDir`). An empty list needs no setting. False only
// when AutoDelFile cannot be read (an internal error was reported; the list then stays).
bool CleanUpJobDirectories();

// The calc module's entry, its AutoLISP function table, and the module-wide result
// mechanism through which every part of a compare job reports warnings and failures.
//
// A call of either AutoLISP function starts clean: no message, nothing returned. Warnings
// accumulate in ResultMessage; the first failure hands (nil "" message) to AutoLISP,
// releases the job's resources, and makes every later report of the same call a no-op.
#pragma once

#include <cstdio>
#include <string>

#include "win/types.h"

class AcDbDatabase;
class clsNew2;

// The warnings of the current call, or its failure text.
extern std::wstring ResultMessage;
// True once the failure list of the current call was handed to AutoLISP.
extern bool resultReturned;

// Job resources that the failure path releases.
extern AcDbDatabase* pOldDatabase;
extern AcDbDatabase* pNewDatabase;
extern clsNew2* pProgressDialog;
extern FILE* pSummaryReport;
extern FILE* pTableReport;

// The host's main window, taken at initialisation.
extern HWND hAcadMainWindow;

// Appends a warning (each ends in "\n\n") unless the call has already failed.
void AppendMessage(const wchar_t* text);

// Fails the call with `text`, dropping earlier warnings. Always answers false.
bool ReturnFailure(const wchar_t* text);

// Fails the call with the internal-error text for `unit` and the failing check `line`.
// Always answers false.
bool InternalError(const wchar_t* unit, int line);

// How the calc module numbers its checks: the source line of the check plus the base of its
// file (kCheckBase), so that one number names one check of a unit whose checks lie in
// several files. The bases: CL_main 0; CL_new.cpp 0, CL_new_match.cpp 1000,
// CL_new_drawings.cpp 2000, CL_new_reports.cpp 3000, clsNew2.cpp 4000 (unit CL_new);
// CL_tables.cpp 0, CL_tables_symbols.cpp 1000, CL_tables_variables.cpp 2000 (unit CL_tables).
#define CL_INTERNAL_ERROR(unit) InternalError(unit, kCheckBase + __LINE__)

// Hands (nil "" ResultMessage) to AutoLISP and releases the job's resources, once per call.
void FinishFailure();

// The handlers of the two AutoLISP functions.
bool CompareDrawings();

// Closes the report streams that are open (the job's reports); false when a close failed
// or a stream's earlier writes did.
bool CloseReports();

// Closes `stream`; false when the close fails or an earlier read or write on it failed, so
// that a report cut short or a file read only in part never passes for complete.
bool CloseStream(FILE* stream);

// Destroys the progress dialog if it exists.
void DestroyProgressDialog();

// Deletes the side databases that exist, the new one first.
void DeleteDatabases();

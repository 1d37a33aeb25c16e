// The compare job's shared state and the steps its files provide to one another.
//
// The job (CL_new.cpp) runs the steps in order; entity matching (CL_new_match.cpp), the
// difference drawings and extents (CL_new_drawings.cpp), the reports (CL_new_reports.cpp)
// and the progress dialog (clsNew2.cpp) all report through the unit name "CL_new". Each of
// these files numbers its checks from its own base (kCheckBase + source line), so that a
// number in an internal-error text names one check of the unit.
#pragma once

#include <string>

#include "arx/runtime/ac_array.h"
#include "calc/CL_main.h"

class AcDbBlockTableRecord;
class AcDbEntity;

// Internal error of unit CL_new at this check.
#define CL_NEW_ERROR() InternalError(L"CL_new", kCheckBase + __LINE__)

// The drawings of the job and their paths (at most 259 characters each).
extern wchar_t oldPath[MAX_PATH];
extern wchar_t newPath[MAX_PATH];
// The job directory, ending with a backslash.
extern std::wstring jobDirectory;

// The settings of the job.
extern double comparePrecision;
extern int compareXdata;

// Entities per type and class of the model space, for the summary report.
enum TallyColumn { kTallyAdded = 0, kTallyErased = 1, kTallyUnchanged = 2, kTallyChanged = 3 };
struct EntityTypeRow {
    std::wstring name;
    int count[4];
};
constexpr int kMaxEntityTypes = 60;
extern EntityTypeRow EntityTypeTable[kMaxEntityTypes];
extern int entityTypeCount;

// The seven id lists of one matching run.
struct MatchLists {
    AcDbObjectIdArray newUnchanged, oldUnchanged, newChanged, oldChanged, newAdded, oldErased,
        keptEntities;
};

// Progress: the dialog advances one `progressStep` per that many steps.
extern int progressStep;
extern int progressCounter;
void ProgressStep();

// Entity matching of two block table records open for reading (the old one in the job's
// old database).
bool MatchEntities(AcDbBlockTableRecord* oldRecord, AcDbBlockTableRecord* newRecord,
                   MatchLists& lists);

// Layers locked when read, unlocked for the job; and their locking again.
bool UnlockLockedLayers(AcDbDatabase* db, AcDbObjectIdArray& locked);
bool SetLayersLocked(const AcDbObjectIdArray& layers, bool locked);
bool EraseIdList(const AcDbObjectIdArray& list);
bool UneraseIdList(const AcDbObjectIdArray& list);

// The common extents of both drawings, the content of MDLX_EXT.DAT.
struct ExtentsRecord {
    double minimum[3];
    double maximum[3];
};

// Job step 21: the progress dialog's extents phase, the extents taken from both drawings
// and the dialog destroyed.
void CalculateExtents(ExtentsRecord& extents);
// Writes MDLX_EXT.DAT. The job writes it after every other file, so a job directory that
// holds it is complete; one without it was left by a job that failed or was killed.
bool WriteExtentsFile(const ExtentsRecord& extents);
// Job step 22.
bool WriteDifferenceDrawings(MatchLists& lists, bool tablesChanged,
                             const AcDbObjectIdArray& oldLocked,
                             const AcDbObjectIdArray& newLocked);

// The reports.
bool WriteSummaryHeader(const wchar_t* summaryPath, const wchar_t* readmePath);
bool WriteReadme();
bool WriteEntityTable(const wchar_t* label);

// The progress dialog: creation at step 15, the extents phase at step 21.
bool CreateProgressDialog(int range);
void ProgressExtentsPhase();

// Job step 20, the table comparison (unit CL_tables): the table detail report and the
// Tables section of the summary report; `tablesChanged` tells whether any table differs.
bool CompareTables(bool& tablesChanged);

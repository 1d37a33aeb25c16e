// The compare job, step by step: arguments and settings, a fresh job directory, reading and
// checking the two drawings, then the reports, the matching, the extents and the difference
// drawings, and the job directory handed back to AutoLISP.
#include "calc/CL_new.h"

#include <cstdlib>
#include <cwchar>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/lisp/lisp.h"
#include "arx/editor/support_path.h"
#include "arx/editor/sysvars.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/tables/symbol_table.h"
#include "calc/clsNew2.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"

wchar_t oldPath[MAX_PATH];
wchar_t newPath[MAX_PATH];
std::wstring jobDirectory;
double comparePrecision = 0.0;
int compareXdata = 1;

namespace {

constexpr int kCheckBase = 0;

// The open mode of readDwgFile: read, others may read as well.
constexpr int kForReadAndReadShare = 1;

// The ten output files, in the order their existence is tested.
const wchar_t* const kOutputFiles[] = {
    L"MDLX_NAD.DWG", L"MDLX_ODL.DWG", L"MDLX_OCH.DWG", L"MDLX_NCH.DWG", L"MDLX_OUN.DWG",
    L"MDLX_NUN.DWG", L"MDLX_SUM.TXT", L"MDLX_TBL.TXT", L"README.TXT",   L"MDLX_EXT.DAT",
};

// Step 2: the two drawing paths, from the arguments or from the settings.
bool TakeArguments() {
    const resbuf* args = acedGetArgs();
    wchar_t storedOld[SH_TEXT_BUFFER];
    wchar_t storedNew[SH_TEXT_BUFFER];
    const wchar_t* first;
    const wchar_t* second;
    if (!args) {
        // The settings may hold texts longer than a path buffer; they are refused like
        // over-long arguments.
        if (!SH_ReadString(L"LastOldFile", storedOld)) return false;
        if (!SH_ReadString(L"LastNewFile", storedNew)) return false;
        first = storedOld;
        second = storedNew;
    } else {
        const resbuf* secondArg = args->rbnext ? args->rbnext : args;
        if (args->restype != RTSTR || secondArg->restype != RTSTR ||
            (args->rbnext && args->rbnext->rbnext))
            return ReturnFailure(L"Wrong arguments");
        first = args->resval.rstring;
        second = secondArg->resval.rstring;
    }
    if (std::wcslen(first) >= MAX_PATH) return ReturnFailure(L"First parameter too long");
    if (std::wcslen(second) >= MAX_PATH) return ReturnFailure(L"Second parameter too long");
    std::wcscpy(oldPath, first);
    std::wcscpy(newPath, second);
    return true;
}

// The job directory and the longest name of its files must fit a path buffer.
constexpr size_t kLongestFileName = 12;  // "MDLX_SUM.TXT"
constexpr size_t kLongestJobDirectory = MAX_PATH - 1 - kLongestFileName;

// "Could not create output directory %s." with a reason, and the advice to check the
// preferences.
bool CannotCreateDirectory(const std::wstring& path, const wchar_t* reason) {
    wchar_t text[2048];
    swprintf(text, 2048, L"Could not create output directory %s.%s\nCheck the preferences.",
             path.c_str(), reason);
    return ReturnFailure(text);
}

// A job directory whose path leaves no room for the names of its files.
bool DirectoryPathTooLong(const std::wstring& path) {
    wchar_t text[2048];
    swprintf(text, 2048,
             L"Could not create output directory %s.\nThe path is too long: a job directory "
             L"may have at most %d characters.",
             path.c_str(), static_cast<int>(kLongestJobDirectory));
    return ReturnFailure(text);
}

// A path from a drive's root ("C:\out\"), the only kind a job directory may have: a
// relative one would be taken from whatever folder is current, and LastDir would name
// another folder for every later reader.
bool IsFullPath(const wchar_t* path) {
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR];
    _wsplitpath(path, drive, dir, nullptr, nullptr);
    return drive[0] != L'\0' && (dir[0] == L'\\' || dir[0] == L'/');
}

// Step 4: the base path of the job directory. Beside a drawing named by a relative path,
// the base is made full where that path leads; a temporary or chosen directory must be a
// full path itself.
bool FormBasePath(int locationType, std::wstring& base) {
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME];
    wchar_t path[1024];
    switch (locationType) {
        case 0:
        case 1: {
            _wsplitpath(locationType == 0 ? oldPath : newPath, drive, dir, name, nullptr);
            swprintf(path, 1024, L"%s%s%s.CMP\\", drive, dir, name);
            wchar_t full[1024];
            if (!_wfullpath(full, path, 1024)) return CannotCreateDirectory(path, L"");
            base = full;
            return true;
        }
        case 2: {
            resbuf rb{};
            if (acedGetVar(L"TEMPPREFIX", &rb) != RTNORM) return CL_NEW_ERROR();
            _wsplitpath(oldPath, nullptr, nullptr, name, nullptr);
            swprintf(path, 1024, L"%s%s.CMP\\", rb.resval.rstring, name);
            const bool full = IsFullPath(rb.resval.rstring);
            delete[] rb.resval.rstring;
            if (!full)
                return CannotCreateDirectory(path,
                                             L"\nThe temporary directory is not a full path.");
            break;
        }
        case 3: {
            // An empty text is also what a stored directory too long to read becomes.
            wchar_t location[SH_TEXT_BUFFER];
            if (!SH_ReadString(L"OutputLocationDir", location)) return false;
            _wsplitpath(oldPath, nullptr, nullptr, name, nullptr);
            swprintf(path, 1024, L"%s%s.CMP\\", location, name);
            if (!IsFullPath(location))
                return CannotCreateDirectory(
                    path, location[0] ? L"\nThe output directory is not a full path."
                                      : L"\nNo output directory is chosen.");
            break;
        }
        default: {
            // The preferences offer 0 to 3 only; another value places no directory.
            wchar_t reason[128];
            swprintf(reason, 128,
                     L"\nThe output location setting (%d) is none of those the preferences offer.",
                     locationType);
            wchar_t text[512];
            swprintf(text, 512, L"Could not create output directory.%s\nCheck the preferences.",
                     reason);
            return ReturnFailure(text);
        }
    }
    base = path;
    return true;
}

// Whether `dir` exists, tested as the job has always tested it (by making it the current
// directory); the current directory is given back, so that neither the names tried next
// nor the drawings named by relative paths are taken from inside a job directory.
bool DirectoryExists(const wchar_t* dir) {
    wchar_t* current = _wgetcwd(nullptr, MAX_PATH);
    const bool exists = _wchdir(dir) == 0;
    if (current) {
        _wchdir(current);
        free(current);
    }
    return exists;
}

// Steps 5 and 6: a directory name not yet in use, created.
bool MakeJobDirectory(const std::wstring& base) {
    std::wstring candidate = base;
    if (DirectoryExists(base.c_str())) {
        int maxdirs = 0;
        if (!SH_ReadInt(L"Maxdirs", &maxdirs)) return false;
        const std::wstring stem = base.substr(0, base.size() - 5);  // without ".CMP\"
        std::wstring tried;
        bool found = false;
        for (int n = 1; n <= maxdirs && !found; ++n) {
            wchar_t name[1024];
            swprintf(name, 1024, L"%s_%d.CMP\\", stem.c_str(), n);
            tried = name;
            found = !DirectoryExists(name);
        }
        if (!found) {
            wchar_t text[2048];
            swprintf(text, 2048,
                     L"Could not create output directory %s\nToo many output directories already "
                     L"exist.\nPlease delete some, then try again.",
                     tried.c_str());
            return ReturnFailure(text);
        }
        candidate = tried;
    }
    if (candidate.size() > kLongestJobDirectory) return DirectoryPathTooLong(candidate);
    if (_wmkdir(candidate.c_str()) != 0) return CannotCreateDirectory(candidate, L"");
    jobDirectory = candidate;
    return true;
}

std::wstring OutputPath(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%s%s", jobDirectory.c_str(), file);
    return path;
}

// Step 7: none of the output files may exist already.
bool CheckOutputFiles() {
    for (const wchar_t* file : kOutputFiles) {
        std::wstring path = OutputPath(file);
        if (_waccess(path.c_str(), 2) == 0) {
            wchar_t text[2048];
            swprintf(text, 2048,
                     L"Output file %s already exists. Possible solutions:\n* Delete the file "
                     L"manually.\n* Change the preferences to allow for automatic deletion of "
                     L"output files.\n    (if you have already done this, setting XLOADCTL to 0 "
                     L"and restarting AutoCAD may help).\n* Change the preferences to specify "
                     L"another output directory.",
                     path.c_str());
            return ReturnFailure(text);
        }
    }
    return true;
}

// Step 8: a side database read from `path`.
bool ReadDrawing(const wchar_t* path, AcDbDatabase*& db, const wchar_t* failure) {
    db = new AcDbDatabase(false, true);
    if (db->readDwgFile(path, kForReadAndReadShare, false, nullptr) != Acad::eOk)
        return ReturnFailure(failure);
    return true;
}

// One shape or big-font file, looked up under its stored name, then under its bare name.
bool FindShapeFile(const wchar_t* stored) {
    wchar_t name[MAX_PATH];
    if (std::wcsstr(stored, L".shx") || std::wcsstr(stored, L".SHX"))
        swprintf(name, MAX_PATH, L"%s", stored);
    else
        swprintf(name, MAX_PATH, L"%s.shx", stored);
    wchar_t found[MAX_PATH];
    if (acedFindFile(name, found, MAX_PATH) == RTNORM) return true;
    wchar_t fname[_MAX_FNAME], ext[_MAX_EXT], shortName[MAX_PATH];
    _wsplitpath(name, nullptr, nullptr, fname, ext);
    swprintf(shortName, MAX_PATH, L"%s%s", fname, ext);
    wchar_t text[1024];
    swprintf(text, 1024, L"Shape file must be in AutoCAD's path:\n%s", shortName);
    if (acedFindFile(shortName, found, MAX_PATH) == RTNORM) return true;
    return ReturnFailure(text);
}

// Step 9: every shape file and big font the text styles of `db` use must be found.
bool CheckShapeFiles(AcDbDatabase* db) {
    AcDbTextStyleTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return CL_NEW_ERROR();
    AcDbTextStyleTableIterator* it = nullptr;
    if (table->newIterator(it) != Acad::eOk) {
        table->close();
        return CL_NEW_ERROR();
    }
    bool ok = true;
    for (; ok && !it->done(); it->step()) {
        AcDbTextStyleTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) {
            ok = CL_NEW_ERROR();
            break;
        }
        const wchar_t* file = nullptr;
        const wchar_t* bigFont = nullptr;
        bool fileOk =
            record->fileName(file) == Acad::eOk && record->bigFontFileName(bigFont) == Acad::eOk;
        std::wstring fileName = file ? file : L"";
        std::wstring bigFontName = bigFont ? bigFont : L"";
        bool shape = record->isShapeFile();
        if (record->close() != Acad::eOk || !fileOk) {
            ok = CL_NEW_ERROR();
            break;
        }
        if (shape)
            ok = FindShapeFile(fileName.c_str());
        else if ((fileName.find(L".shx") != std::wstring::npos ||
                  fileName.find(L".SHX") != std::wstring::npos) &&
                 !bigFontName.empty())
            ok = FindShapeFile(bigFontName.c_str());
    }
    delete it;
    if (table->close() != Acad::eOk && ok) return CL_NEW_ERROR();
    return ok;
}

// Step 10: warns when the old drawing looks younger than the new one.
void CheckAge() {
    AcDbDate oldDate = pOldDatabase->tdupdate();
    AcDbDate newDate = pNewDatabase->tdupdate();
    bool laterDate = oldDate.julianDay() > newDate.julianDay() ||
                     (oldDate.julianDay() == newDate.julianDay() &&
                      oldDate.julianFraction() > newDate.julianFraction());
    std::uint64_t oldSeed = pOldDatabase->handseed().value();
    std::uint64_t newSeed = pNewDatabase->handseed().value();
    if (laterDate && oldSeed > newSeed)
        AppendMessage(
            L"The drawing dates (tdupdate) and entity counters (handseed) suggest that the old "
            L"drawing may be NEWER than the new drawing.\nYou may want to retry the comparison "
            L"with swapped parameters.\n\n");
}

// Step 13: the table detail report with its header.
bool OpenTableReport() {
    std::wstring path = OutputPath(L"MDLX_TBL.TXT");
    pTableReport = _wfopen(path.c_str(), L"w");
    if (!pTableReport) {
        wchar_t text[1024];
        swprintf(text, 1024, L"Cannot create Table Detail report %s.", path.c_str());
        return ReturnFailure(text);
    }
    if (fwprintf(pTableReport, L"[GENERAL]\nOLD=%s\nNEW=%s\n", oldPath, newPath) < 0)
        return CL_NEW_ERROR();
    return true;
}

// Step 14: the model space record of `db`, open for reading.
bool OpenModelSpace(AcDbDatabase* db, AcDbBlockTableRecord*& record) {
    AcDbBlockTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return CL_NEW_ERROR();
    if (table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForRead) != Acad::eOk) {
        table->close();
        return CL_NEW_ERROR();
    }
    if (table->close() != Acad::eOk) {
        record->close();
        return CL_NEW_ERROR();
    }
    return true;
}

// Steps 14 to 17: the two model spaces matched.
bool MatchModelSpaces(MatchLists& lists) {
    AcDbBlockTableRecord* newSpace = nullptr;
    AcDbBlockTableRecord* oldSpace = nullptr;
    if (!OpenModelSpace(pNewDatabase, newSpace)) return false;
    if (!OpenModelSpace(pOldDatabase, oldSpace)) {
        newSpace->close();
        return false;
    }
    const int range = pNewDatabase->approxNumObjects() + pOldDatabase->approxNumObjects();
    if (!CreateProgressDialog(range)) {
        oldSpace->close();
        newSpace->close();
        return false;
    }
    progressStep = range / 100 + 1;
    progressCounter = 0;
    entityTypeCount = 0;
    bool matched = MatchEntities(oldSpace, newSpace, lists);
    bool closed = oldSpace->close() == Acad::eOk;
    closed = newSpace->close() == Acad::eOk && closed;
    if (!matched) return false;
    if (!closed) return CL_NEW_ERROR();
    return true;
}

}  // namespace

bool CompareDrawings() {
    // Step 1.
    pSummaryReport = nullptr;
    pTableReport = nullptr;
    pOldDatabase = nullptr;
    pNewDatabase = nullptr;
    pProgressDialog = nullptr;
    jobDirectory.clear();

    // Steps 2 to 7.
    if (!TakeArguments()) return false;
    int locationType = 0;
    if (!SH_ReadReal(L"LastPrecision", &comparePrecision)) return false;
    if (!SH_ReadInt(L"CompareXdata", &compareXdata)) return false;
    if (!SH_ReadInt(L"OutputLocationType", &locationType)) return false;
    std::wstring base;
    if (!FormBasePath(locationType, base)) return false;
    if (!MakeJobDirectory(base)) return false;
    if (!CheckOutputFiles()) return false;

    // Steps 8 to 11.
    if (!ReadDrawing(oldPath, pOldDatabase,
                     L"Reading old drawing failed.\nIf the file is open in AutoCAD please close "
                     L"it first."))
        return false;
    if (!ReadDrawing(newPath, pNewDatabase,
                     L"Reading new drawing failed.\nIf the file is open in AutoCAD please close "
                     L"it first."))
        return false;
    if (!CheckShapeFiles(pNewDatabase)) return false;
    if (!CheckShapeFiles(pOldDatabase)) return false;
    CheckAge();
    AcDbObjectIdArray oldLockedLayers, newLockedLayers;
    if (!UnlockLockedLayers(pOldDatabase, oldLockedLayers)) return false;
    if (!UnlockLockedLayers(pNewDatabase, newLockedLayers)) return false;

    // Steps 12 and 13.
    if (!WriteSummaryHeader(OutputPath(L"MDLX_SUM.TXT").c_str(), OutputPath(L"README.TXT").c_str()))
        return false;
    if (!WriteReadme()) return false;
    if (!OpenTableReport()) return false;

    // Steps 14 to 19.
    MatchLists lists;
    if (!MatchModelSpaces(lists)) return false;
    if (!WriteEntityTable(L"Modelspace")) return false;
    if (lists.oldUnchanged.isEmpty() && lists.oldChanged.isEmpty() && lists.newAdded.isEmpty() &&
        lists.oldErased.isEmpty() && lists.keptEntities.isEmpty())
        AppendMessage(L"Modelspace is empty.\n\n");

    // Step 20.
    bool tablesChanged = false;
    if (!CompareTables(tablesChanged)) return false;

    // Steps 21 to 23. The extents file is the job's last file: a job directory without it
    // was left by a job that did not finish (failed, or killed while saving).
    ExtentsRecord extents;
    CalculateExtents(extents);
    if (!WriteDifferenceDrawings(lists, tablesChanged, oldLockedLayers, newLockedLayers))
        return false;
    if (!CloseReports()) return CL_NEW_ERROR();
    if (!WriteExtentsFile(extents)) return false;
    DeleteDatabases();

    // Steps 24 and 25.
    if (!SH_WriteString(L"LastDir", jobDirectory.c_str())) return false;
    resbuf* result = acutBuildList(RTLB, RTT, RTSTR, jobDirectory.c_str(), RTSTR,
                                   ResultMessage.c_str(), RTLE, 0);
    if (!result) return CL_NEW_ERROR();
    int status = acedRetList(result);
    acutRelRb(result);
    if (status != RTNORM) return CL_NEW_ERROR();
    return true;
}

void DeleteDatabases() {
    delete pNewDatabase;
    pNewDatabase = nullptr;
    delete pOldDatabase;
    pOldDatabase = nullptr;
}

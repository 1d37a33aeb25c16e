// The compare job: arguments, settings, the job directory and its output files, reading the
// two drawings, and the releasing of the job's resources.
#include <cwchar>

#include "Shared/SH_registry.h"
#include "arx/lisp.h"
#include "arx/sysvars.h"
#include "calc/CL_main.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"

namespace {

const wchar_t* const kUnit = L"CL_new";
constexpr int kPathBuffer = MAX_PATH;

wchar_t oldPath[kPathBuffer];
wchar_t newPath[kPathBuffer];
std::wstring jobDirectory;

double precision = 0.0;
int compareXdata = 1;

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
    if (std::wcslen(first) >= kPathBuffer) return ReturnFailure(L"First parameter too long");
    if (std::wcslen(second) >= kPathBuffer) return ReturnFailure(L"Second parameter too long");
    std::wcscpy(oldPath, first);
    std::wcscpy(newPath, second);
    return true;
}

}  // namespace

void CloseReports() {
    if (pSummaryReport) fclose(pSummaryReport);
    if (pTableReport) fclose(pTableReport);
    pSummaryReport = nullptr;
    pTableReport = nullptr;
}

void DestroyProgressDialog() { pProgressDialog = nullptr; }

void DeleteDatabases() {
    pNewDatabase = nullptr;
    pOldDatabase = nullptr;
}

bool CompareDrawings() {
    pSummaryReport = nullptr;
    pTableReport = nullptr;
    pOldDatabase = nullptr;
    pNewDatabase = nullptr;
    pProgressDialog = nullptr;
    jobDirectory.clear();

    if (!TakeArguments()) return false;
    if (!SH_ReadReal(L"LastPrecision", &precision)) return false;
    if (!SH_ReadInt(L"CompareXdata", &compareXdata)) return false;
    return ReturnFailure(L"The detailed comparison is not available in this build.");
}

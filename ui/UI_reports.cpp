// The report commands and the report viewer.
#include "UI_reports.h"

#include "UI_commands.h"
#include "UI_util.h"
#include "arx/lisp/lisp.h"
#include "mfc/cstring.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"
#include "win/kernel_object.h"
#include "win/process.h"

namespace {

const wchar_t* const kUnit = L"UI_reports";
// The viewer's command line: "notepad " and a path of up to 351 characters.
const int kCommandLine = 360;

}  // namespace

bool ShowDrawingReport(const wchar_t* name) {
    resbuf* dir = nullptr;
    if (acedGetSym(L"MDLX_Dir", &dir) != RTNORM) return ReportInternalError(kUnit, 16);
    // Only a text names a job directory; the module never stores anything else there.
    if (!dir || dir->restype != RTSTR) {
        acutRelRb(dir);
        ShowFailureOnce(
            L"Report could not be located.\nPossibly this drawing was not created by "
            L"Mirandolex,\nor it was made by a BASIC comparison.\n\nUse the Mirandolex-Open "
            L"command for more options.");
        return false;
    }
    // The symbol holds the directory with its trailing separator; the name follows directly.
    CString path;
    path.Format(L"%s%s", dir->resval.rstring, name);
    ShowTextFile(path);
    if (acutRelRb(dir) != RTNORM) return ReportInternalError(kUnit, 23);
    return true;
}

bool ShowTextFile(const wchar_t* path) {
    if (_waccess(path, 4) != 0) {
        ErrorBox(L"File %s is not available.", path);
        return true;
    }
    // Unquoted: Notepad takes the rest of its command line as one file name.
    wchar_t commandLine[kCommandLine];
    if (swprintf(commandLine, kCommandLine, L"notepad %s", path) < 0) {
        // A path too long for the command line cannot be shown.
        ErrorBox(L"Displaying %s failed.\nEither Notepad or the report file is not available.",
                 path);
        return true;
    }
    STARTUPINFOW startup{};
    startup.cb = 104;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ErrorBox(L"Displaying %s failed.\nEither Notepad or the report file is not available.",
                 path);
        return true;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

void SummaryReportCommand() {
    errorShown = false;
    ShowDrawingReport(L"MDLX_SUM.TXT");
}

void TableReportCommand() {
    errorShown = false;
    ShowDrawingReport(L"MDLX_TBL.TXT");
}

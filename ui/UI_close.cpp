// The clean-up list and the deletion of a job directory's files.
#include "UI_close.h"

#include <deque>
#include <string>

#include "Shared/SH_registry.h"
#include "UI_commands.h"
#include "UI_util.h"
#include "mfc/file_find.h"
#include "win/crt_dir.h"
#include "win/crt_string.h"

namespace {

const wchar_t* const kUnit = L"UI_close";
constexpr int kCheckBase = 0;
const int kCwdBuffer = 260;

// Newest first.
std::deque<std::wstring> cleanUpList;

// In the order they are deleted: the difference drawings first, so that the reports go
// with the last drawing of the directory.
const wchar_t* const kDrawingFiles[] = {
    L"MDLX_NAD.DWG",
    L"MDLX_NCH.DWG",
    L"MDLX_OCH.DWG",
    L"MDLX_ODL.DWG",
    L"MDLX_NUN.DWG",
    L"MDLX_OUN.DWG",
    L"Mirandolex - Old drawing.dwg",
    L"Mirandolex - New drawing.dwg",
    L"Mirandolex - Combined drawing.dwg",
    L"Mirandolex - Old drawing.bak",
    L"Mirandolex - New drawing.bak",
    L"Mirandolex - Combined drawing.bak",
};

// The files of a job directory that are not drawings.
const wchar_t* const kOtherFiles[] = {L"MDLX_SUM.TXT", L"MDLX_TBL.TXT", L"MDLX_EXT.DAT",
                                      L"README.TXT"};

bool HoldsDrawings(const std::wstring& dir) {
    CFileFind finder;
    const bool found = finder.FindFile((dir + L"*.dwg").c_str()) != FALSE;
    finder.Close();
    return found;
}

// A directory that is the process's current directory, or holds it, cannot be removed: the
// current directory moves to the job directory's parent first. `dir` ends with a backslash.
void LeaveDirectory(const std::wstring& dir) {
    wchar_t cwd[kCwdBuffer];
    if (!_wgetcwd(cwd, kCwdBuffer)) return;
    const std::size_t n = dir.size() - 1;  // without the trailing backslash
    if (wcslen(cwd) < n || _wcsnicmp(cwd, dir.c_str(), n) != 0) return;
    // "C:\jobs\a.CMP" or below it, not "C:\jobs\a.CMPX".
    if (cwd[n] != L'\0' && cwd[n] != L'\\') return;
    _wchdir((dir + L"..").c_str());
}

// A compare job names its directory NAME.CMP\ or NAME_N.CMP\.
bool IsJobDirectoryName(const wchar_t* dir) {
    const std::size_t n = wcslen(dir);
    return n > 5 && _wcsicmp(dir + n - 5, L".CMP\\") == 0;
}

}  // namespace

void AddToCleanUpList(const wchar_t* dir) {
    cleanUpList.emplace_front(dir);
}

int CleanUpListLength() {
    return static_cast<int>(cleanUpList.size());
}

bool DeleteJobFile(const wchar_t* dir, const wchar_t* name, bool removeEmptyDir) {
    const std::wstring folder = dir;
    _wremove((folder + name).c_str());
    if (!removeEmptyDir || folder.empty() || HoldsDrawings(folder)) return true;
    for (const wchar_t* other : kOtherFiles) _wremove((folder + other).c_str());
    LeaveDirectory(folder);
    _wrmdir(folder.c_str());
    return true;
}

bool DeleteJobFiles(const wchar_t* dir, bool removeEmptyDir) {
    // The open dialog takes any folder the user types; only a job directory's files are ours.
    if (!IsJobDirectoryName(dir)) return true;
    for (const wchar_t* name : kDrawingFiles) DeleteJobFile(dir, name, removeEmptyDir);
    return true;
}

bool CleanUpJobDirectories() {
    // Nothing was opened: there is nothing to delete, and no setting to read (a read can
    // write the setting's default, which a read-only store refuses).
    if (cleanUpList.empty()) return true;
    int autoDelete = 0;
    if (!SH_ReadInt(L"AutoDelFile", &autoDelete)) return UI_INTERNAL_ERROR(kUnit);
    if (autoDelete != 1 && autoDelete != 2) return true;
    while (!cleanUpList.empty()) {
        const std::wstring dir = cleanUpList.front();
        cleanUpList.pop_front();
        DeleteJobFiles(dir.c_str(), true);
    }
    return true;
}

// Folder browser, item lists and ShellExecuteW on the scripted user.
#include "win/shell_internal.h"

#include <sys/stat.h>

#include <cwchar>
#include <map>
#include <string>

#include "core/fault.h"
#include "core/host_state.h"
#include "win/paths.h"
#include "win/user.h"

// The item list handed out is a pointer to this struct, which holds the chosen folder's full
// Windows path.
struct ITEMIDLIST {
    std::wstring path;
};

namespace {

// Holds every item list not yet released, keyed by its pointer, so that later calls can tell lists
// handed out from any other pointer.
std::map<ITEMIDLIST*, bool>& lists() {
    static std::map<ITEMIDLIST*, bool> l;
    return l;
}

// The comma expression yields true, so this registration runs at static initialisation. On each
// host reset it deletes every unreleased list, which brings liveItemLists back to 0.
const bool registered = (mdlx::hoststate::registerReset(5,
                                                   [](const mdlx::hoststate::Config&) {
                                                       for (auto& [list, alive] : lists())
                                                           delete list;
                                                       lists().clear();
                                                   }),
                         true);

// A path that toNative cannot map comes back empty and answers false without a stat. stat follows
// links, so a link to a folder counts.
bool isFolder(const std::wstring& windowsPath) {
    std::string native = mdlx::win::toNative(windowsPath);
    struct stat st {};
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Any kind of file answers true, folders included.
bool exists(const std::wstring& windowsPath) {
    std::string native = mdlx::win::toNative(windowsPath);
    struct stat st {};
    return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

// "C:\dwg\" -> "C:\dwg"; "C:\" stays.
std::wstring withoutTrailingSeparator(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// "C:\a" has its colon at 1 and is a path. "mailto:a@b" has its colon at 6 and is an address. A
// target with no colon is a path.
bool isAddress(const std::wstring& target) {
    auto colon = target.find(L':');
    return colon != std::wstring::npos && colon > 1;  // "C:" is a drive, "https:" a scheme
}

}  // namespace

// The user is asked again until the answer is an existing folder or the user cancels. A fault or a
// null info answers null without asking.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
    if (mdlx::fault::shouldFail("SHBrowseForFolderW") || !info) return nullptr;
    std::wstring title = info->lpszTitle ? info->lpszTitle : L"";
    for (;;) {
        std::optional<std::wstring> chosen = mdlx::win::user().pickFolder(title);
        if (!chosen) return nullptr;
        std::wstring full = withoutTrailingSeparator(mdlx::win::fullPath(*chosen));
        if (full.empty() || !isFolder(full)) {
            mdlx::win::user().note(L"  (not a folder: the browser does not take it)");
            continue;
        }
        // The caller releases the list with CoTaskMemFree. Otherwise the next host reset deletes
        // it.
        auto* list = new ITEMIDLIST{full};
        lists()[list] = true;
        if (info->pszDisplayName) {
            auto slash = full.find_last_of(L'\\');
            // The display name is the last component: "C:\dwg\plans" gives "plans". A drive root
            // such as "C:\" is kept whole.
            std::wstring name =
                slash == std::wstring::npos || full.size() <= 3 ? full : full.substr(slash + 1);
            std::wcsncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
            // wcsncpy leaves no terminator when it truncates, so one is set here.
            info->pszDisplayName[MAX_PATH - 1] = 0;
        }
        return list;
    }
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
    if (mdlx::fault::shouldFail("SHGetPathFromIDListW") || !list || !path) return FALSE;
    auto it = lists().find(const_cast<ITEMIDLIST*>(list));
    // A path of MAX_PATH characters or more would leave no room for the terminator, so it answers
    // FALSE with an empty path.
    if (it == lists().end() || it->first->path.size() >= MAX_PATH) {
        if (path) path[0] = 0;
        return FALSE;
    }
    std::wcscpy(path, it->first->path.c_str());
    return TRUE;
}

// A pointer not handed out by SHBrowseForFolderW, or already released, is left alone. This
// includes null.
void CoTaskMemFree(LPVOID memory) {
    auto it = lists().find(static_cast<ITEMIDLIST*>(memory));
    if (it == lists().end()) return;
    delete it->first;
    lists().erase(it);
}

// The checks run in order: fault, verb, address, existence. Addresses are only written to the
// transcript and never checked. Success answers a value above 32.
HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR, INT) {
    auto result = [](int code) {
        return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
    };
    if (mdlx::fault::shouldFail("ShellExecuteW")) return result(0);
    std::wstring verb = operation ? operation : L"open";
    std::wstring target = file ? file : L"";
    if (verb != L"open") return result(SE_ERR_NOASSOC);
    // The parameters get a leading space only when there are any, so a bare "[opened] x" has no
    // trailing space.
    std::wstring args = parameters && *parameters ? std::wstring(L" ") + parameters : L"";
    if (isAddress(target)) {
        mdlx::win::user().note(L"[opened] " + target + args);
        return result(42);
    }
    if (!exists(target)) {
        mdlx::win::user().note(L"[cannot open] " + target);
        return result(SE_ERR_FNF);
    }
    // A relative file is written with its full path.
    mdlx::win::user().note(L"[opened] " + mdlx::win::fullPath(target) + args);
    return result(42);
}

namespace mdlx::win {
// Counts the lists that neither CoTaskMemFree nor a host reset has released.
int liveItemLists() {
    return static_cast<int>(lists().size());
}
}  // namespace mdlx::win

// Module handles as load addresses, their file names, and run-time loading over dlopen.
#include "win/module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/fault.h"
#include "core/text.h"
#include "win/module_hooks.h"
#include "win/paths.h"

namespace {

// dlopen handles of LoadLibraryW calls not yet undone, by module.
std::map<HMODULE, std::vector<void*>>& loaded() {
    // A function-local static, so the table exists on first use whatever order the static
    // initialisers of modules run in. Each successful LoadLibraryW pushes one dlopen handle and
    // each FreeLibrary pops one, so a module loaded twice keeps two handles until it is freed
    // twice.
    static std::map<HMODULE, std::vector<void*>> table;
    return table;
}

// The kernel's auxiliary vector gives the address of the executable's program headers (AT_PHDR);
// dladdr maps that address to the object that contains it, whose load address is the executable's
// handle. Null when either lookup fails.
HMODULE executableBase() {
    Dl_info info;
    const void* phdr = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    if (!phdr || !dladdr(phdr, &info)) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// realpath resolves symbolic links, "." and ".."; when it fails (for example for a missing file)
// the path is answered unchanged, so callers always get a string.
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The native file of a module, empty when the handle is not a module's load address.
std::string nativeFileOf(HMODULE module) {
    // Null and the executable's own load address both name the executable, whose file is read
    // through /proc/self/exe.
    if (!module || module == executableBase()) return realPath("/proc/self/exe");
    Dl_info info;
    // Only an exact load address is a handle: an address inside a module resolves through dladdr,
    // but its dli_fbase differs, so it is answered as unknown.
    if (!dladdr(module, &info) || info.dli_fbase != module || !info.dli_fname || !*info.dli_fname)
        return {};
    return realPath(info.dli_fname);
}

// A dlopen handle is opaque; its link map gives the address of the object's dynamic section
// (l_ld), which lies inside the object's mapping, and dladdr on that address yields the load
// address used as the HMODULE.
HMODULE baseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    Dl_info info;
    if (!dladdr(map->l_ld, &info)) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// ".dll" is added only when there is no dot, or the last dot lies in a folder name before the last
// separator: "lib\\x" and "a.b\\x" get ".dll", "x.so" is kept.
std::wstring withDefaultExtension(std::wstring name) {
    size_t slash = name.find_last_of(L"\\/");
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) name += L".dll";
    return name;
}

// Carries the wanted file name into the dl_iterate_phdr callback and the found handle back out.
struct NameSearch {
    std::wstring wanted;
    HMODULE found = nullptr;
};

// Called once per loaded object. The main program has an empty name and is skipped. The name is
// cut after its last '/' (with no '/', rfind gives npos and npos + 1 is 0, so the whole name
// stays) and compared without regard to case; answering 1 stops the walk at the first match.
int matchByName(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<NameSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name) return 0;
    std::string name = info->dlpi_name;
    name = name.substr(name.rfind('/') + 1);
    if (!mdlx::equalsNoCase(mdlx::wide(name), search->wanted)) return 0;
    Dl_info where;
    // The program headers lie inside the object, so dladdr on them gives its load address, as in
    // executableBase.
    if (dladdr(info->dlpi_phdr, &where)) search->found = static_cast<HMODULE>(where.dli_fbase);
    return search->found ? 1 : 0;
}

}  // namespace

namespace mdlx::win {

// Any address inside a module answers its load address, unlike nativeFileOf, which accepts only
// the exact load address.
HMODULE moduleHandleOf(const void* addressInModule) {
    Dl_info info;
    if (!addressInModule || !dladdr(addressInModule, &info)) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

}  // namespace mdlx::win

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    if (mdlx::fault::shouldFail("GetModuleFileNameW")) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string native = nativeFileOf(hModule);
    if (native.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::wstring path = mdlx::win::toWindows(native);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // The buffer is checked only after the path is found, so an unknown handle reports
    // ERROR_MOD_NOT_FOUND even with a null buffer.
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Example: "C:\\app\\x.exe" is 12 characters; with nSize 8, 7 characters "C:\\app\\" are
    // copied, then the terminator, and 8 is answered.
    if (path.size() + 1 > nSize) {
        std::wmemcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::wmemcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    if (mdlx::fault::shouldFail("GetModuleHandleW")) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!lpModuleName) return executableBase();
    std::wstring name = withDefaultExtension(lpModuleName);
    // Only the file part is kept, because loaded objects are matched by file name alone:
    // "C:\\bin\\Util" becomes "Util.dll".
    name = name.substr(
        name.find_last_of(L"\\/") == std::wstring::npos ? 0 : name.find_last_of(L"\\/") + 1);
    NameSearch search{name};
    dl_iterate_phdr(matchByName, &search);
    if (!search.found) SetLastError(ERROR_MOD_NOT_FOUND);
    return search.found;
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
    if (mdlx::fault::shouldFail("LoadLibraryW") || !lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::wstring name = withDefaultExtension(lpLibFileName);
    std::vector<std::string> candidates;
    // A colon or a separator makes the name a Windows path, mapped through the drive table. A bare
    // name gives candidates in order: beside the executable, in the virtual current directory,
    // then the plain name for dlopen's own library search.
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        candidates.push_back(mdlx::win::toNative(name));
    } else {
        const std::string file = mdlx::utf8(name);
        candidates.push_back(mdlx::win::folderOf(realPath("/proc/self/exe")) + file);
        const std::string here = mdlx::win::toNative(mdlx::win::currentDirectory() + L"\\" + name);
        // toNative answers empty when the path's drive has no folder; that candidate is then left
        // out.
        if (!here.empty()) candidates.push_back(here);
        candidates.push_back(file);  // the system's search
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Only the last of several candidates, the bare name, skips the file check, because dlopen
        // searches library paths for a name without '/'. A single path candidate must exist as a
        // regular file.
        const bool systemSearch = i + 1 == candidates.size() && candidates.size() > 1;
        if (!systemSearch && !mdlx::win::isNativeFile(candidates[i])) continue;
        // RTLD_NOW resolves every symbol at load, so an unresolved one fails here and the next
        // candidate is tried; RTLD_LOCAL keeps the module's symbols out of the global scope.
        void* handle = dlopen(candidates[i].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        HMODULE module = baseOfHandle(handle);
        // A handle whose load address cannot be found cannot be given out as an HMODULE, so the
        // reference dlopen took is dropped.
        if (!module) {
            dlclose(handle);
            continue;
        }
        loaded()[module].push_back(handle);
        return module;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // Pointer values below 0x10000 are Windows ordinals, which are refused as not found rather
    // than read by dlsym as a string.
    if (mdlx::fault::shouldFail("GetProcAddress") || !lpProcName ||
        reinterpret_cast<std::uintptr_t>(lpProcName) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = nullptr;
    auto it = loaded().find(hModule);
    // A module loaded by LoadLibraryW is searched through its newest handle.
    if (it != loaded().end() && !it->second.empty()) {
        symbol = dlsym(it->second.back(), lpProcName);
    } else if (!hModule || hModule == executableBase()) {
        // dlopen(nullptr) gives the global symbol scope of the main program.
        void* self = dlopen(nullptr, RTLD_NOW);
        symbol = dlsym(self, lpProcName);
    } else {
        const std::string native = nativeFileOf(hModule);
        // RTLD_NOLOAD answers a handle only for an object already in memory, so a module loaded
        // some other way is searched without loading anything; the reference this takes is dropped
        // right after dlsym.
        void* handle = native.empty() ? nullptr : dlopen(native.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        symbol = dlsym(handle, lpProcName);
        dlclose(handle);
    }
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (mdlx::fault::shouldFail("FreeLibrary")) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto it = loaded().find(hLibModule);
    if (it == loaded().end() || it->second.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The newest handle is undone first. The entry is erased when its last handle goes, so
    // GetProcAddress then uses its other branches for that address; dlclose unloads the object
    // only when no reference to it remains.
    void* handle = it->second.back();
    it->second.pop_back();
    if (it->second.empty()) loaded().erase(it);
    dlclose(handle);
    return TRUE;
}

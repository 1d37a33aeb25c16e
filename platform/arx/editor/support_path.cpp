// Support file search over the drawing's folder, the current folder and the support path.
#include "arx/editor/support_path_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cwchar>

#include "arx/documents/documents.h"
#include "arx/runtime/status.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"
#include "win/paths.h"

namespace mdlx::arx {
namespace {

std::vector<std::wstring>& folders() {
    // Windows folder paths set by setSupportPath, searched in list order after the drawing's
    // folder and the current folder.
    static std::vector<std::wstring> list;
    return list;
}

const bool registered = [] {
    // A host reset (order 43) empties the support path.
    mdlx::hoststate::registerReset(43, [](const mdlx::hoststate::Config&) { folders().clear(); });
    return true;
}();

}  // namespace

// The native path of `name` in native folder `dir`, matching the name's letter case
// loosely as Windows does; "" when there is no such file.
std::string findIn(const std::string& dir, const std::string& name) {
    // The exact spelling is tried first, which avoids scanning the folder when the case already
    // matches.
    std::string exact = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
    if (win::isNativeFile(exact)) return exact;
    // An empty folder means the current one. An unreadable folder yields "".
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return std::string();
    std::string found;
    std::wstring want = mdlx::wide(name);
    while (dirent* e = ::readdir(d)) {
        // Names are compared as wide text without regard to case. The first matching entry that is
        // a file wins, in the order readdir returns entries, so a matching directory is skipped.
        if (mdlx::equalsNoCase(mdlx::wide(e->d_name), want)) {
            std::string candidate = dir + (dir.back() == '/' ? "" : "/") + e->d_name;
            if (win::isNativeFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    ::closedir(d);
    return found;
}

void setSupportPath(const std::vector<std::wstring>& list) {
    folders() = list;
}

const std::vector<std::wstring>& supportPath() {
    return folders();
}

}  // namespace mdlx::arx

int acedFindFile(const wchar_t* fname, wchar_t* result, std::size_t resultLen) {
    // The result is emptied before any check, so every failure, the fault included, leaves an
    // empty string when there is room for one.
    if (result != nullptr && resultLen > 0) result[0] = 0;
    if (mdlx::fault::shouldFail("acedFindFile")) return RTERROR;
    if (fname == nullptr || *fname == 0 || result == nullptr) return RTERROR;
    std::wstring name(fname);
    std::vector<std::wstring> places;
    // Any backslash, slash or colon counts as a folder part. Such a name is tried once, as given,
    // with no search.
    bool hasFolder = name.find_first_of(L"\\/:") != std::wstring::npos;
    if (hasFolder) {
        places.push_back(std::wstring());
    } else {
        // The search order is the drawing's folder (only when the document's file name has one),
        // then the current folder, then each support folder.
        if (AcApDocument* doc = acDocManagerPtr()->curDocument()) {
            std::wstring dir = mdlx::win::folderOf(doc->fileName());
            if (!dir.empty()) places.push_back(dir);
        }
        places.push_back(mdlx::win::currentDirectory());
        for (const std::wstring& f : mdlx::arx::folders()) places.push_back(f);
    }
    for (const std::wstring& place : places) {
        // A backslash is added unless the place already ends in a separator. For example,
        // "C:\fonts" and "a.shx" give "C:\fonts\a.shx".
        std::wstring full = mdlx::win::fullPath(
            place.empty()
                ? name
                : place + ((place.back() == L'\\' || place.back() == L'/') ? L"" : L"\\") + name);
        std::string native = mdlx::win::toNative(full);
        std::size_t slash = native.find_last_of('/');
        // The native path is split at its last slash. "/a.shx" yields dir "" (made "/" below) and
        // leaf "a.shx", while a path with no slash is looked for in ".".
        std::string dir = slash == std::string::npos ? std::string(".") : native.substr(0, slash);
        if (dir.empty()) dir = "/";
        std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
        std::string hit = mdlx::arx::findIn(dir, leaf);
        if (hit.empty()) continue;
        std::wstring out = mdlx::win::toWindows(hit);
        // The size counts the terminating zero; with the default 260, a path of up to 259
        // characters fits. A hit that does not fit ends the search with RTERROR instead of trying
        // later places.
        if (out.size() + 1 > resultLen) return RTERROR;
        std::wmemcpy(result, out.c_str(), out.size() + 1);
        return RTNORM;
    }
    return RTERROR;
}

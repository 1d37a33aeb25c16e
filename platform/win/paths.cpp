// The drive table, the virtual current directory and the mapping between Windows and
// native paths.
#include "win/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "core/host_state.h"
#include "core/text.h"

namespace mdlx::win {
namespace {

// Filled lazily: the public functions call resetPaths while drives is empty, and a reset always
// adds drive C, so the table is never empty afterwards.
struct PathState {
    // Upper-case letter -> absolute, normalised native folder ("/" or "/a/b").
    std::map<wchar_t, std::string> drives;
    // Always a full Windows path: drive letter, colon, backslash, then components, with no
    // trailing backslash except at a root.
    std::wstring cwd = L"C:\\";
};

PathState& state() {
    static PathState s;
    return s;
}

// ASCII only: 'c' becomes 'C'; every other character is unchanged.
wchar_t upperLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? c - 32 : c;
}

bool isLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

std::string nativeCwd() {
    std::vector<char> buf(4096);
    // getcwd fails with ERANGE when the buffer is short; the buffer doubles (4096, 8192, ...)
    // until the path fits, and any other error answers "/".
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// Splits a native path on '/' and resolves "." and ".." (".." above the root stays there).
std::vector<std::string> nativeComponents(const std::string& path) {
    // Example: "/a/./b/../c" gives {"a", "c"} and "/.." gives {}, the root. Empty parts from "//"
    // are dropped; the loop runs up to i == size so the last part is read.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    return parts;
}

std::string absoluteNative(const std::string& path) {
    // A relative native path is taken against the process's real working directory, not the
    // virtual current directory.
    return path.empty() || path[0] != '/' ? nativeCwd() + "/" + path : path;
}

std::string joinNative(const std::vector<std::string>& parts) {
    if (parts.empty()) return "/";
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out;
}

// Windows components of the part of a path after its drive: both separators split.
void appendWindowsComponents(const std::wstring& text, std::vector<std::wstring>& parts) {
    // Appends to `parts`, so ".." can climb out of components already there: after the current
    // directory "C:\\a\\b", "..\\c" gives a, c.
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find_first_of(L"\\/", i);
        if (j == std::wstring::npos) j = text.size();
        std::wstring part = text.substr(i, j - i);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
}

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The name of an entry of `folder` that equals `name` but for ASCII letter case; empty when
// there is none.
std::string caseInsensitiveMatch(const std::string& folder, const std::string& name) {
    // The first entry found wins when several names differ only in case. An empty folder stands
    // for the root, which toNative passes for a drive mapped to "/".
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return {};
    std::string found;
    const std::wstring wanted = wide(name);
    while (dirent* e = readdir(dir)) {
        if (equalsNoCase(wide(e->d_name), wanted)) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Letters that are not ASCII letters and empty folders are ignored; folders are made absolute and
// normalised. C defaults to "/" and must be added before toWindows runs, since toWindows resets
// again while the table is empty. The current directory becomes the process's working directory in
// Windows form, or "C:\\" when no drive holds it.
void resetPaths(const hoststate::Config& cfg) {
    PathState& s = state();
    s.drives.clear();
    for (const auto& [letter, folder] : cfg.drives) {
        if (!isLetter(letter) || folder.empty()) continue;
        s.drives[upperLetter(letter)] = joinNative(nativeComponents(absoluteNative(folder)));
    }
    if (!s.drives.count(L'C')) s.drives[L'C'] = "/";
    s.cwd = L"C:\\";
    std::wstring here = toWindows(nativeCwd());
    if (!here.empty()) s.cwd = here;
}

const bool registered = (hoststate::registerReset(10, resetPaths), true);

}  // namespace

std::string driveFolder(wchar_t letter) {
    auto& drives = state().drives;
    if (drives.empty()) resetPaths(hoststate::config());
    auto it = drives.find(upperLetter(letter));
    return it == drives.end() ? std::string() : it->second;
}

std::wstring fullPath(const std::wstring& path) {
    if (path.empty()) return {};
    // Paths that begin with two separators (network paths) have no mapping and answer empty.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return {};
    if (state().drives.empty()) resetPaths(hoststate::config());
    const std::wstring& cwd = state().cwd;
    wchar_t drive = upperLetter(cwd[0]);
    std::wstring rest = path;
    std::vector<std::wstring> parts;
    bool absolute = false;
    // A drive other than the current one is taken from its root: with current directory "C:\\w",
    // "D:x" gives "D:\\x" while "C:x" gives "C:\\w\\x".
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == L':') {
        rest = path.substr(2);
        if (upperLetter(path[0]) != drive) {
            drive = upperLetter(path[0]);
            absolute = true;  // another drive: relative to its root
        }
    }
    if (!rest.empty() && isSeparator(rest[0])) absolute = true;
    if (!absolute) appendWindowsComponents(cwd.substr(2), parts);
    appendWindowsComponents(rest, parts);

    std::wstring out(1, drive);
    out += L":\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += L'\\';
        out += parts[i];
    }
    // A trailing separator is kept to mark a folder; the root already ends in one.
    if (!parts.empty() && isSeparator(path.back())) out += L'\\';
    return out;
}

std::string toNative(const std::wstring& path) {
    const std::wstring full = fullPath(path);
    if (full.empty()) return {};
    std::string native = driveFolder(full[0]);
    if (native.empty()) return {};
    // The root is cleared so that joining below adds a single '/'.
    if (native == "/") native.clear();
    std::vector<std::wstring> parts;
    appendWindowsComponents(full.substr(2), parts);
    for (const auto& part : parts) {
        std::string name = utf8(part);
        std::string candidate = native + "/" + name;
        struct stat st;
        // When a component does not exist as written, an entry differing only in case is used, so
        // case-insensitive Windows names find files on a case-sensitive file system. Other lstat
        // errors, or no match, keep the name as given.
        if (lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
            std::string other = caseInsensitiveMatch(native, name);
            if (!other.empty()) candidate = native + "/" + other;
        }
        native = candidate;
    }
    // A drive root mapped to "/" leaves native empty, which becomes "/".
    if (native.empty() || full.back() == L'\\') native += "/";
    return native;
}

std::wstring toWindows(const std::string& nativePath) {
    if (nativePath.empty()) return {};
    if (state().drives.empty()) resetPaths(hoststate::config());
    const std::vector<std::string> parts = nativeComponents(absoluteNative(nativePath));
    wchar_t best = 0;
    size_t bestLength = 0;
    for (const auto& [letter, folder] : state().drives) {
        const std::vector<std::string> prefix = nativeComponents(folder);
        if (prefix.size() > parts.size()) continue;
        if (best && prefix.size() <= bestLength) continue;
        bool match = true;
        for (size_t i = 0; match && i < prefix.size(); ++i) match = prefix[i] == parts[i];
        if (match) {
            best = letter;
            bestLength = prefix.size();
        }
    }
    if (!best) return {};
    std::wstring out(1, best);
    out += L":\\";
    for (size_t i = bestLength; i < parts.size(); ++i) {
        if (i > bestLength) out += L'\\';
        out += wide(parts[i]);
    }
    // A trailing '/' on a path below the drive's folder becomes a trailing backslash.
    if (parts.size() > bestLength && nativePath.back() == '/') out += L'\\';
    return out;
}

std::wstring toWindowsOrAsGiven(const std::string& nativePath) {
    std::wstring w = toWindows(nativePath);
    return w.empty() ? mdlx::wide(nativePath) : w;
}

std::wstring currentDirectory() {
    if (state().drives.empty()) resetPaths(hoststate::config());
    return state().cwd;
}

void setCurrentDirectory(const std::wstring& windowsPath) {
    std::wstring full = fullPath(windowsPath);
    if (full.empty()) return;
    // A path that cannot be made full is ignored; a trailing backslash is removed except at a root
    // such as "C:\\" (3 characters). Whether the folder exists is not checked.
    if (full.size() > 3 && full.back() == L'\\') full.pop_back();
    state().cwd = full;
}

std::wstring folderOf(const std::wstring& windowsPath) {
    // The separator is kept: "C:\\a\\b.txt" gives "C:\\a\\", and a name with no separator gives
    // empty, so a file name can be appended directly.
    const std::size_t cut = windowsPath.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : windowsPath.substr(0, cut + 1);
}

std::string folderOf(const std::string& nativePath) {
    const std::size_t cut = nativePath.rfind('/');
    return cut == std::string::npos ? std::string() : nativePath.substr(0, cut + 1);
}

bool isNativeFile(const std::string& nativePath) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; folders and missing paths
    // do not.
    return !nativePath.empty() && ::stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace mdlx::win

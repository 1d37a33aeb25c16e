// Wide directory and file-system functions of the C runtime over the drive table.
#include "win/crt_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/fault.h"
#include "win/file_in_use.h"
#include "win/paths.h"

namespace {

// Sets errno and returns -1, the failure result that each function below passes back to its
// caller.
int fail(int error) {
    errno = error;
    return -1;
}

// Windows reports a missing folder on the way as a missing path.
int mapErrno(int error) {
    // Examples: ENOTDIR (a folder on the way is a file) and ELOOP become ENOENT; EEXIST, ENOTEMPTY
    // and ENOSPC pass through unchanged; anything else, such as EPERM or EROFS, becomes EACCES.
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ENOENT;
        case EEXIST:
        case ENOTEMPTY:
        case ENOSPC:
            return error;
        default:
            return EACCES;
    }
}

// Both an empty native path (no drive table entry) and any failed stat report ENOENT, so callers
// can just return -1. `native` is kept so the later host call uses the same path.
bool nativeStat(const wchar_t* path, struct stat& st, std::string& native) {
    if (!path) {
        errno = EINVAL;
        return false;
    }
    native = mdlx::win::toNative(path);
    if (native.empty() || stat(native.c_str(), &st) != 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

// Copies at most capacity-1 characters and always writes the terminator, so capacity must be at
// least 1. Example: a 5-character part into _MAX_DRIVE (3) keeps 2 characters.
void copyPart(wchar_t* out, size_t capacity, const wchar_t* begin, const wchar_t* end) {
    if (!out) return;
    size_t n = static_cast<size_t>(end - begin);
    if (n > capacity - 1) n = capacity - 1;
    std::wmemcpy(out, begin, n);
    out[n] = L'\0';
}

}  // namespace

int _wchdir(const wchar_t* path) {
    // The fault check comes before any argument check, so a forced failure happens even for a null
    // path.
    if (mdlx::fault::shouldFail("_wchdir")) return fail(ENOENT);
    struct stat st;
    std::string native;
    if (!nativeStat(path, st, native)) return -1;
    if (!S_ISDIR(st.st_mode)) return fail(ENOENT);
    // Only the virtual current directory of win/paths.h changes. The host's chdir is not called,
    // and the path is stored in its Windows form.
    mdlx::win::setCurrentDirectory(path);
    return 0;
}

wchar_t* _wgetcwd(wchar_t* buffer, int maxlen) {
    if (mdlx::fault::shouldFail("_wgetcwd")) {
        errno = ENOMEM;
        return nullptr;
    }
    const std::wstring cwd = mdlx::win::currentDirectory();
    // `needed` counts the terminator: "C:\dwg" needs 7.
    const size_t needed = cwd.size() + 1;
    if (!buffer) {
        // With no buffer, the larger of maxlen and needed is allocated, so a maxlen of 0 or less
        // still gets a buffer that fits.
        size_t size = maxlen > 0 && static_cast<size_t>(maxlen) > needed ? maxlen : needed;
        buffer = static_cast<wchar_t*>(std::malloc(size * sizeof(wchar_t)));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (maxlen <= 0 || static_cast<size_t>(maxlen) < needed) {
        // A given buffer that is too small is left untouched.
        errno = ERANGE;
        return nullptr;
    }
    std::wmemcpy(buffer, cwd.c_str(), needed);
    return buffer;
}

int _wmkdir(const wchar_t* path) {
    if (mdlx::fault::shouldFail("_wmkdir")) return fail(ENOENT);
    if (!path) return fail(EINVAL);
    const std::string native = mdlx::win::toNative(path);
    if (native.empty()) return fail(ENOENT);
    // mkdir's errno is mapped: an existing name keeps EEXIST, and a missing or non-directory
    // parent becomes ENOENT.
    if (mkdir(native.c_str(), 0777) != 0) return fail(mapErrno(errno));
    return 0;
}

int _wrmdir(const wchar_t* path) {
    if (mdlx::fault::shouldFail("_wrmdir")) return fail(EACCES);
    struct stat st;
    std::string native;
    if (!nativeStat(path, st, native)) return -1;
    if (!S_ISDIR(st.st_mode)) return fail(ENOENT);
    // rmdir on a non-empty directory may report EEXIST or ENOTEMPTY under POSIX. Both become
    // ENOTEMPTY.
    if (rmdir(native.c_str()) != 0) return fail(errno == EEXIST ? ENOTEMPTY : mapErrno(errno));
    return 0;
}

int _waccess(const wchar_t* path, int mode) {
    if (mdlx::fault::shouldFail("_waccess")) return fail(ENOENT);
    // Only the bits 2 and 4 are accepted. Mode 1 (execute), for example, gives EINVAL.
    if (mode & ~6) return fail(EINVAL);
    struct stat st;
    std::string native;
    if (!nativeStat(path, st, native)) return -1;
    if ((mode & 2) && !(st.st_mode & S_IWUSR)) return fail(EACCES);
    // A file nobody may read stands for one that another program holds locked, which
    // Windows refuses to read; the process here may be root, who reads anything.
    if ((mode & 4) && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IRUSR)) return fail(EACCES);
    return 0;
}

int _wremove(const wchar_t* path) {
    if (mdlx::fault::shouldFail("_wremove")) return fail(EACCES);
    struct stat st;
    std::string native;
    if (!nativeStat(path, st, native)) return -1;
    // A read-only file is refused before the in-use check and the unlink, even when the host would
    // allow the deletion.
    if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return fail(EACCES);
    if (path != nullptr && mdlx::win::fileInUse(path)) return fail(EACCES);
    if (unlink(native.c_str()) != 0) return fail(mapErrno(errno));
    return 0;
}

int _wunlink(const wchar_t* path) {
    if (mdlx::fault::shouldFail("_wunlink")) return fail(EACCES);
    // Both fault names apply: "_wunlink" first, then "_wremove" inside the call.
    return _wremove(path);
}

int _wrename(const wchar_t* oldName, const wchar_t* newName) {
    if (mdlx::fault::shouldFail("_wrename")) return fail(EACCES);
    struct stat st;
    std::string from;
    if (!nativeStat(oldName, st, from)) return -1;
    // newName is checked only after oldName, so a missing old name reports ENOENT even when
    // newName is null.
    if (!newName) return fail(EINVAL);
    const std::string to = mdlx::win::toNative(newName);
    if (to.empty()) return fail(ENOENT);
    struct stat existing;
    // lstat also counts a dangling symbolic link as existing. This keeps rename from quietly
    // replacing whatever is at the target.
    if (lstat(to.c_str(), &existing) == 0) return fail(EACCES);
    if (rename(from.c_str(), to.c_str()) != 0) return fail(mapErrno(errno));
    return 0;
}

int _wstat64i32(const wchar_t* path, struct _stat64i32* buffer) {
    if (mdlx::fault::shouldFail("_wstat64i32")) return fail(ENOENT);
    if (!buffer) return fail(EINVAL);
    struct stat st;
    std::string native;
    if (!nativeStat(path, st, native)) return -1;
    unsigned short mode = S_ISDIR(st.st_mode) ? _S_IFDIR : S_ISREG(st.st_mode) ? _S_IFREG : 0;
    unsigned short perm = _S_IREAD;
    if (st.st_mode & S_IWUSR) perm |= _S_IWRITE;
    if (S_ISDIR(st.st_mode)) perm |= _S_IEXEC;
    // Example: a writable regular file has perm 0x0180. Shifting it gives 0x0030 and 0x0006, so
    // mode is 0x8000|0x01B6 = 0x81B6.
    mode |= perm | (perm >> 3) | (perm >> 6);
    const std::wstring full = mdlx::win::fullPath(path);
    std::memset(buffer, 0, sizeof *buffer);
    // The drive index comes from the first letter of the full path: "C:\x" gives 2. An empty full
    // path gives 0.
    buffer->st_dev = buffer->st_rdev = full.empty() ? 0 : static_cast<unsigned>(full[0] - L'A');
    buffer->st_mode = mode;
    buffer->st_nlink = 1;
    buffer->st_size = static_cast<int>(st.st_size);
    buffer->st_atime = st.st_atim.tv_sec;
    buffer->st_mtime = st.st_mtim.tv_sec;
    buffer->st_ctime = st.st_ctim.tv_sec;
    return 0;
}

wchar_t* _wfullpath(wchar_t* absPath, const wchar_t* relPath, size_t maxLength) {
    if (mdlx::fault::shouldFail("_wfullpath")) {
        errno = ENOENT;
        return nullptr;
    }
    const std::wstring full =
        mdlx::win::fullPath(relPath && *relPath ? relPath : mdlx::win::currentDirectory());
    if (full.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    if (!absPath) {
        // With no buffer, the larger of the needed size and maxLength is allocated.
        maxLength = full.size() + 1 > maxLength ? full.size() + 1 : maxLength;
        absPath = static_cast<wchar_t*>(std::malloc(maxLength * sizeof(wchar_t)));
        if (!absPath) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (full.size() + 1 > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    std::wmemcpy(absPath, full.c_str(), full.size() + 1);
    return absPath;
}

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
    if (!path) path = L"";
    const wchar_t* p = path;
    const wchar_t* end = path + std::wcslen(path);
    // A drive is taken only when the second character is ':'. "C:\a\b.txt" gives drive "C:", dir
    // "\a\", fname "b" and ext ".txt".
    if (end - p >= 2 && p[1] == L':') {
        copyPart(drive, _MAX_DRIVE, p, p + 2);
        p += 2;
    } else {
        copyPart(drive, _MAX_DRIVE, p, p);
    }
    const wchar_t* nameStart = p;
    // Both '\' and '/' end a component. dir runs from after the drive up to and including the last
    // separator.
    for (const wchar_t* q = p; q < end; ++q)
        if (*q == L'\\' || *q == L'/') nameStart = q + 1;
    copyPart(dir, _MAX_DIR, p, nameStart);
    const wchar_t* dot = end;
    // The search stops at the start of the name, so a dot in a folder name is never an extension.
    // "C:\a.b\c" gives ext "", and "x.tar.gz" gives fname "x.tar" and ext ".gz".
    for (const wchar_t* q = end; q > nameStart;)
        if (*--q == L'.') {
            dot = q;
            break;
        }
    copyPart(fname, _MAX_FNAME, nameStart, dot);
    copyPart(ext, _MAX_EXT, dot, end);
}

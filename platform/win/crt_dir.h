// The C runtime's wide directory and file-system functions, on Windows paths.
//
// Paths go through the drive table and the virtual current directory of win/paths.h.
// Results and errno values are those of the Windows runtime: 0 or -1 with errno ENOENT,
// EEXIST, EACCES, ENOTEMPTY. Each call can be made to fail by fault injection under its own
// name; it then fails with -1 and errno ENOENT (EACCES for _wremove, _wrmdir and _wrename).
// A file the host holds open (win/file_in_use.h) cannot be removed (EACCES).
//
// Including this header makes the glibc macros st_atime, st_mtime and st_ctime unavailable
// (their names are the members of `_stat64i32`).
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>

#undef st_atime
#undef st_mtime
#undef st_ctime

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

using __time64_t = long long;

// The 64-bit-time, 32-bit-size status record. st_mode holds _S_IFDIR or _S_IFREG and the
// _S_IREAD/_S_IWRITE/_S_IEXEC bits (repeated for group and others, as Windows does);
// _S_IWRITE is clear for a read-only file.
struct _stat64i32 {
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    int st_size;  // Windows' _off_t: 32 bits
    __time64_t st_atime;
    __time64_t st_mtime;
    __time64_t st_ctime;
};

// Makes `path` the current directory. -1 with ENOENT when it is not an existing directory.
// "\" is the root of the current drive.
int _wchdir(const wchar_t* path);

// The current directory in Windows form ("C:\dwg", "C:\"). With a null buffer a buffer of
// at least maxlen characters is allocated with malloc (the caller frees it). Null with
// errno ERANGE when the buffer is too small.
wchar_t* _wgetcwd(wchar_t* buffer, int maxlen);

// Makes a directory; -1 with EEXIST when the name exists, ENOENT when the parent does not.
int _wmkdir(const wchar_t* path);

// Removes an empty directory; -1 with ENOTEMPTY, ENOENT or EACCES.
int _wrmdir(const wchar_t* path);

// 0 when the file or directory exists and allows `mode`: 0 existence, 2 write, 4 read,
// 6 read and write. Writing is refused (EACCES) to a read-only file (no owner write
// permission), whoever the caller is; reading is always allowed, as on Windows.
int _waccess(const wchar_t* path, int mode);

// Removes a file (not a directory: EACCES).
int _wremove(const wchar_t* path);
int _wunlink(const wchar_t* path);

// Renames a file or directory; -1 with EACCES when `newName` exists.
int _wrename(const wchar_t* oldName, const wchar_t* newName);

// Status of a file or directory; -1 with ENOENT when missing.
int _wstat64i32(const wchar_t* path, struct _stat64i32* buffer);

// The absolute Windows form of `relPath` into `absPath` (maxLength characters), or into a
// malloc'ed buffer when `absPath` is null. Null when it does not fit.
wchar_t* _wfullpath(wchar_t* absPath, const wchar_t* relPath, size_t maxLength);

// Splits a Windows path into drive ("C:"), directory (with its trailing separator), file
// name and extension (from the last dot of the last component, dot included). Any output
// may be null; outputs hold at most _MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT characters
// with the terminator, longer parts are cut.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);

// Windows paths on a Linux file system: the drive table and the process's current directory.
//
// The modules name files the Windows way ("C:\dwg\plan.dwg", "..\x", "\tmp\"). The host maps
// each drive letter to a native folder (hoststate::Config::drives; `C` is "/" unless mapped), and
// this unit turns a Windows path into the native path it stands for and back. Both `\` and
// `/` separate; drive letters are case-insensitive. The current directory is virtual (it is
// the process's Windows current directory, not the native one, which is never changed): it
// starts at the Windows form of the native current directory at each host reset.
//
// Windows file names are case-insensitive: when a path component does not exist with the
// exact spelling but an entry of its folder differs from it only in letter case, that entry
// is taken, so a module may write "PLAN.DWG" for a file on disk named "plan.dwg".
#pragma once

#include <string>

namespace mdlx::win {

// The native folder a drive letter maps to, or empty when the letter is not mapped.
std::string driveFolder(wchar_t letter);

// The absolute, normalised Windows form of `path` ("C:\dwg\plan.dwg"): relative paths are
// resolved against the current directory, "\x" against the root of the current drive,
// "C:x" against the current directory when it lies on C: and against C:\ otherwise; "." and
// ".." are resolved, repeated separators collapse, `/` becomes `\`, and the drive letter is
// upper case. A trailing separator is kept. Empty when `path` is empty or is a UNC path.
std::wstring fullPath(const std::wstring& path);

// The native UTF-8 path that a Windows path stands for. Empty (which every file call then
// fails on with ENOENT, like a missing path) when the path is empty or its drive is not
// mapped. A trailing separator is kept as a trailing "/".
std::string toNative(const std::wstring& path);

// The Windows form of a native path: the drive whose folder is the longest prefix of the
// path wins ("/tmp/t1/dwg/plan.dwg" with C: -> /tmp/t1 gives "C:\dwg\plan.dwg"). A relative
// native path is taken relative to the native current directory. Empty when no drive
// holds the path.
std::wstring toWindows(const std::string& nativePath);

// The path a host call should be given for a native path: its Windows form, or, when no
// drive holds it, the path itself, so that the call's refusal names what the user gave.
std::wstring toWindowsOrAsGiven(const std::string& nativePath);

// The folder part of a path: all before its last separator, with that separator; empty when
// the path has none. In a Windows path `\` and `/` separate, in a native path `/`.
std::wstring folderOf(const std::wstring& windowsPath);
std::string folderOf(const std::string& nativePath);

// Whether a regular file (not a folder) is at the native path.
bool isNativeFile(const std::string& nativePath);

// The current directory in Windows form, without a trailing separator except at a drive's
// root ("C:\" or "C:\dwg").
std::wstring currentDirectory();

// Makes `windowsPath` (any form fullPath accepts) the current directory without checking
// that it exists; _wchdir is the checked way.
void setCurrentDirectory(const std::wstring& windowsPath);

}  // namespace mdlx::win

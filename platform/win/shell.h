// The shell: the folder browser, item lists and their allocator, and opening documents.
//
// The folder browser asks the scripted user for a folder; the item list it answers names
// that folder until CoTaskMemFree releases it. ShellExecuteW opens a web or mail address,
// or an existing file, as a person's default program would: here the opening is written to
// the user's transcript ("[opened] https://..."); nothing is started.
#pragma once

#include "win/types.h"

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName;  // receives the chosen folder's name (MAX_PATH characters)
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;
using BROWSEINFO = BROWSEINFOW;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

// Shows the folder browser. The user's answer must be an existing folder (with
// BIF_RETURNONLYFSDIRS the browser offers nothing else; another answer is passed over).
// Null when the user cancels, or under fault "SHBrowseForFolderW".
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
#define SHBrowseForFolder SHBrowseForFolderW

// The Windows path of an item list's folder into `path` (MAX_PATH characters), without a
// trailing separator except at a drive's root. FALSE for a null or unknown list, or under
// fault "SHGetPathFromIDListW".
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
#define SHGetPathFromIDList SHGetPathFromIDListW

// Releases memory of the shell allocator (item lists). Null is fine.
void CoTaskMemFree(LPVOID memory);

// ShellExecuteW results at or below 32 are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

// Opens `file` (an address such as "https://..." or "mailto:...", or a file path) with
// the verb `operation` (null or "open"). Answers a value above 32 on success; SE_ERR_FNF
// for a file that does not exist; SE_ERR_NOASSOC for another verb; 0 under fault
// "ShellExecuteW".
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, INT showCommand);
#define ShellExecute ShellExecuteW

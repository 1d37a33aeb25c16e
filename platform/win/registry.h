// The Win32 registry: keys, typed values, handles and access rights.
//
// Three hives: HKEY_CURRENT_USER, kept in the host's hive file (hoststate::Config::registryFile;
// empty: memory only); HKEY_LOCAL_MACHINE, in memory; and HKEY_CLASSES_ROOT, read-only to
// callers and filled by the host with setClassesRootValue. Key paths and value names compare
// without regard to case and keep the spelling they were created with.
//
// The hive file is shared by every process of the user, as the registry is on Windows: each
// call sees the file as it is at that moment, and each change alters the one key or value it
// names in the file as it is then, under a lock between processes, and is saved before the
// call returns (see win/registry_store.h). A handle stays on its key whatever other processes
// do; should the key be gone, calls on it give ERROR_KEY_DELETED.
//
// Texts (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are passed as wchar_t arrays but their byte
// counts are those of Windows, UTF-16 units times two: a module sets a text with
// (characters + 1) * 2 bytes and reads into a buffer of N wchar_t saying N * 2 bytes.
//
// Every call returns ERROR_SUCCESS or the Win32 error code of its failure; every call can
// be made to fail by fault injection under its own name (it then returns
// ERROR_ACCESS_DENIED, and RegCloseKey ERROR_INVALID_HANDLE). A change that cannot be saved
// to the hive file is not made: it gives ERROR_ACCESS_DENIED when the file is read-only or
// may not be written, ERROR_CANTWRITE otherwise (full disk, ...). Every call on the current
// user's hive gives ERROR_ACCESS_DENIED or ERROR_CANTREAD while its file cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/kernel_object.h"
#include "win/types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr LONG ERROR_KEY_DELETED = 1018;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens `lpSubKey` below `hKey`, creating the missing keys. The disposition tells whether
// the (last) key was made by this call. Creating needs KEY_CREATE_SUB_KEY on `hKey` (root
// handles have it, but for HKEY_CLASSES_ROOT); write access to HKEY_CLASSES_ROOT is denied.
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                        DWORD dwOptions, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);

// Opens an existing key (ERROR_FILE_NOT_FOUND when missing).
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult);

// Reads a value (needs KEY_QUERY_VALUE). With lpData null, *lpcbData receives the size;
// with a buffer too small, ERROR_MORE_DATA and the size needed. lpType may be null.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData);

// Sets a value (needs KEY_SET_VALUE); a null or empty name is the key's default value.
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData);

// Removes a value (needs KEY_SET_VALUE); ERROR_FILE_NOT_FOUND when there is none.
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);

// Closes a handle; ERROR_INVALID_HANDLE when it is not open. Root handles need no closing.
LSTATUS RegCloseKey(HKEY hKey);

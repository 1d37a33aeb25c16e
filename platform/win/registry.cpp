// The registry calls: handles, access checks, Windows sizes of texts, and saving the
// current user's hive after every change.
#include "win/registry.h"

#include <cstring>
#include <map>

#include "core/fault.h"
#include "core/host_state.h"
#include "win/registry_file.h"
#include "win/registry_hive.h"

namespace mdlx::win {
namespace {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

struct OpenKey {
    Hive hive;
    reg::Key* key;
    REGSAM access;
};

struct RegistryState {
    reg::Key classesRoot, currentUser, localMachine;
    std::string file;
    bool mayWrite = true;
    std::vector<std::string> problems;
    std::map<std::uintptr_t, OpenKey> handles;
    std::uintptr_t next = 0x2000;
};

RegistryState& state() {
    static RegistryState s;
    return s;
}

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK |
                                0x00010000 /*DELETE*/ | 0x00040000 /*WRITE_DAC*/ |
                                0x00080000 /*WRITE_OWNER*/;

// Generic and maximum rights expressed as key rights.
REGSAM effectiveAccess(REGSAM sam) {
    REGSAM access = sam & 0x000F003F;
    if (sam & 0x80000000u) access |= KEY_READ;        // GENERIC_READ
    if (sam & 0x40000000u) access |= KEY_WRITE;       // GENERIC_WRITE
    if (sam & 0x20000000u) access |= KEY_EXECUTE;     // GENERIC_EXECUTE
    if (sam & 0x12000000u) access |= KEY_ALL_ACCESS;  // GENERIC_ALL, MAXIMUM_ALLOWED
    return access;
}

// The key and rights behind a handle; false when the handle is not open.
bool resolve(HKEY hKey, OpenKey& out) {
    const auto id = reinterpret_cast<std::uintptr_t>(hKey);
    if (hKey == HKEY_CLASSES_ROOT) {
        out = {Hive::ClassesRoot, &state().classesRoot, KEY_READ};
    } else if (hKey == HKEY_CURRENT_USER) {
        out = {Hive::CurrentUser, &state().currentUser, KEY_ALL_ACCESS};
    } else if (hKey == HKEY_LOCAL_MACHINE) {
        out = {Hive::LocalMachine, &state().localMachine, KEY_ALL_ACCESS};
    } else {
        auto it = state().handles.find(id);
        if (it == state().handles.end()) return false;
        out = it->second;
    }
    return true;
}

bool isRoot(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE;
}

HKEY issue(const OpenKey& key) {
    RegistryState& s = state();
    std::uintptr_t id = s.next;
    s.next += 8;
    s.handles[id] = key;
    return reinterpret_cast<HKEY>(id);
}

// Saves the current user's hive after a change to it. False when the file could not be
// replaced; the caller then undoes its change.
bool persist(Hive hive) {
    RegistryState& s = state();
    if (hive != Hive::CurrentUser || s.file.empty() || !s.mayWrite) return true;
    return reg::saveHive(s.file, s.currentUser, s.problems);
}

// The stored bytes of a value set by a module: texts are taken from the wchar_t array up to
// cbData bytes counted in UTF-16 units.
std::vector<BYTE> storedBytes(DWORD type, const BYTE* data, DWORD cbData) {
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        return std::vector<BYTE>(data, data + cbData);
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    const size_t unitsWanted = (cbData + 1) / 2;
    std::wstring text;
    for (size_t units = 0; units < unitsWanted; ++chars) {
        text += *chars;
        units += reg::utf16Units(*chars);
    }
    std::vector<BYTE> bytes = reg::utf16Bytes(text, false);
    bytes.resize(cbData);
    return bytes;
}

void resetRegistry(const host::Config& cfg) {
    RegistryState& s = state();
    s.handles.clear();
    s.classesRoot.clear();
    s.currentUser.clear();
    s.localMachine.clear();
    s.problems.clear();
    s.file = cfg.registryFile;
    s.mayWrite = true;
    if (!s.file.empty()) s.mayWrite = reg::loadHive(s.file, s.currentUser, s.problems).mayWrite;
}

const bool registered = (host::registerReset(20, resetRegistry), true);

}  // namespace

std::vector<std::string> registryProblems() {
    return state().problems;
}

void setClassesRootValue(const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                         const std::wstring& text) {
    reg::Key* key = &state().classesRoot;
    for (const auto& part : reg::splitKeyPath(keyPath)) key = &key->addSubkey(part);
    if (type == REG_DWORD) {
        const unsigned long d = std::wcstoul(text.c_str(), nullptr, 0);
        key->setValue(valueName, type,
                      {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
                       static_cast<BYTE>(d >> 24)});
    } else {
        key->setValue(valueName, type, reg::utf16Bytes(text, true));
    }
}

int openRegistryKeyCount() {
    return static_cast<int>(state().handles.size());
}

}  // namespace mdlx::win

using mdlx::win::Hive;
using mdlx::win::OpenKey;
namespace reg = mdlx::win::reg;

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (mdlx::fault::shouldFail("RegCreateKeyExW")) return ERROR_ACCESS_DENIED;
    if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
    OpenKey parent;
    if (!mdlx::win::resolve(hKey, parent)) return ERROR_INVALID_HANDLE;
    const REGSAM access = mdlx::win::effectiveAccess(samDesired);
    const bool readOnlyHive = parent.hive == Hive::ClassesRoot;
    if (readOnlyHive && (access & mdlx::win::kWriteRights)) return ERROR_ACCESS_DENIED;

    reg::Key* key = parent.key;
    reg::Key* firstCreated = nullptr;
    for (const auto& part : reg::splitKeyPath(lpSubKey)) {
        if (reg::Key* existing = key->subkey(part)) {
            key = existing;
            continue;
        }
        if (readOnlyHive || (!mdlx::win::isRoot(hKey) && !(parent.access & KEY_CREATE_SUB_KEY))) {
            if (firstCreated) firstCreated->parent()->removeSubkey(firstCreated);
            return ERROR_ACCESS_DENIED;
        }
        key = &key->addSubkey(part);
        if (!firstCreated) firstCreated = key;
    }
    if (firstCreated && !mdlx::win::persist(parent.hive)) {
        firstCreated->parent()->removeSubkey(firstCreated);
        return ERROR_CANTWRITE;
    }
    *phkResult = mdlx::win::issue({parent.hive, key, access});
    if (lpdwDisposition)
        *lpdwDisposition = firstCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (mdlx::fault::shouldFail("RegOpenKeyExW")) return ERROR_ACCESS_DENIED;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    OpenKey parent;
    if (!mdlx::win::resolve(hKey, parent)) return ERROR_INVALID_HANDLE;
    reg::Key* key = parent.key;
    for (const auto& part : reg::splitKeyPath(lpSubKey ? lpSubKey : L"")) {
        key = key->subkey(part);
        if (!key) return ERROR_FILE_NOT_FOUND;
    }
    const REGSAM access = mdlx::win::effectiveAccess(samDesired);
    if (parent.hive == Hive::ClassesRoot && (access & mdlx::win::kWriteRights))
        return ERROR_ACCESS_DENIED;
    *phkResult = mdlx::win::issue({parent.hive, key, access});
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    if (mdlx::fault::shouldFail("RegQueryValueExW")) return ERROR_ACCESS_DENIED;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (!mdlx::win::resolve(hKey, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const reg::Value* value = open.key->value(lpValueName ? lpValueName : L"");
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    if (!lpcbData) return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value->data.size());
    if (!lpData) {
        *lpcbData = size;
        return ERROR_SUCCESS;
    }
    if (size > *lpcbData) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ) {
        const std::wstring text = reg::fromUtf16Bytes(value->data);
        std::memcpy(lpData, text.data(), text.size() * sizeof(wchar_t));
    } else {
        if (!value->data.empty()) std::memcpy(lpData, value->data.data(), value->data.size());
    }
    *lpcbData = size;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    if (mdlx::fault::shouldFail("RegSetValueExW")) return ERROR_ACCESS_DENIED;
    OpenKey open;
    if (!mdlx::win::resolve(hKey, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE) || open.hive == Hive::ClassesRoot)
        return ERROR_ACCESS_DENIED;
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    const std::wstring name = lpValueName ? lpValueName : L"";
    std::vector<BYTE> bytes =
        lpData ? mdlx::win::storedBytes(dwType, lpData, cbData) : std::vector<BYTE>();

    reg::Value* existing = open.key->value(name);
    const bool had = existing != nullptr;
    reg::Value before = had ? *existing : reg::Value{};
    open.key->setValue(name, dwType, std::move(bytes));
    if (!mdlx::win::persist(open.hive)) {
        if (had)
            open.key->setValue(name, before.type, before.data);
        else
            open.key->removeValue(name);
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    if (mdlx::fault::shouldFail("RegDeleteValueW")) return ERROR_ACCESS_DENIED;
    OpenKey open;
    if (!mdlx::win::resolve(hKey, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE) || open.hive == Hive::ClassesRoot)
        return ERROR_ACCESS_DENIED;
    const std::wstring name = lpValueName ? lpValueName : L"";
    const size_t position = open.key->valuePosition(name);
    reg::Value* value = open.key->value(name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    reg::Value removed = *value;
    open.key->removeValue(name);
    if (!mdlx::win::persist(open.hive)) {
        open.key->insertValue(position, std::move(removed));
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey) {
    auto& handles = mdlx::win::state().handles;
    auto it = handles.find(reinterpret_cast<std::uintptr_t>(hKey));
    const bool open = it != handles.end();
    if (open) handles.erase(it);
    if (mdlx::fault::shouldFail("RegCloseKey")) return ERROR_INVALID_HANDLE;
    if (open || mdlx::win::isRoot(hKey)) return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}

// The registry calls: handles, access checks, Windows sizes of texts, and the hives behind
// them (the current user's kept in the host's hive file, shared with other processes).
#include "win/registry_internal.h"

#include <cstring>
#include <map>

#include "core/fault.h"
#include "core/host_state.h"
#include "win/registry_hive.h"
#include "win/registry_store.h"

namespace mdlx::win {
namespace {

// These are the only hives a handle can name. resolve refuses any other root handle that was not
// issued.
enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

// A handle names its key by path, not by a node of the tree: the current user's tree is
// read again whenever another process changed the file.
struct OpenKey {
    Hive hive;
    std::vector<std::wstring> path;  // below the hive's root
    // These are the rights from effectiveAccess at open time. Each call checks the right it needs
    // against this field.
    REGSAM access;
};

// Handles are numbered from 0x2000 in steps of 8. next is not reset along with the hives, so no id
// is handed out twice in one process.
struct RegistryState {
    reg::HiveStore classesRoot, currentUser, localMachine;
    std::map<std::uintptr_t, OpenKey> handles;
    std::uintptr_t next = 0x2000;
};

// A single instance shared by every registry call; resetRegistry clears it.
RegistryState& state() {
    static RegistryState s;
    return s;
}

// Any hive other than the first two maps to the local machine store.
reg::HiveStore& store(Hive hive) {
    switch (hive) {
        case Hive::ClassesRoot:
            return state().classesRoot;
        case Hive::CurrentUser:
            return state().currentUser;
        default:
            return state().localMachine;
    }
}

// Asking for any of these rights on a ClassesRoot key is refused, because module calls may only
// read that hive.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK |
                                0x00010000 /*DELETE*/ | 0x00040000 /*WRITE_DAC*/ |
                                0x00080000 /*WRITE_OWNER*/;

// Generic and maximum rights expressed as key rights.
REGSAM effectiveAccess(REGSAM sam) {
    // Key rights inside the mask pass through, and generic bits expand to whole sets of key
    // rights. For example, GENERIC_READ | KEY_SET_VALUE gives KEY_READ | KEY_SET_VALUE.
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
    // The predefined roots are never in the handle map. ClassesRoot gets read rights only, and the
    // other two roots get all rights.
    if (hKey == HKEY_CLASSES_ROOT) {
        out = {Hive::ClassesRoot, {}, KEY_READ};
    } else if (hKey == HKEY_CURRENT_USER) {
        out = {Hive::CurrentUser, {}, KEY_ALL_ACCESS};
    } else if (hKey == HKEY_LOCAL_MACHINE) {
        out = {Hive::LocalMachine, {}, KEY_ALL_ACCESS};
    } else {
        auto it = state().handles.find(id);
        // A handle that was closed, never issued, or issued before a reset is not found.
        if (it == state().handles.end()) return false;
        out = it->second;
    }
    return true;
}

bool isRoot(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE;
}

// Stores the key and returns its map id as the handle; RegCloseKey erases it.
HKEY issue(OpenKey key) {
    RegistryState& s = state();
    std::uintptr_t id = s.next;
    s.next += 8;
    s.handles[id] = std::move(key);
    return reinterpret_cast<HKEY>(id);
}

// The key at `path` below `root`, or null.
const reg::Key* walk(const reg::Key& root, const std::vector<std::wstring>& path) {
    // An empty path yields the root itself, and the first missing part yields null.
    const reg::Key* key = &root;
    for (const auto& part : path)
        if (!(key = key->subkey(part))) return nullptr;
    return key;
}
reg::Key* walk(reg::Key& root, const std::vector<std::wstring>& path) {
    // This overload reuses the const lookup. The cast only removes a constness that the caller's
    // root did not have.
    return const_cast<reg::Key*>(walk(static_cast<const reg::Key&>(root), path));
}

// The stored bytes of a value set by a module: texts are taken from the wchar_t array up to
// cbData bytes counted in UTF-16 units.
std::vector<BYTE> storedBytes(DWORD type, const BYTE* data, DWORD cbData) {
    // Non-text types are stored byte for byte.
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        return std::vector<BYTE>(data, data + cbData);
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    // Odd byte counts round up. For cbData 7, four units are wanted, and their 8 encoded bytes are
    // cut back to 7 by the resize below.
    const size_t unitsWanted = (cbData + 1) / 2;
    std::wstring text;
    // Characters are read until the counted UTF-16 units reach the wanted number, so data must
    // hold at least that many.
    for (size_t units = 0; units < unitsWanted; ++chars) {
        text += *chars;
        units += reg::utf16Units(*chars);
    }
    std::vector<BYTE> bytes = reg::utf16Bytes(text, false);
    bytes.resize(cbData);
    return bytes;
}

void resetRegistry(const hoststate::Config& cfg) {
    RegistryState& s = state();
    // Handles from before the reset become invalid. ClassesRoot and LocalMachine start empty, and
    // the current user's hive is tied to the configured file.
    s.handles.clear();
    s.classesRoot.reset({});
    s.localMachine.reset({});
    s.currentUser.reset(cfg.registryFile);
}

// Registered during static initialisation, so every host reset runs resetRegistry.
const bool registered = (hoststate::registerReset(20, resetRegistry), true);

}  // namespace

// Both of these report on the current user's store only, the one backed by the hive file.
std::vector<std::string> registryProblems() {
    return state().currentUser.problems();
}

std::string takeRegistryFailure() {
    return state().currentUser.takeFailure();
}

void setClassesRootValue(const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                         const std::wstring& text) {
    // Writes straight into the memory tree and creates any missing keys. This is how the host
    // fills ClassesRoot, which module calls cannot change.
    reg::Key* key = &state().classesRoot.memoryRoot();
    for (const auto& part : reg::splitKeyPath(keyPath)) key = &key->addSubkey(part);
    if (type == REG_DWORD) {
        // Base 0 accepts decimal, 0x hex and leading-0 octal. "0x1234" is stored little-endian as
        // 34 12 00 00, and text that cannot be parsed is stored as zero.
        const unsigned long d = std::wcstoul(text.c_str(), nullptr, 0);
        key->setValue(valueName, type,
                      {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
                       static_cast<BYTE>(d >> 24)});
    } else {
        key->setValue(valueName, type, reg::utf16Bytes(text, true));
    }
}

// Counts issued handles only; the predefined roots are never counted.
int openRegistryKeyCount() {
    return static_cast<int>(state().handles.size());
}

}  // namespace mdlx::win

using mdlx::win::Hive;
using mdlx::win::OpenKey;
namespace reg = mdlx::win::reg;

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    // Under the injected fault the call fails before any argument is checked.
    if (mdlx::fault::shouldFail("RegCreateKeyExW")) return ERROR_ACCESS_DENIED;
    if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
    OpenKey parent;
    if (!mdlx::win::resolve(hKey, parent)) return ERROR_INVALID_HANDLE;
    const REGSAM access = mdlx::win::effectiveAccess(samDesired);
    const bool readOnlyHive = parent.hive == Hive::ClassesRoot;
    // Write rights on ClassesRoot fail at once, even when the key already exists.
    if (readOnlyHive && (access & mdlx::win::kWriteRights)) return ERROR_ACCESS_DENIED;
    // A predefined root other than ClassesRoot may always create keys below it. An issued handle
    // needs KEY_CREATE_SUB_KEY among its rights.
    const bool mayCreate =
        !readOnlyHive && (mdlx::win::isRoot(hKey) || (parent.access & KEY_CREATE_SUB_KEY));

    const std::vector<std::wstring> parts = reg::splitKeyPath(lpSubKey);
    std::vector<std::wstring> path = parent.path;
    path.insert(path.end(), parts.begin(), parts.end());
    reg::HiveStore& hive = mdlx::win::store(parent.hive);
    LSTATUS status;
    // Reading the current tree may fail, and that status is returned unchanged.
    const reg::Key* root = hive.current(status);
    if (!root) return status;
    // The parent key may have been deleted since its handle was opened.
    if (!mdlx::win::walk(*root, parent.path)) return ERROR_KEY_DELETED;
    bool created = false;
    // A key that already exists needs no update and so no write. It is opened with the asked
    // rights and reported as already existing.
    if (!mdlx::win::walk(*root, path)) {
        status = hive.update([&](reg::Key& now, bool& changed) -> LSTATUS {
            // The tree is walked again inside update, because it may differ from the tree read
            // above.
            reg::Key* key = mdlx::win::walk(now, parent.path);
            if (!key) return ERROR_KEY_DELETED;
            for (const auto& part : parts) {
                if (reg::Key* existing = key->subkey(part)) {
                    key = existing;
                    continue;
                }
                // Only the first missing key can be refused: all below it are new.
                if (!mayCreate) return ERROR_ACCESS_DENIED;
                key = &key->addSubkey(part);
                changed = created = true;
            }
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
    }
    *phkResult = mdlx::win::issue({parent.hive, std::move(path), access});
    // created stays false when every part already existed. The handle just issued carries the
    // asked rights, whatever rights the parent handle had.
    if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (mdlx::fault::shouldFail("RegOpenKeyExW")) return ERROR_ACCESS_DENIED;
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    OpenKey parent;
    if (!mdlx::win::resolve(hKey, parent)) return ERROR_INVALID_HANDLE;
    LSTATUS status;
    const reg::Key* root = mdlx::win::store(parent.hive).current(status);
    if (!root) return status;
    if (!mdlx::win::walk(*root, parent.path)) return ERROR_KEY_DELETED;
    std::vector<std::wstring> path = parent.path;
    // A null or empty subkey opens the same key again under a new handle.
    for (const auto& part : reg::splitKeyPath(lpSubKey ? lpSubKey : L"")) path.push_back(part);
    if (!mdlx::win::walk(*root, path)) return ERROR_FILE_NOT_FOUND;
    const REGSAM access = mdlx::win::effectiveAccess(samDesired);
    // Existence is checked before rights. Opening a missing ClassesRoot key with write rights
    // therefore gives ERROR_FILE_NOT_FOUND, not ERROR_ACCESS_DENIED.
    if (parent.hive == Hive::ClassesRoot && (access & mdlx::win::kWriteRights))
        return ERROR_ACCESS_DENIED;
    *phkResult = mdlx::win::issue({parent.hive, std::move(path), access});
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    if (mdlx::fault::shouldFail("RegQueryValueExW")) return ERROR_ACCESS_DENIED;
    // Data without a size to check it against is refused.
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (!mdlx::win::resolve(hKey, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    LSTATUS status;
    const reg::Key* root = mdlx::win::store(open.hive).current(status);
    if (!root) return status;
    const reg::Key* key = mdlx::win::walk(*root, open.path);
    if (!key) return ERROR_KEY_DELETED;
    const reg::Value* value = key->value(lpValueName ? lpValueName : L"");
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    // Without a size pointer only the type is reported.
    if (!lpcbData) return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value->data.size());
    // With no buffer the caller learns the stored byte size and can then call again.
    if (!lpData) {
        *lpcbData = size;
        return ERROR_SUCCESS;
    }
    // A buffer that is too small gets the needed size and ERROR_MORE_DATA, and nothing is copied.
    if (size > *lpcbData) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    // Texts are kept as UTF-16 bytes and handed out as wchar_t text. Either way, the size reported
    // is the stored byte count.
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
    // ClassesRoot is refused even for a handle whose rights include KEY_SET_VALUE.
    if (!(open.access & KEY_SET_VALUE) || open.hive == Hive::ClassesRoot)
        return ERROR_ACCESS_DENIED;
    // Null data with a size of zero stores an empty value.
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    const std::wstring name = lpValueName ? lpValueName : L"";
    const std::vector<BYTE> bytes =
        lpData ? mdlx::win::storedBytes(dwType, lpData, cbData) : std::vector<BYTE>();
    return mdlx::win::store(open.hive).update([&](reg::Key& root, bool& changed) -> LSTATUS {
        reg::Key* key = mdlx::win::walk(root, open.path);
        if (!key) return ERROR_KEY_DELETED;
        const reg::Value* existing = key->value(name);
        // Setting the same type and bytes again leaves changed false, so nothing is written.
        if (existing && existing->type == dwType && existing->data == bytes) return ERROR_SUCCESS;
        key->setValue(name, dwType, bytes);
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    if (mdlx::fault::shouldFail("RegDeleteValueW")) return ERROR_ACCESS_DENIED;
    OpenKey open;
    if (!mdlx::win::resolve(hKey, open)) return ERROR_INVALID_HANDLE;
    if (!(open.access & KEY_SET_VALUE) || open.hive == Hive::ClassesRoot)
        return ERROR_ACCESS_DENIED;
    const std::wstring name = lpValueName ? lpValueName : L"";
    reg::HiveStore& hive = mdlx::win::store(open.hive);
    // A value that is not there needs no change, and no lock.
    LSTATUS status;
    const reg::Key* root = hive.current(status);
    if (!root) return status;
    const reg::Key* current = mdlx::win::walk(*root, open.path);
    if (!current) return ERROR_KEY_DELETED;
    if (!current->value(name)) return ERROR_FILE_NOT_FOUND;
    return hive.update([&](reg::Key& now, bool& changed) -> LSTATUS {
        // The key is walked again under update, because another process may have removed the key
        // or the value in the meantime.
        reg::Key* key = mdlx::win::walk(now, open.path);
        if (!key) return ERROR_KEY_DELETED;
        if (!key->removeValue(name)) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY hKey) {
    auto& handles = mdlx::win::state().handles;
    auto it = handles.find(reinterpret_cast<std::uintptr_t>(hKey));
    const bool open = it != handles.end();
    // The handle is erased before the fault check, so under the fault it is closed yet reported as
    // invalid.
    if (open) handles.erase(it);
    if (mdlx::fault::shouldFail("RegCloseKey")) return ERROR_INVALID_HANDLE;
    // Closing a predefined root succeeds and changes nothing. Closing the same handle twice gives
    // ERROR_INVALID_HANDLE.
    if (open || mdlx::win::isRoot(hKey)) return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}

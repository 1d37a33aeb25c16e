// The settings store over the registry key of the current user.
#include "Shared/SH_registry.h"

#include <cmath>
#include <cwchar>

#include "win/crt_dir.h"
#include "win/crt_stdio.h"
#include "win/module.h"
#include "win/registry.h"

namespace {

// Every operation opens this key under the current user's hive and closes it before returning, so
// no handle outlives a call.
const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";
// Passed as the unit with every internal-error report; the numeric code passed beside it tells the
// failing checks apart.
const wchar_t* const kUnit = L"..\\Shared\\SH_registry";
const REGSAM kReadAccess = 0x2001F;   // KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY
const REGSAM kWriteAccess = 0x20006;  // KEY_WRITE
// Delivered and stored by SH_ReadReal whenever LastPrecision is empty, no number, negative or not
// finite.
const double kDefaultPrecision = 1e-5;

// Empty until SH_SetModuleDirectory succeeds; while empty, the VarFile default is the bare
// "variables.txt".
wchar_t moduleDirectory[2 * MAX_PATH] = L"";

using mdlx::settings::Kind;
using mdlx::settings::Setting;

// Integer settings use intDefault and ignore textDefault; Text and Real settings use textDefault.
// VarFile's null text default is never read, because DefaultText builds that one from the module
// directory. LastPrecision's empty default becomes 1e-5 in SH_ReadReal.
const Setting kSettings[] = {
    {L"LastOldFile", Kind::Text, 0, L""},
    {L"LastNewFile", Kind::Text, 0, L""},
    {L"CompType", Kind::Integer, 0, nullptr},
    {L"LastDir", Kind::Text, 0, L""},
    {L"LastPrecision", Kind::Real, 0, L""},
    {L"CompareXdata", Kind::Integer, 1, nullptr},
    {L"ReportUnchanged", Kind::Integer, 0, nullptr},
    {L"VarFile", Kind::Text, 0, nullptr},
    {L"OutputLocationType", Kind::Integer, 2, nullptr},
    {L"OutputLocationDir", Kind::Text, 0, L""},
    {L"Maxdirs", Kind::Integer, 9, nullptr},
    {L"AutoDelFile", Kind::Integer, 1, nullptr},
    {L"WarnManyDwgs", Kind::Integer, 1, nullptr},
    {L"ShowOld", Kind::Integer, 1, nullptr},
    {L"ShowNew", Kind::Integer, 1, nullptr},
    {L"ShowCombined", Kind::Integer, 1, nullptr},
    {L"ShowSumRep", Kind::Integer, 1, nullptr},
    {L"ShowTblRep", Kind::Integer, 1, nullptr},
    {L"ViewDelColor", Kind::Integer, 1, nullptr},
    {L"ViewChoColor", Kind::Integer, 6, nullptr},
    {L"ViewUnoColor", Kind::Integer, 252, nullptr},
    {L"ViewAddColor", Kind::Integer, 3, nullptr},
    {L"ViewChnColor", Kind::Integer, 2, nullptr},
    {L"ViewUnnColor", Kind::Integer, 254, nullptr},
};

// Opens (or creates) the settings key. False when the registry refuses.
bool OpenSettingsKey(REGSAM access, HKEY* key, DWORD* disposition) {
    // Creates the key when it is absent. The disposition lets readers treat every value of a
    // just-created key as missing without querying it.
    return RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           access, nullptr, key, disposition) == ERROR_SUCCESS;
}

// The default text of a text setting; false for a name the table lacks.
bool DefaultText(const wchar_t* name, wchar_t* buffer) {
    // Real counts as text here, so LastPrecision gets its empty default and is stored as REG_SZ.
    const Setting* s = mdlx::settings::find(name);
    if (!s || s->kind == Kind::Integer) return false;
    // For example, a module directory of "C:\Tools\" gives "C:\Tools\variables.txt".
    if (std::wcscmp(name, L"VarFile") == 0)
        swprintf(buffer, SH_TEXT_BUFFER, L"%svariables.txt", moduleDirectory);
    else
        swprintf(buffer, SH_TEXT_BUFFER, L"%s", s->textDefault);
    return true;
}

}  // namespace

namespace mdlx::settings {

// The count comes from the array's size, 24 entries, so it follows any edit to the table.
const Setting* table(int* count) {
    *count = static_cast<int>(sizeof kSettings / sizeof kSettings[0]);
    return kSettings;
}

// Linear scan; a null name matches nothing and gives null.
const Setting* find(const wchar_t* name) {
    for (const Setting& s : kSettings)
        if (name && std::wcscmp(s.name, name) == 0) return &s;
    return nullptr;
}

}  // namespace mdlx::settings

void SH_SetModuleDirectory(HMODULE module) {
    wchar_t path[2 * MAX_PATH];
    wchar_t drive[_MAX_DRIVE];
    wchar_t dir[_MAX_DIR];
    DWORD n = GetModuleFileNameW(module, path, 2 * MAX_PATH);
    // Zero means failure and a full buffer means the path was cut, so in both cases the previous
    // directory is kept.
    if (n == 0 || n >= 2 * MAX_PATH) return;
    // The folder part keeps its trailing backslash, so the directory can be joined directly to a
    // file name.
    _wsplitpath(path, drive, dir, nullptr, nullptr);
    swprintf(moduleDirectory, 2 * MAX_PATH, L"%s%s", drive, dir);
}

const wchar_t* SH_ModuleDirectory() {
    return moduleDirectory;
}

bool SH_ReadInt(const wchar_t* name, int* value) {
    HKEY key;
    DWORD disposition = 0;
    if (!OpenSettingsKey(kReadAccess, &key, &disposition)) {
        SH_ReportInternalError(kUnit, 62);
        return false;
    }
    // A 4-byte query: a text stored under the name fits when it is one character long, and
    // texts are delivered as wide characters, so the buffer has room for two of them.
    union {
        DWORD number;
        wchar_t text[2];
    } data{};
    DWORD& stored = data.number;
    DWORD type = REG_NONE;
    DWORD size = sizeof(DWORD);
    // Short-circuits in order: a new key skips the query. A stored value longer than four bytes
    // fails the query, and a value of another type fails the type test; all of these count as
    // missing.
    bool missing = disposition == REG_CREATED_NEW_KEY ||
                   RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                                    &size) != ERROR_SUCCESS ||
                   type != REG_DWORD;
    if (missing) {
        // The old value, of whatever type, is removed before the default of the right type is
        // written.
        RegDeleteValueW(key, name);
        const Setting* s = mdlx::settings::find(name);
        // Only names the table lists as Integer have a default here; a text name is reported and
        // answers false.
        if (!s || s->kind != Kind::Integer) {
            RegCloseKey(key);
            SH_ReportInternalError(kUnit, 94);
            return false;
        }
        stored = static_cast<DWORD>(s->intDefault);
        if (RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                           sizeof stored) != ERROR_SUCCESS) {
            RegCloseKey(key);
            SH_ReportInternalError(kUnit, 97);
            return false;
        }
    }
    if (RegCloseKey(key) != ERROR_SUCCESS) {
        SH_ReportInternalError(kUnit, 99);
        return false;
    }
    *value = static_cast<int>(stored);
    return true;
}

// Queries at most SH_TEXT_BUFFER wide characters. Any value that cannot be delivered as a
// terminated text within that limit is replaced by its default.
bool SH_ReadString(const wchar_t* name, wchar_t* buffer) {
    HKEY key;
    DWORD disposition = 0;
    if (!OpenSettingsKey(kReadAccess, &key, &disposition)) {
        SH_ReportInternalError(kUnit, 128);
        return false;
    }
    wchar_t text[SH_TEXT_BUFFER];
    DWORD type = REG_NONE;
    DWORD size = SH_TEXT_BUFFER * 2;  // bytes, counted in UTF-16 units
    bool missing = disposition == REG_CREATED_NEW_KEY ||
                   RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text),
                                    &size) != ERROR_SUCCESS ||
                   type != REG_SZ;
    if (!missing) {
        // A text that fills the buffer without its terminator is as unusable as one that
        // does not fit: it is repaired like a missing one.
        size_t units = size / 2;
        // "abc" with its terminator returns 8 bytes, or 4 units, and the terminator is found. 512
        // characters without a terminator fill all 1024 bytes and none is found. A zero-byte value
        // gives 0 units; both of the last two are repaired.
        if (units == 0 || std::wmemchr(text, L'\0', units) == nullptr) missing = true;
    }
    if (missing) {
        RegDeleteValueW(key, name);
        // Fails for unknown and Integer names, after the value has already been deleted.
        if (!DefaultText(name, text)) {
            RegCloseKey(key);
            SH_ReportInternalError(kUnit, 148);
            return false;
        }
        // Bytes include the terminator: "abc" is written as 8.
        DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * 2);
        if (RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) !=
            ERROR_SUCCESS) {
            RegCloseKey(key);
            SH_ReportInternalError(kUnit, 151);
            return false;
        }
    }
    if (RegCloseKey(key) != ERROR_SUCCESS) {
        SH_ReportInternalError(kUnit, 153);
        return false;
    }
    // Copies up to and including the first terminator, at most SH_TEXT_BUFFER units.
    std::wmemcpy(buffer, text, std::wcslen(text) + 1);
    return true;
}

bool SH_ReadString(const wchar_t* name, std::wstring& text) {
    wchar_t buffer[SH_TEXT_BUFFER];
    if (!SH_ReadString(name, buffer)) {
        SH_ReportInternalError(kUnit, 161);
        return false;
    }
    text = buffer;
    return true;
}

// Reads the text through SH_ReadString, so a missing value first becomes its empty default, and
// the empty text then becomes 1e-5 here.
bool SH_ReadReal(const wchar_t* name, double* value) {
    if (!name || std::wcscmp(name, L"LastPrecision") != 0) {
        SH_ReportInternalError(kUnit, 117);
        return false;
    }
    wchar_t text[SH_TEXT_BUFFER];
    if (!SH_ReadString(name, text)) {
        SH_ReportInternalError(kUnit, 108);
        return false;
    }
    if (text[0] != L'\0') {
        wchar_t* comma = std::wcschr(text, L',');
        // Only the first comma is changed, so "0,001" parses as 0.001.
        if (comma) *comma = L'.';
        double parsed = 0.0;
        // A text that is no number, or a negative, infinite or undefined one, cannot be a
        // tolerance: it is repaired with the default like a missing value.
        if (swscanf(text, L"%lf", &parsed) == 1 && parsed >= 0.0 && std::isfinite(parsed)) {
            *value = parsed;
            return true;
        }
    }
    *value = kDefaultPrecision;
    // The delivered value is set before the write, so even when the write fails, *value holds the
    // default.
    if (!SH_WriteReal(name, kDefaultPrecision)) {
        SH_ReportInternalError(kUnit, 112);
        return false;
    }
    return true;
}

#ifdef SH_WITH_WRITE_INT
bool SH_WriteInt(const wchar_t* name, int value) {
    HKEY key;
    DWORD disposition = 0;
    if (!OpenSettingsKey(kWriteAccess, &key, &disposition)) {
        SH_ReportInternalError(kUnit, 29);
        return false;
    }
    // A negative int is kept bit for bit: -1 is stored as 0xFFFFFFFF.
    DWORD stored = static_cast<DWORD>(value);
    if (RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                       sizeof stored) != ERROR_SUCCESS) {
        RegCloseKey(key);
        SH_ReportInternalError(kUnit, 31);
        return false;
    }
    if (RegCloseKey(key) != ERROR_SUCCESS) {
        SH_ReportInternalError(kUnit, 32);
        return false;
    }
    return true;
}
#endif

// Writes without a length limit. Texts of 512 or more characters are stored, but SH_ReadString
// later finds them too long and replaces them with the default.
bool SH_WriteString(const wchar_t* name, const wchar_t* text) {
    HKEY key;
    DWORD disposition = 0;
    if (!OpenSettingsKey(kWriteAccess, &key, &disposition)) {
        SH_ReportInternalError(kUnit, 47);
        return false;
    }
    DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * 2);
    if (RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) !=
        ERROR_SUCCESS) {
        RegCloseKey(key);
        SH_ReportInternalError(kUnit, 49);
        return false;
    }
    if (RegCloseKey(key) != ERROR_SUCCESS) {
        SH_ReportInternalError(kUnit, 50);
        return false;
    }
    return true;
}

bool SH_WriteReal(const wchar_t* name, double value) {
    wchar_t text[64];
    // The width is a minimum only: 1e-5 becomes "1.000000e-05", which SH_ReadReal parses back to
    // 1e-5.
    swprintf(text, 64, L"%10e", value);
    if (!SH_WriteString(name, text)) {
        SH_ReportInternalError(kUnit, 39);
        return false;
    }
    return true;
}

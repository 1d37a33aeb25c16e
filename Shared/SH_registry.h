// The settings store: the user's preferences and the last-used values of the compare
// workflow, kept in one registry key of the current user and shared by both modules.
//
// Every operation opens the key, does its work and closes it again; nothing is cached.
// A value that is missing, of the wrong registry type or too long is repaired on the spot
// with its default, which is stored and delivered. Every failure is reported once, through
// the module's internal-error report (SH_ReportInternalError), and answers false.
#pragma once

#include <string>

#include "win/types.h"

// Size of the caller's buffer for the buffer form of SH_ReadString, terminator included.
constexpr int SH_TEXT_BUFFER = 512;

// The stored integer, or the default of `name` (then stored).
bool SH_ReadInt(const wchar_t* name, int* value);

// The stored text, or the default of `name` (then stored). `buffer` holds SH_TEXT_BUFFER
// characters.
bool SH_ReadString(const wchar_t* name, wchar_t* buffer);
bool SH_ReadString(const wchar_t* name, std::wstring& text);

// LastPrecision only: the stored real, or 1e-5 (then stored).
bool SH_ReadReal(const wchar_t* name, double* value);

#ifdef SH_WITH_WRITE_INT
bool SH_WriteInt(const wchar_t* name, int value);
#endif
bool SH_WriteString(const wchar_t* name, const wchar_t* text);
bool SH_WriteReal(const wchar_t* name, double value);

// Takes the module directory (drive and folder of the module's file, with a trailing
// backslash) for the default of VarFile; the module calls it when it is attached.
void SH_SetModuleDirectory(HMODULE module);
const wchar_t* SH_ModuleDirectory();

// The module's internal-error report; each module defines it. `unit` is the store's unit
// name, `code` the failing check.
void SH_ReportInternalError(const wchar_t* unit, int code);

namespace mdlx::settings {

enum class Kind { Integer, Text, Real };

// The table of settings, in the order a listing shows them.
struct Setting {
    const wchar_t* name;
    Kind kind;
    int intDefault;
    const wchar_t* textDefault;  // VarFile's is built from the module directory
};
const Setting* table(int* count);
// Exact, case-sensitive lookup; null for a name the table lacks.
const Setting* find(const wchar_t* name);

}  // namespace mdlx::settings

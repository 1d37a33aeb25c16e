// The host's system variables: read and set by name from a fixed table with types,
// defaults and read-only entries.
#pragma once

#include <string>
#include <vector>

#include "arx/lisp/resbuf.h"

// Reads a variable into `result` (its restype and value; a text is a new copy the caller
// releases with acutRelRb-style delete[] of rstring, as the host gives it). RTNORM;
// RTERROR for an unknown name or under fault "acedGetVar".
int acedGetVar(const wchar_t* name, resbuf* result);

// Sets a variable. RTNORM; RTERROR for an unknown or read-only name, a value of the wrong
// type or range, or under fault "acedSetVar".
int acedSetVar(const wchar_t* name, const resbuf* value);

namespace mdlx::arx::sysvars {

// The host's own access, for the program and tests: read-only ones included.
bool setInt(const std::wstring& name, int value);
bool setText(const std::wstring& name, const std::wstring& value);
int getInt(const std::wstring& name);
std::wstring getText(const std::wstring& name);
std::vector<std::wstring> names();
bool setReal(const std::wstring& name, double value);
bool setPoint(const std::wstring& name, const double value[3]);

// Variables whose values follow the current document (DBMOD, the view variables): before
// a variable is read, each provider is called with its upper-case name and sets the value
// it keeps for the current document (or leaves it alone).
using DocumentProvider = void (*)(const std::wstring& upperName);
void addDocumentProvider(DocumentProvider provider);

}  // namespace mdlx::arx::sysvars

// The host's own access to system variables: read-only ones included, and the providers of
// the values that follow the current document.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/editor/sysvars.h"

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

// The calc module's resources (the progress dialog's template) and the scope in which they
// are MFC's current resources.
#pragma once

#include "calc/CL_resource_ids.h"
#include "win/types.h"

// The module's instance handle, from its DLL entry.
HINSTANCE CalcModuleInstance();

// Registers the module's dialog templates under its instance.
void RegisterCalcResources(HINSTANCE instance);

// Makes the module's resources current for its lifetime and gives the former ones back.
class CTemporaryResourceOverride {
public:
    CTemporaryResourceOverride();
    ~CTemporaryResourceOverride();
    CTemporaryResourceOverride(const CTemporaryResourceOverride&) = delete;
    CTemporaryResourceOverride& operator=(const CTemporaryResourceOverride&) = delete;

private:
    HINSTANCE saved_;
};

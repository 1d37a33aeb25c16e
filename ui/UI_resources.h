// The UI module's resource tables and its own instance handle.
#pragma once

#include "win/types.h"

// The module's instance handle, from its DLL entry.
HINSTANCE UiModuleInstance();

// Registers the module's dialog templates under its instance; the module calls it when it
// is attached, and UnregisterUiResources when it is detached.
void RegisterUiResources(HINSTANCE instance);
void UnregisterUiResources(HINSTANCE instance);

// The visibility dialogs' templates (UI_visibility_resources.cpp), registered with the rest.
void RegisterVisibilityResources(HINSTANCE instance);

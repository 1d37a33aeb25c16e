// The host's main frame window.
#pragma once

#include "win/types.h"

// The host's main window: the parent of module dialogs and the owner of their message
// boxes. Never null while the host runs.
HWND adsw_acadMainWnd();

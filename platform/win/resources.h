// Dialog templates: the platform's side of the dialog resources the modules register
// (win/module_hooks.h), found by module and id when a dialog is built.
//
// A dialog is built from the template of the module whose handle is MFC's current resource
// handle at the time (AfxGetResourceHandle), and from no other: while the host's resources
// are selected, a module's template id is not found and the dialog fails to open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/module_hooks.h"
#include "win/types.h"

namespace mdlx::win {

// The template `id` of `module`; null when that module declares no such dialog.
const DialogTemplate* findDialogTemplate(HMODULE module, int id);

// The host's own resource instance (acedGetAcadResourceInstance): a module that selects
// it finds none of its own dialogs.
HINSTANCE hostResourceInstance();

// Class name, base style and whether a control of `kind` is a tab stop.
const wchar_t* className(Control kind);
DWORD baseStyle(Control kind);

// Pixels of dialog units in the dialog font (8 point "MS Shell Dlg": 6 x 13 base units).
int dluToPixelsX(int dlu);
int dluToPixelsY(int dlu);

}  // namespace mdlx::win

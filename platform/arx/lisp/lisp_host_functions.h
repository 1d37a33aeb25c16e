// The AutoLISP functions of the host itself, present in every document: those the modules
// call with acedInvoke. A document's own definition of the same name comes first.
//
//   (acad_colordlg COLOR [FLAG])  the host's colour dialog, opened at the colour index
//       COLOR (0 to 256). With FLAG nil it offers no BYBLOCK (0) and BYLAYER (256), only the
//       indexes 1 to 255. The chosen index, or nil when the user cancels. It is answered by
//       the scripted user's colour picker (a person on a terminal types the index). Fails
//       with a bad argument, and under fault "acad_colordlg" (the dialog cannot be shown).
#pragma once

#include <string>

#include "arx/lisp/lisp_runtime.h"

namespace mdlx::arx::lisp {

// The host's function `name` (any case), or null.
const Function* hostFunction(const std::wstring& name);

}  // namespace mdlx::arx::lisp

// Extended data as result-buffer lists, read from and written to an object's groups.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/objects/entget.h"

namespace mdlx::arx {

// The extended data of `obj` as a list from the first 1001 group: of `app` only, or of all
// applications when null. Null when there is none.
resbuf* extendedDataList(const AcDbObject& obj, const wchar_t* app);
// Replaces, in `obj`'s groups, the extended data of each application `xdata` names.
Acad::ErrorStatus replaceExtendedData(AcDbObject& obj, const resbuf* xdata);

}  // namespace mdlx::arx

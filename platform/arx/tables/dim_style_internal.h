// Dimension style data of an entity: its style with the overrides of its extended data
// applied, and the writing of overrides back.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/tables/dim_style.h"

namespace mdlx::arx {
// The dimension style data of an entity that carries a style name in group 3 of
// `marker` and overrides in its ACAD "DSTYLE" extended data: a new record (not in a
// database; delete it) holding the style's values with the overrides applied.
Acad::ErrorStatus entityDimStyleData(const AcDbEntity& ent, const char* marker,
                                     AcDbDimStyleTableRecord*& data);
// Writes as overrides of `ent` the values of `data` that differ from its style.
Acad::ErrorStatus setEntityDimStyleData(AcDbEntity& ent, const char* marker,
                                        const AcDbDimStyleTableRecord& data);
}  // namespace mdlx::arx

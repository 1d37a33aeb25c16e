// Data that releases of the file format spell in different ways, brought to one spelling.
//
// Part of the canonical form of entity data (canonical_entity.h). Each rewrite takes a form one
// release writes and gives the form another writes for the same data, so that the layouts of
// entity_layouts.h can then order and default the groups:
//   - proxy graphics (92 before release 2013, 160 after, with their 310 chunks) are left out:
//     the host makes them anew when it saves and never lists them;
//   - modeller data (3D solids, regions, bodies, surfaces) comes as one 1 group holding the
//     encoded text joined, or empty where the file keeps a binary stream elsewhere, followed by
//     the change identifier as a 2 group, whether the file gave it as a group or as the
//     ACAD_OBJECT_CHANGE_GUID extended data (a null identifier counts as none);
//   - MText columns, kept before release 2018 in the ACAD extended data (column info, defined
//     height, line spacing) and since then as an embedded object, come as the column groups
//     75, 79, 76, 78, 48, 49 and one 50 per column height at the end of the text section, and
//     the defined height as 46; the text of further columns, which releases 2007 to 2013 keep
//     in MText entities of their own, is the text's own, and a text comes in chunks of 250
//     bytes (3 groups, then the 1) however the file cut it;
//   - a multileader's version, extended data ACAD_MLEADERVER before release 2010, is its 270;
//   - an attribute's lock flag, extended data AcDbAttr before release 2010, is its second 280;
//   - the gradient settings of a hatch that has no gradient fill (450 is 0), which releases
//     from 2004 on write for solid fills and older ones cannot hold, are left out;
//   - the mark a release leaves on an object it saved for an older release (ACAD extended
//     data AcDbSavedByObjectVersion) is left out.
// Extended data that held one of these is gone from the list; an application left with no
// data loses its 1001 group too.
#pragma once

#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"

namespace mdlx::db {
class ObjectStore;
}

namespace mdlx::arx {

class CanonicalGroups;

// Whether an entity of DXF type `dxfType` may hold a spelling of its type to rewrite (besides
// proxy graphics and the extended data mark, which any entity may hold), given whether it has
// extended data, text in chunks (3 groups) or a text longer than one chunk, and a 450 group
// of 0 (a hatch's gradient settings that say it has none).
bool mayNeedRespelling(std::string_view dxfType, bool extendedData, bool chunkedText,
                       bool plainGradient);

// Rewrites `groups`, an entity of DXF type `dxfType` with subclass markers; `store` (may be
// null) finds the entities a text's further columns were kept in; new texts are kept by
// `owner`.
void unifyReleaseSpellings(std::string_view dxfType, std::vector<dxf::GroupView>& groups,
                           const db::ObjectStore* store, CanonicalGroups& owner);

}  // namespace mdlx::arx

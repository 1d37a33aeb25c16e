// Which subclass each group of an object belongs to, for objects written by release 12,
// which had no subclass markers.
//
// Later releases split an object's groups into subclasses, each opened by a 100 group
// naming it ("AcDbEntity", "AcDbCircle", "AcDbArc"). A release 12 object holds the same
// groups without the markers; this table says where each goes. An object's layout is the
// chain of its subclasses after the common AcDbEntity part, each with the group codes it
// takes. The one subclass with no codes listed takes every group no other one claims; a
// subclass listing only -1 takes none (its marker stands alone).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mdlx::db {

struct SubclassPart {
    const char* marker;
    std::vector<int> codes;  // group codes it takes (x codes stand for whole points); empty:
                             // all the others; {-1}: none
};

// The subclass chain of a release 12 entity. `flags` is its 70 group (polylines, vertices
// and dimensions choose their subclasses by it); `parentFlags` the 70 group of the polyline
// a vertex belongs to. Empty for types without subclasses of their own (SEQEND).
std::vector<SubclassPart> entitySubclasses(std::string_view type, int flags, int parentFlags);

// Whether a group of a release 12 entity belongs to its common AcDbEntity part, and that
// part's order of codes.
bool isCommonEntityCode(int code);
int commonEntityRank(int code);

// The marker of a symbol table's records ("AcDbLayerTableRecord" for LAYER); empty for
// unknown tables.
std::string_view tableRecordMarker(std::string_view recordType);

// The code a group of a point belongs to: y and z codes give their x code (20 -> 10,
// 31 -> 11); other codes give themselves.
int pointBaseCode(int code);

}  // namespace mdlx::db

// The subclass table of release 12 objects.
#include "arx/db/legacy_layout_table.h"

#include <algorithm>

namespace mdlx::db {

// Maps a point's Y and Z codes to its X code: 21 and 31 give 11, 1022 and 1032 give 1012. Codes
// outside these ranges, including 38 and 39, come back unchanged.
int pointBaseCode(int code) {
    if (code >= 20 && code <= 28) return code - 10;
    if (code >= 30 && code <= 37) return code - 20;
    if (code >= 220 && code <= 229) return code - 10;
    if (code >= 230 && code <= 239) return code - 20;
    if (code >= 120 && code <= 122) return code - 10;
    if (code >= 130 && code <= 132) return code - 20;
    if (code >= 1020 && code <= 1023) return code - 10;
    if (code >= 1030 && code <= 1033) return code - 20;
    return code;
}

namespace {

// Position in this list is the rank commonEntityRank answers, so the order of entries matters.
constexpr int kCommonOrder[] = {67, 8, 6, 347, 62, 370, 48, 60, 420, 430, 440, 390, 284};

}  // namespace

bool isCommonEntityCode(int code) {
    return commonEntityRank(code) >= 0;
}

// A linear search over 13 codes: 8 gives 1, 284 gives 12, and 10 gives -1.
int commonEntityRank(int code) {
    const int* end = kCommonOrder + sizeof kCommonOrder / sizeof kCommonOrder[0];
    const int* it = std::find(kCommonOrder, end, code);
    return it == end ? -1 : static_cast<int>(it - kCommonOrder);
}

// Chosen by type alone, except POLYLINE and DIMENSION, which use `flags`, and VERTEX, which uses
// both `flags` and `parentFlags`. Each part pairs a marker name with a list of group codes. Types
// not listed get an empty list.
std::vector<SubclassPart> entitySubclasses(std::string_view type, int flags, int parentFlags) {
    if (type == "LINE") return {{"AcDbLine", {}}};
    if (type == "POINT") return {{"AcDbPoint", {}}};
    if (type == "CIRCLE") return {{"AcDbCircle", {}}};
    if (type == "ARC") return {{"AcDbCircle", {}}, {"AcDbArc", {50, 51}}};
    // TEXT gets the AcDbText marker twice, the second part with code 73.
    if (type == "TEXT") return {{"AcDbText", {}}, {"AcDbText", {73}}};
    if (type == "ATTDEF")
        return {{"AcDbText", {}}, {"AcDbAttributeDefinition", {3, 2, 70, 73, 74, 280}}};
    if (type == "ATTRIB") return {{"AcDbText", {}}, {"AcDbAttribute", {2, 70, 73, 74, 280}}};
    if (type == "SHAPE") return {{"AcDbShape", {}}};
    if (type == "SOLID" || type == "TRACE") return {{"AcDbTrace", {}}};
    if (type == "3DFACE") return {{"AcDbFace", {}}};
    if (type == "VIEWPORT") return {{"AcDbViewport", {}}};
    if (type == "BLOCK") return {{"AcDbBlockBegin", {}}};
    if (type == "ENDBLK") return {{"AcDbBlockEnd", {}}};
    if (type == "INSERT") return {{"AcDbBlockReference", {}}};
    // Bits are tested in the order 64, 16, 8, so the first set bit wins: flags 72 (64 | 8) give
    // AcDbPolyFaceMesh.
    if (type == "POLYLINE") {
        if (flags & 64) return {{"AcDbPolyFaceMesh", {}}};
        if (flags & 16) return {{"AcDbPolygonMesh", {}}};
        if (flags & 8) return {{"AcDb3dPolyline", {}}};
        return {{"AcDb2dPolyline", {}}};
    }
    // The parent's bits are tested with the same precedence. Under a polyface mesh, vertex flags
    // 128 give a face record, while 192 (128 | 64) give a mesh vertex.
    if (type == "VERTEX") {
        if (parentFlags & 64) {
            if ((flags & 128) && !(flags & 64)) return {{"AcDbFaceRecord", {}}};
            return {{"AcDbVertex", {-1}}, {"AcDbPolyFaceMeshVertex", {}}};
        }
        if (parentFlags & 16) return {{"AcDbVertex", {-1}}, {"AcDbPolygonMeshVertex", {}}};
        if (parentFlags & 8) return {{"AcDbVertex", {-1}}, {"AcDb3dPolylineVertex", {}}};
        return {{"AcDbVertex", {-1}}, {"AcDb2dVertex", {}}};
    }
    if (type == "DIMENSION") {
        // Only the low three bits count: flags 33 give 1, an aligned dimension. Both 6 and 7 fall
        // to the ordinate default.
        switch (flags & 7) {
            case 0:
                return {{"AcDbDimension", {}},
                        {"AcDbAlignedDimension", {13, 14, 50, 52}},
                        {"AcDbRotatedDimension", {-1}}};
            case 1:
                return {{"AcDbDimension", {}}, {"AcDbAlignedDimension", {13, 14, 50, 52}}};
            case 2:
                return {{"AcDbDimension", {}}, {"AcDb2LineAngularDimension", {13, 14, 15, 16}}};
            case 3:
                return {{"AcDbDimension", {}}, {"AcDbDiametricDimension", {15, 40}}};
            case 4:
                return {{"AcDbDimension", {}}, {"AcDbRadialDimension", {15, 40}}};
            case 5:
                return {{"AcDbDimension", {}}, {"AcDb3PointAngularDimension", {13, 14, 15}}};
            default:
                return {{"AcDbDimension", {}}, {"AcDbOrdinateDimension", {13, 14}}};
        }
    }
    return {};
}

// Any record type not listed, case included, gets an empty view.
std::string_view tableRecordMarker(std::string_view recordType) {
    if (recordType == "VPORT") return "AcDbViewportTableRecord";
    if (recordType == "LTYPE") return "AcDbLinetypeTableRecord";
    if (recordType == "LAYER") return "AcDbLayerTableRecord";
    if (recordType == "STYLE") return "AcDbTextStyleTableRecord";
    if (recordType == "VIEW") return "AcDbViewTableRecord";
    if (recordType == "UCS") return "AcDbUCSTableRecord";
    if (recordType == "APPID") return "AcDbRegAppTableRecord";
    if (recordType == "DIMSTYLE") return "AcDbDimStyleTableRecord";
    if (recordType == "BLOCK_RECORD") return "AcDbBlockTableRecord";
    return std::string_view();
}

}  // namespace mdlx::db

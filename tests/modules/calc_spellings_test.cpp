// The compare job on entities that two files spell differently: explicit defaults against
// absent groups, groups in another order, proxy graphics present or not and sized by 92 or
// 160, and data that older releases keep in extended data (MText columns, a multileader's
// version, an attribute's lock flag, a solid's change identifier) against the groups newer
// ones write; angles in degrees within a turn or beyond it; the entities whose data lists the
// host lays out by subclass (splines, hatches, leaders, old-style polylines and their
// vertices) with their defaults explicit or not; a release 12 drawing against a later one.
// The same data is unchanged whichever way it is spelled; a real difference next to it is
// still found. Fixtures are one entity in two drawings, written as DXF text.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "modules/calc_fixture.h"

namespace mdlx::test {
namespace {

DxfGroups join(std::initializer_list<DxfGroups> parts) {
    DxfGroups out;
    for (const DxfGroups& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

DxfGroups point(int code, const char* x, const char* y, const char* z) {
    return {{code, x}, {code + 10, y}, {code + 20, z}};
}

// The groups of AcDbEntity and of the entity's own sections: what follows its owner.
const DxfGroups kOnLayer0 = {{100, "AcDbEntity"}, {8, "0"}};

const DxfGroups kLine = join({kOnLayer0,
                              {{100, "AcDbLine"}},
                              point(10, "0.0", "0.0", "0.0"),
                              point(11, "10.0", "5.0", "0.0")});
const DxfGroups kLineExplicit =
    join({{{100, "AcDbEntity"}, {8, "0"}, {6, "ByLayer"}, {62, "256"}, {370, "-1"}},
          {{100, "AcDbLine"}, {39, "0.0"}},
          point(10, "0.0", "0.0", "0.0"),
          point(11, "10.0", "5.0", "0.0"),
          point(210, "0.0", "0.0", "1.0")});
const DxfGroups kLineRed = join({{{100, "AcDbEntity"}, {8, "0"}, {62, "1"}, {100, "AcDbLine"}},
                                 point(10, "0.0", "0.0", "0.0"),
                                 point(11, "10.0", "5.0", "0.0")});
const DxfGroups kLineRedOtherOrder =
    join({{{100, "AcDbEntity"}, {62, "1"}, {8, "0"}, {100, "AcDbLine"}},
          point(10, "0.0", "0.0", "0.0"),
          point(11, "10.0", "5.0", "0.0")});
// Proxy graphics: a size, then the data in 310 chunks; 92 before release 2013, 160 after.
DxfGroups lineWithGraphics(int sizeCode) {
    return join({{{100, "AcDbEntity"}, {8, "0"}, {sizeCode, "8"}, {310, "0800000001000000"}},
                 {{100, "AcDbLine"}},
                 point(10, "0.0", "0.0", "0.0"),
                 point(11, "10.0", "5.0", "0.0")});
}

DxfGroups circle(const DxfGroups& thickness) {
    return join({kOnLayer0,
                 {{100, "AcDbCircle"}},
                 thickness,
                 point(10, "5.0", "5.0", "0.0"),
                 {{40, "2.5"}}});
}

DxfGroups text(const DxfGroups& properties, const DxfGroups& alignment = {}) {
    return join({kOnLayer0,
                 {{100, "AcDbText"}},
                 point(10, "1.0", "2.0", "0.0"),
                 {{40, "2.5"}, {1, "Room 12"}},
                 properties,
                 {{100, "AcDbText"}},
                 alignment});
}

// A rotated dimension as release 2004 writes it, and the groups 2010 adds to it.
DxfGroups dimension(const DxfGroups& version, const DxfGroups& flags,
                    const DxfGroups& aligned = {}) {
    return join({kOnLayer0,
                 {{100, "AcDbDimension"}},
                 version,
                 {{2, "*D1"}},
                 point(10, "10.0", "5.0", "0.0"),
                 point(11, "5.0", "5.0", "0.0"),
                 {{70, "32"}, {71, "5"}, {42, "10.0"}},
                 flags,
                 {{3, "Standard"}, {100, "AcDbAlignedDimension"}},
                 point(13, "0.0", "0.0", "0.0"),
                 point(14, "10.0", "0.0", "0.0"),
                 aligned,
                 {{100, "AcDbRotatedDimension"}}});
}
const DxfGroups kDimensionFlags = {{73, "0"}, {74, "0"}, {75, "0"}};

// An attribute definition; `own` goes after its marker, `xdata` at the end.
DxfGroups attributeDefinition(const DxfGroups& own, const DxfGroups& xdata = {}) {
    return join({kOnLayer0,
                 {{100, "AcDbText"}},
                 point(10, "1.0", "1.0", "0.0"),
                 {{40, "2.5"}, {1, "A1"}, {100, "AcDbAttributeDefinition"}},
                 own,
                 xdata});
}

// An MText of two columns, 8 wide with a gap of `gutter`, as releases 2007 to 2013 keep the
// columns (ACAD extended data) and as 2018 does (an embedded object).
DxfGroups mtextHead() {
    return join({kOnLayer0,
                 {{100, "AcDbMText"}},
                 point(10, "1.0", "1.0", "0.0"),
                 {{40, "2.5"},
                  {41, "8.0"},
                  {71, "1"},
                  {72, "5"},
                  {1, "Line 1\\PLine 2"},
                  {73, "1"},
                  {44, "1.0"}}});
}
DxfGroups mtextColumnsAsXdata(const char* gutter) {
    return join({mtextHead(),
                 {{1001, "ACAD"},
                  {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"},
                  {1070, "75"},
                  {1070, "1"},
                  {1070, "79"},
                  {1070, "0"},
                  {1070, "76"},
                  {1070, "2"},
                  {1070, "78"},
                  {1070, "0"},
                  {1070, "48"},
                  {1040, "8.0"},
                  {1070, "49"},
                  {1040, gutter},
                  {1000, "ACAD_MTEXT_COLUMN_INFO_END"},
                  {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"},
                  {1070, "46"},
                  {1040, "20.0"},
                  {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"}}});
}
DxfGroups mtextColumnsEmbedded(const char* gutter) {
    DxfGroups head = mtextHead();
    head.insert(head.begin() + 8, {46, "20.0"});  // after 41, as release 2018 writes it
    return join({head,
                 {{101, "Embedded Object"}, {70, "1"}},
                 point(10, "1.0", "0.0", "0.0"),
                 point(11, "1.0", "1.0", "0.0"),
                 {{40, "8.0"},
                  {41, "20.0"},
                  {42, "17.5"},
                  {43, "20.0"},
                  {71, "1"},
                  {72, "2"},
                  {44, "8.0"},
                  {45, gutter},
                  {73, "0"},
                  {74, "0"}}});
}
DxfGroups mtextInChunks(std::initializer_list<DxfGroup> chunks) {
    return join({kOnLayer0,
                 {{100, "AcDbMText"}},
                 point(10, "1.0", "1.0", "0.0"),
                 {{40, "2.5"}, {41, "8.0"}, {71, "1"}, {72, "5"}},
                 DxfGroups(chunks)});
}

// A multileader with one leader line; release 2007 keeps its version in extended data,
// 2010 and later write it as 270 with the attachment settings after the leader and at the
// end.
DxfGroups multileader(bool newer, bool lineColour = false) {
    DxfGroups leader = join({{{302, "LEADER{"}, {290, "1"}, {291, "1"}},
                             point(10, "5.0", "5.0", "0.0"),
                             {{90, "0"}, {40, "1.0"}, {304, "LEADER_LINE{"}},
                             point(10, "0.0", "0.0", "0.0"),
                             {{91, "0"}}});
    if (lineColour) leader.push_back({92, "-1056964608"});  // ByBlock, as some writers spell it
    leader.push_back({305, "}"});
    if (newer) leader.push_back({271, "0"});
    leader.push_back({303, "}"});
    if (newer) leader.insert(leader.end(), {{272, "9"}, {273, "9"}});
    DxfGroups context = join({{{300, "CONTEXT_DATA{"}, {40, "1.0"}},
                              point(10, "5.0", "5.0", "0.0"),
                              {{41, "2.5"}, {290, "0"}},
                              leader,
                              {{301, "}"}}});
    DxfGroups out = join({kOnLayer0, {{100, "AcDbMLeader"}}});
    if (newer) out.push_back({270, "2"});
    out = join({out, context, {{340, "0"}, {90, "279552"}, {170, "1"}, {45, "1.0"}}});
    if (newer)
        out.insert(out.end(), {{271, "0"}, {272, "9"}, {273, "9"}, {295, "0"}});
    else
        out.insert(out.end(), {{1001, "ACAD_MLEADERVER"}, {1070, "2"}});
    return out;
}

// A solid as release 2004 writes it (modeller text, change identifier in extended data) and
// as 2018 does (data in a binary stream elsewhere, identifier as a group, history section).
DxfGroups solidAsText(const char* firstPart) {
    return join({kOnLayer0,
                 {{100, "AcDbModelerGeometry"},
                  {70, "1"},
                  {1, "21200 115 1 0"},
                  {1, "16 Test writer 1 0 24 Fri Oct 11 10:28:40 2024"},
                  {3, " continued"}},
                 {{1001, "ACAD_OBJECT_CHANGE_GUID"},
                  {1070, "1"},
                  {1071, firstPart},
                  {1070, "-5267"},
                  {1070, "-11187"},
                  {1070, "130"},
                  {1070, "77"},
                  {1070, "120"},
                  {1070, "179"},
                  {1070, "54"},
                  {1070, "104"},
                  {1070, "249"},
                  {1070, "231"}}});
}
const DxfGroups kSolidAsStream = join({kOnLayer0,
                                       {{100, "AcDbModelerGeometry"},
                                        {290, "1"},
                                        {2, "{1a113328-eb6d-d44d-824d-78b33668f9e7}"},
                                        {100, "AcDb3dSolid"},
                                        {350, "0"}}});

DxfGroups insert(const DxfGroups& scale) {
    return join({kOnLayer0,
                 {{100, "AcDbBlockReference"}, {2, "DOOR"}},
                 point(10, "3.0", "3.0", "0.0"),
                 scale});
}

DxfGroups polyline(const DxfGroups& constantWidth, const DxfGroups& first,
                   const DxfGroups& second) {
    return join({kOnLayer0,
                 {{100, "AcDbPolyline"}, {90, "2"}, {70, "0"}},
                 constantWidth,
                 {{10, "0.0"}, {20, "0.0"}},
                 first,
                 {{10, "5.0"}, {20, "0.0"}},
                 second});
}

// A raster image; `afterFade` and `atEnd` place the clip mode, as writers differ on where.
DxfGroups image(const DxfGroups& afterFade, const DxfGroups& atEnd) {
    return join({kOnLayer0,
                 {{100, "AcDbRasterImage"}, {90, "0"}},
                 point(10, "0.0", "0.0", "0.0"),
                 point(11, "0.01", "0.0", "0.0"),
                 point(12, "0.0", "0.01", "0.0"),
                 {{13, "300.0"},
                  {23, "200.0"},
                  {340, "0"},
                  {70, "7"},
                  {280, "0"},
                  {281, "50"},
                  {282, "50"},
                  {283, "0"}},
                 afterFade,
                 {{360, "0"},
                  {71, "1"},
                  {91, "2"},
                  {14, "-0.5"},
                  {24, "-0.5"},
                  {14, "299.5"},
                  {24, "199.5"}},
                 atEnd});
}

DxfGroups lineWithMaterial(const char* material) {
    return join({{{100, "AcDbEntity"}, {8, "0"}, {347, material}, {100, "AcDbLine"}},
                 point(10, "0.0", "0.0", "0.0"),
                 point(11, "10.0", "5.0", "0.0")});
}
// Stand-ins for the handles of the materials the fixture adds to the drawing.
const char* const kByLayerMaterial = "@ByLayer";
const char* const kBeechMaterial = "@Beech";

DxfGroups point2(int code, const char* x, const char* y) {
    return {{code, x}, {code + 10, y}};
}

// An arc of radius 5 from `start` to `end` (degrees).
DxfGroups arc(const char* start, const char* end) {
    return join({kOnLayer0,
                 {{100, "AcDbCircle"}},
                 point(10, "0.0", "0.0", "0.0"),
                 {{40, "5.0"}, {100, "AcDbArc"}, {50, start}, {51, end}}});
}

// A cubic spline through four control points (each "x,y" of `points`), after `head`
// (its plane) and with `tolerances` after its counts.
DxfGroups spline(const DxfGroups& head, const DxfGroups& tolerances,
                 std::initializer_list<std::pair<const char*, const char*>> points) {
    DxfGroups out = join({kOnLayer0,
                          {{100, "AcDbSpline"}},
                          head,
                          {{70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"}},
                          tolerances});
    for (const char* knot : {"0.0", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "1.0"})
        out.push_back({40, knot});
    for (const auto& [x, y] : points) out = join({out, point(10, x, y, "0.0")});
    return out;
}
const DxfGroups kSplineTolerances = {{42, "0.0000000001"}, {43, "1e-10"}, {44, "0.0000000001"}};

// A solid hatch of one square boundary path (its right side at `right`), with `plane` (its
// elevation and extrusion) and `gradient` (the gradient settings) as a writer spells them.
DxfGroups hatch(const DxfGroups& plane, const DxfGroups& gradient, const char* right = "10.0") {
    return join({kOnLayer0,
                 {{100, "AcDbHatch"}},
                 plane,
                 {{2, "SOLID"},
                  {70, "1"},
                  {71, "0"},
                  {91, "1"},
                  {92, "2"},
                  {72, "0"},
                  {73, "1"},
                  {93, "4"}},
                 point2(10, "0.0", "0.0"),
                 point2(10, right, "0.0"),
                 point2(10, right, "10.0"),
                 point2(10, "0.0", "10.0"),
                 {{97, "0"}, {75, "0"}, {76, "1"}, {98, "1"}},
                 point2(10, "5.0", "5.0"),
                 gradient});
}
const DxfGroups kHatchPlane =
    join({point(10, "0.0", "0.0", "0.0"), point(210, "0.0", "0.0", "1.0")});
// Gradient settings that say the hatch has none (`kind` 0), as releases from 2004 write them.
DxfGroups gradient(const char* kind) {
    return {{450, kind},  {451, "0"}, {460, "0.0"},      {461, "0.0"},   {452, "0"},
            {462, "1.0"}, {453, "2"}, {463, "0.0"},      {63, "5"},      {421, "255"},
            {463, "1.0"}, {63, "2"},  {421, "16776960"}, {470, "LINEAR"}};
}

// A leader of three vertices (the last at `lastY`), its flags and plane as a writer spells
// them.
DxfGroups leader(const DxfGroups& flags, const DxfGroups& plane, const char* lastY = "5.0") {
    return join({kOnLayer0,
                 {{100, "AcDbLeader"}, {3, "Standard"}},
                 flags,
                 {{76, "3"}},
                 point(10, "0.0", "0.0", "0.0"),
                 point(10, "5.0", "5.0", "0.0"),
                 point(10, "10.0", lastY, "0.0"),
                 plane});
}
const DxfGroups kLeaderFlags = {{71, "1"}, {72, "0"}, {73, "3"}, {74, "1"}, {75, "0"}};
const DxfGroups kLeaderPlane = join({{{340, "0"}},
                                     point(210, "0.0", "0.0", "1.0"),
                                     point(211, "1.0", "0.0", "0.0"),
                                     point(212, "0.0", "0.0", "0.0"),
                                     point(213, "0.0", "0.0", "0.0")});

// An old-style polyline with two vertices and its end; `head` after its marker, `first` and
// `second` after each vertex's point. The stand-ins @self, @v1, @v2 and @end are handles.
DxfGroups vertex(const char* handle, const char* x, const DxfGroups& extra) {
    return join({{{0, "VERTEX"},
                  {5, handle},
                  {330, "@self"},
                  {100, "AcDbEntity"},
                  {8, "0"},
                  {100, "AcDbVertex"},
                  {100, "AcDb2dVertex"}},
                 point(10, x, "0.0", "0.0"),
                 extra});
}
DxfGroups oldPolyline(const DxfGroups& head, const DxfGroups& first, const DxfGroups& second) {
    return join({kOnLayer0,
                 {{100, "AcDb2dPolyline"}},
                 head,
                 vertex("@v1", "0.0", first),
                 vertex("@v2", "5.0", second),
                 {{0, "SEQEND"}, {5, "@end"}, {330, "@self"}, {100, "AcDbEntity"}, {8, "0"}}});
}
const DxfGroups kOldPolylineHead = join(
    {{{66, "1"}},
     point(10, "0.0", "0.0", "0.0"),
     {{70, "0"}, {40, "0.0"}, {41, "0.0"}, {71, "0"}, {72, "0"}, {73, "0"}, {74, "0"}, {75, "0"}},
     point(210, "0.0", "0.0", "1.0")});
const DxfGroups kVertexDefaults = {{40, "0.0"}, {41, "0.0"}, {42, "0.0"},
                                   {91, "0"},   {70, "0"},   {50, "0.0"}};

struct SpellingCase {
    const char* title;
    const char* dxfType;
    DxfGroups oldBody;
    DxfGroups newBody;
    const char* typeName;  // the runtime class as the summary names it
    bool changed;
};

const SpellingCase kCases[] = {
    {"explicit ByLayer, zero thickness, world extrusion", "LINE", kLineExplicit, kLine, "Line",
     false},
    {"a colour set", "LINE", kLine, kLineRed, "Line", true},
    {"entity groups in another order", "LINE", kLineRed, kLineRedOtherOrder, "Line", false},
    {"proxy graphics sized by 92 or by 160", "LINE", lineWithGraphics(92), lineWithGraphics(160),
     "Line", false},
    {"proxy graphics or none", "LINE", lineWithGraphics(92), kLine, "Line", false},
    {"explicit zero thickness", "CIRCLE", circle({{39, "0.0"}}), circle({}), "Circle", false},
    {"a thickness set", "CIRCLE", circle({}), circle({{39, "0.5"}}), "Circle", true},
    {"rotation absent or a millionth of a degree", "TEXT", text({}), text({{50, "0.000001"}}),
     "Text", false},
    {"rotation of a thousandth of a degree", "TEXT", text({}), text({{50, "0.001"}}), "Text", true},
    {"explicit text defaults", "TEXT", text({}),
     text({{50, "0.0"}, {41, "1.0"}, {51, "0.0"}, {7, "STANDARD"}, {71, "0"}, {72, "0"}},
          {{73, "0"}}),
     "Text", false},
    {"dimension of release 2004 and 2010", "DIMENSION", dimension({}, {}),
     dimension({{280, "0"}}, kDimensionFlags), "RotatedDimension", false},
    {"dimension flag set", "DIMENSION", dimension({}, {}),
     dimension({{280, "0"}}, {{73, "0"}, {74, "1"}, {75, "0"}}), "RotatedDimension", true},
    {"attribute definition of release 2004 and 2010", "ATTDEF",
     attributeDefinition({{3, "Prompt"}, {2, "TAG"}, {70, "0"}}),
     attributeDefinition({{280, "0"}, {3, "Prompt"}, {2, "TAG"}, {70, "0"}, {280, "0"}}),
     "AttributeDefinition", false},
    {"lock flag as extended data or as a group", "ATTDEF",
     attributeDefinition({{3, "Prompt"}, {2, "TAG"}, {70, "0"}},
                         {{1001, "AcDbAttr"}, {1070, "0"}, {1070, "1"}}),
     attributeDefinition({{280, "0"}, {3, "Prompt"}, {2, "TAG"}, {70, "0"}, {280, "1"}}),
     "AttributeDefinition", false},
    {"lock flag set in one only", "ATTDEF",
     attributeDefinition({{3, "Prompt"}, {2, "TAG"}, {70, "0"}},
                         {{1001, "AcDbAttr"}, {1070, "0"}, {1070, "1"}}),
     attributeDefinition({{280, "0"}, {3, "Prompt"}, {2, "TAG"}, {70, "0"}, {280, "0"}}),
     "AttributeDefinition", true},
    {"columns as extended data or as an embedded object", "MTEXT", mtextColumnsAsXdata("1.5"),
     mtextColumnsEmbedded("1.5"), "MText", false},
    {"column gap changed", "MTEXT", mtextColumnsAsXdata("1.5"), mtextColumnsEmbedded("3.0"),
     "MText", true},
    {"text cut into other chunks", "MTEXT", mtextInChunks({{3, "Line 1\\PLi"}, {1, "ne 2"}}),
     mtextInChunks({{1, "Line 1\\PLine 2"}}), "MText", false},
    {"text changed", "MTEXT", mtextInChunks({{3, "Line 1\\PLi"}, {1, "ne 2"}}),
     mtextInChunks({{1, "Line 1\\PLine 3"}}), "MText", true},
    {"multileader of release 2007 and 2010", "MULTILEADER", multileader(false), multileader(true),
     "MLeader", false},
    {"leader line colour ByBlock named or not", "MULTILEADER", multileader(true),
     multileader(true, true), "MLeader", false},
    {"solid as modeller text or as a binary stream", "3DSOLID", solidAsText("437334824"),
     kSolidAsStream, "3dSolid", false},
    {"solid of another change identifier", "3DSOLID", solidAsText("437334825"), kSolidAsStream,
     "3dSolid", true},
    {"explicit unit scale and no rotation", "INSERT", insert({}),
     insert({{41, "1.0"}, {42, "1.0"}, {43, "1.0"}, {50, "0.0"}}), "BlockReference", false},
    {"explicit zero widths", "LWPOLYLINE", polyline({}, {}, {}),
     polyline({{43, "0.0"}}, {{40, "0.0"}, {41, "0.0"}, {42, "0.0"}}, {{91, "0"}}), "Polyline (LW)",
     false},
    {"a bulge set", "LWPOLYLINE", polyline({}, {}, {}), polyline({}, {{42, "0.5"}}, {}),
     "Polyline (LW)", true},
    {"clip mode absent or at the end", "IMAGE", image({}, {}), image({}, {{290, "0"}}),
     "RasterImage", false},
    {"clip mode after the fade or at the end", "IMAGE", image({{290, "0"}}, {}),
     image({}, {{290, "0"}}), "RasterImage", false},
    {"clip mode on", "IMAGE", image({{290, "0"}}, {}), image({{290, "1"}}, {}), "RasterImage",
     true},
    {"material ByLayer named or not", "LINE", kLine, lineWithMaterial(kByLayerMaterial), "Line",
     false},
    {"a material set", "LINE", kLine, lineWithMaterial(kBeechMaterial), "Line", true},
    // Angles compare as the host lists them: in radians, within one turn.
    {"rotation of half a thousandth of a degree", "TEXT", text({}), text({{50, "0.0005"}}), "Text",
     false},
    {"rotation as a negative angle or within one turn", "TEXT", text({{50, "-90.0"}}),
     text({{50, "270.0"}}), "Text", false},
    {"oblique angle negative or within one turn", "TEXT", text({{51, "-15.0"}}),
     text({{51, "345.0"}}), "Text", false},
    {"oblique angle changed", "TEXT", text({{51, "-15.0"}}), text({{51, "15.0"}}), "Text", true},
    {"rotation of a full turn or none", "INSERT", insert({}), insert({{50, "360.0"}}),
     "BlockReference", false},
    {"rotation a hundredth of a degree apart", "INSERT", insert({{50, "45.0"}}),
     insert({{50, "45.01"}}), "BlockReference", true},
    {"arc angles beyond a turn", "ARC", arc("-90.0", "10.0"), arc("270.0", "370.0"), "Arc", false},
    {"arc end angle changed", "ARC", arc("270.0", "10.0"), arc("270.0", "10.01"), "Arc", true},
    {"dimension rotation and oblique angle absent or zero", "DIMENSION", dimension({}, {}),
     dimension({}, {}, {{50, "0.0"}, {52, "0.0"}}), "RotatedDimension", false},
    {"dimension rotated", "DIMENSION", dimension({}, {}), dimension({}, {}, {{50, "90.0"}}),
     "RotatedDimension", true},
    // Splines: tolerances and plane explicit or not; the lists keep their order and count.
    {"spline tolerances and plane explicit", "SPLINE",
     spline({}, {}, {{"0.0", "0.0"}, {"3.0", "4.0"}, {"6.0", "4.0"}, {"10.0", "0.0"}}),
     spline(point(210, "0.0", "0.0", "1.0"), kSplineTolerances,
            {{"0.0", "0.0"}, {"3.0", "4.0"}, {"6.0", "4.0"}, {"10.0", "0.0"}}),
     "Spline", false},
    {"spline control point moved", "SPLINE",
     spline({}, {}, {{"0.0", "0.0"}, {"3.0", "4.0"}, {"6.0", "4.0"}, {"10.0", "0.0"}}),
     spline({}, kSplineTolerances,
            {{"0.0", "0.0"}, {"3.0", "4.0"}, {"6.0", "4.5"}, {"10.0", "0.0"}}),
     "Spline", true},
    {"spline control points in another order", "SPLINE",
     spline({}, {}, {{"0.0", "0.0"}, {"3.0", "4.0"}, {"6.0", "4.0"}, {"10.0", "0.0"}}),
     spline({}, {}, {{"0.0", "0.0"}, {"6.0", "4.0"}, {"3.0", "4.0"}, {"10.0", "0.0"}}), "Spline",
     true},
    // Hatches: elevation and plane, and gradient settings that say there is none.
    {"hatch plane explicit or absent", "HATCH", hatch({}, {}), hatch(kHatchPlane, {}), "Hatch",
     false},
    {"hatch without gradient, settings written or not", "HATCH", hatch(kHatchPlane, {}),
     hatch(kHatchPlane, gradient("0")), "Hatch", false},
    {"hatch of a gradient fill", "HATCH", hatch(kHatchPlane, {}), hatch(kHatchPlane, gradient("1")),
     "Hatch", true},
    {"hatch boundary moved", "HATCH", hatch({}, {}), hatch(kHatchPlane, gradient("0"), "10.5"),
     "Hatch", true},
    // Leaders: flags and plane explicit or not; the vertices keep their order.
    {"leader flags and plane explicit", "LEADER", leader({}, {}),
     leader(kLeaderFlags, kLeaderPlane), "Leader", false},
    {"leader vertex moved", "LEADER", leader({}, {}), leader(kLeaderFlags, kLeaderPlane, "6.0"),
     "Leader", true},
    {"leader without arrowhead", "LEADER", leader({}, {}), leader({{71, "0"}}, {}), "Leader", true},
    // Old-style polylines and their vertices.
    {"polyline and vertex defaults explicit", "POLYLINE", oldPolyline({{66, "1"}}, {}, {}),
     oldPolyline(kOldPolylineHead, kVertexDefaults, kVertexDefaults), "2dPolyline", false},
    {"polyline default width set", "POLYLINE", oldPolyline({{66, "1"}}, {}, {}),
     oldPolyline({{66, "1"}, {40, "0.5"}}, {}, {}), "2dPolyline", true},
    {"vertex bulge set", "POLYLINE", oldPolyline({{66, "1"}}, {}, {}),
     oldPolyline({{66, "1"}}, {{42, "0.5"}}, {}), "2dPolyline", true},
};

class CalcSpellingsTest : public CalcFixture {
protected:
    void SetUp() override {
        CalcFixture::SetUp();
        Drawing base;
        base.addBlock(L"DOOR");
        base.save(dwg("base.dxf"));
        DxfText dxf(path("base.dxf"));
        for (const char* standIn : {kByLayerMaterial, kBeechMaterial}) {
            std::string& handle = standIns_[standIn];
            handle = dxf.newHandle();
            ASSERT_TRUE(dxf.appendToSection("OBJECTS", {{0, "MATERIAL"},
                                                        {5, handle},
                                                        {330, "0"},
                                                        {100, "AcDbMaterial"},
                                                        {1, standIn + 1}}));
        }
        handle_ = dxf.newHandle();
        standIns_["@self"] = handle_;
        for (const char* standIn : {"@v1", "@v2", "@end"}) standIns_[standIn] = dxf.newHandle();
        base_ = std::make_unique<DxfText>(dxf);
    }

    // The old and new drawing of a case, each with the case's entity under one handle; the
    // number of entities of its class the job found changed, or -1 without a result.
    int changedInCase(const SpellingCase& c, int n) {
        const std::string owner = base_->blockRecordHandle("*Model_Space");
        const std::string oldName = "old" + std::to_string(n) + ".dxf";
        const std::string newName = "new" + std::to_string(n) + ".dxf";
        for (const auto& [name, body] : {std::pair{oldName, &c.oldBody}, {newName, &c.newBody}}) {
            DxfText dxf = *base_;
            DxfGroups entity = {{0, c.dxfType}, {5, handle_}, {330, owner}};
            entity.insert(entity.end(), body->begin(), body->end());
            for (DxfGroup& g : entity)
                if (!g.value.empty() && g.value[0] == '@') g.value = standIns_[g.value];
            EXPECT_TRUE(dxf.appendToSection("ENTITIES", entity));
            dxf.save(path(name));
        }
        std::wstring result = compare(oldName, newName);
        if (!succeeded(result)) {
            ADD_FAILURE() << c.title << ": " << utf8(result);
            return -1;
        }
        std::vector<int> cells = summaryCells("dwg/old" + std::to_string(n) + ".CMP", c.typeName);
        if (cells.empty()) {
            ADD_FAILURE() << c.title << ": no summary row " << c.typeName;
            return -1;
        }
        return cells[3];
    }

    // The summary's counts of entities of class `typeName` in the job `dir`: old total,
    // erased, added, changed, unchanged, new total; empty without its row.
    std::vector<int> summaryCells(const std::string& dir, const char* typeName) {
        std::vector<std::string> words;
        std::istringstream in(row(report(dir, "MDLX_SUM.TXT"), typeName));
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() < 6) return {};
        std::vector<int> cells;
        for (std::size_t i = words.size() - 6; i < words.size(); ++i)
            cells.push_back(words[i] == "." ? 0 : std::stoi(words[i]));
        return cells;
    }

    std::string handle_;
    std::unique_ptr<DxfText> base_;
    std::map<std::string, std::string> standIns_;  // "@..." -> the handle it stands for
};

TEST_F(CalcSpellingsTest, SameDataInAnotherSpellingIsUnchanged) {
    int n = 0;
    for (const SpellingCase& c : kCases)
        EXPECT_EQ(changedInCase(c, n++), c.changed ? 1 : 0) << c.title;
}

// Extended data that a release kept data of the entity in is part of the entity, not
// extended data: entities that differ in it alone are alike with extended data compared or
// not, and a column change is found either way.
TEST_F(CalcSpellingsTest, ReleaseExtendedDataIsNoExtendedData) {
    int n = 100;
    for (int compareXdata : {0, 1}) {
        SH_WriteInt(L"CompareXdata", compareXdata);
        for (const SpellingCase& c : kCases) {
            const std::string type = c.dxfType;
            if (type != "MTEXT" && type != "MULTILEADER" && type != "3DSOLID" && type != "ATTDEF")
                continue;
            EXPECT_EQ(changedInCase(c, n++), c.changed ? 1 : 0)
                << c.title << ", extended data compared: " << compareXdata;
        }
    }
}

// A release 12 file has no subclass markers or owners, and no data that later releases added;
// the host reads it into the same objects as a later file of the same entities. A line, a
// text and a block reference of a release 12 drawing pair by handle with those of a 2018
// drawing and are unchanged where their data agree; a line whose end moved is changed.
TEST_F(CalcSpellingsTest, Release12EntitiesListAsLaterOnes) {
    DxfText later = *base_;
    const std::string owner = later.blockRecordHandle("*Model_Space");
    const std::string line = later.newHandle(), words = later.newHandle(), door = later.newHandle();
    auto entity = [&](const char* type, const std::string& handle, const DxfGroups& body) {
        return join({{{0, type}, {5, handle}, {330, owner}}, body});
    };
    ASSERT_TRUE(later.appendToSection(
        "ENTITIES", join({entity("LINE", line, kLine), entity("TEXT", words, text({})),
                          entity("INSERT", door, insert({}))})));
    later.save(path("later.dxf"));

    for (const char* lineEnd : {"10.0", "10.5"}) {
        const std::string name = std::string("r12_") + (lineEnd[3] == '0' ? "same" : "moved");
        std::ostringstream r12;
        const std::vector<std::pair<int, std::string>> groups = {
            {0, "SECTION"},  {2, "HEADER"},    {9, "$ACADVER"}, {1, "AC1009"},     {9, "$HANDLING"},
            {70, "1"},       {9, "$HANDSEED"}, {5, "FFFF"},     {0, "ENDSEC"},     {0, "SECTION"},
            {2, "TABLES"},   {0, "TABLE"},     {2, "LAYER"},    {70, "1"},         {0, "LAYER"},
            {2, "0"},        {70, "0"},        {62, "7"},       {6, "CONTINUOUS"}, {0, "ENDTAB"},
            {0, "ENDSEC"},   {0, "SECTION"},   {2, "BLOCKS"},   {0, "BLOCK"},      {8, "0"},
            {2, "DOOR"},     {70, "0"},        {10, "0.0"},     {20, "0.0"},       {30, "0.0"},
            {3, "DOOR"},     {0, "ENDBLK"},    {8, "0"},        {0, "ENDSEC"},     {0, "SECTION"},
            {2, "ENTITIES"}, {0, "LINE"},      {5, line},       {8, "0"},          {10, "0.0"},
            {20, "0.0"},     {30, "0.0"},      {11, lineEnd},   {21, "5.0"},       {31, "0.0"},
            {0, "TEXT"},     {5, words},       {8, "0"},        {10, "1.0"},       {20, "2.0"},
            {30, "0.0"},     {40, "2.5"},      {1, "Room 12"},  {0, "INSERT"},     {5, door},
            {8, "0"},        {2, "DOOR"},      {10, "3.0"},     {20, "3.0"},       {30, "0.0"},
            {0, "ENDSEC"},   {0, "EOF"}};
        for (const auto& [code, value] : groups) r12 << code << "\n" << value << "\n";
        writeFile(path(name + ".dxf"), r12.str());
        std::wstring result = compare(name + ".dxf", "later.dxf");
        ASSERT_TRUE(succeeded(result)) << name << ": " << utf8(result);
        const bool moved = lineEnd[3] != '0';
        for (const char* type : {"Line", "Text", "BlockReference"}) {
            std::vector<int> cells = summaryCells("dwg/" + name + ".CMP", type);
            ASSERT_EQ(cells.size(), 6u) << name << " " << type;
            const int changed = moved && std::string(type) == "Line" ? 1 : 0;
            EXPECT_EQ(cells[3], changed) << name << " " << type;
            EXPECT_EQ(cells[4], 1 - changed) << name << " " << type;
        }
    }
}

}  // namespace
}  // namespace mdlx::test

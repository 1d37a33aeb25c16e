// The table of entity layouts: for each subclass the groups the host lists in its order, the
// defaults it fills in and the ones it leaves out.
//
// The order is the one the host writes its own files in (release 2018). A group that newer
// releases always write (a dimension's version 280, an image's clip mode 290) is a default
// here, so that a file of an older release, which cannot hold it, reads the same. Groups the
// host lists only when they differ from the ByLayer or zero state (linetype, colour,
// lineweight, thickness) are left out when a file spells the default.
#include "arx/objects/entity_layouts.h"

#include <array>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "arx/dxf/number_text.h"

namespace mdlx::arx {
namespace {

constexpr LayoutSlot at(short code) {
    return {code, SlotRule::kPlace, SlotShape::kOnce, nullptr, false};
}
constexpr LayoutSlot many(short code) {
    return {code, SlotRule::kPlace, SlotShape::kMany, nullptr, false};
}
constexpr LayoutSlot fill(short code, const char* value) {
    return {code, SlotRule::kDefault, SlotShape::kOnce, value, false};
}
constexpr LayoutSlot omit(short code, const char* value) {
    return {code, SlotRule::kOmit, SlotShape::kOnce, value, false};
}
constexpr LayoutSlot record(short code) {
    return {code, SlotRule::kPlace, SlotShape::kRecord, nullptr, false};
}
constexpr LayoutSlot member(LayoutSlot slot) {
    return {slot.code, slot.rule, SlotShape::kMember, slot.value, slot.degrees};
}
constexpr LayoutSlot tail(short code) {
    return {code, SlotRule::kPlace, SlotShape::kTail, nullptr, false};
}
// A slot whose group is an angle in degrees (listed in radians).
constexpr LayoutSlot angle(LayoutSlot slot) {
    return {slot.code, slot.rule, slot.shape, slot.value, true};
}

constexpr const char* kNormal = "0 0 1";  // the extrusion direction of the world plane

// Every entity: layer, then the properties that default to ByLayer (the material reference
// names the material standing for ByLayer), then proxy graphics.
const LayoutSlot kEntity[] = {
    at(67),
    at(410),
    at(8),
    omit(6, "BYLAYER"),
    omit(347, "BYLAYER"),
    omit(62, "256"),
    at(420),
    at(430),
    at(440),
    omit(48, "1.0"),
    omit(60, "0"),
    omit(370, "-1"),
    at(92),
    at(160),
    many(310),
    at(380),
    at(390),
    omit(284, "0"),
};

const LayoutSlot kLine[] = {omit(39, "0.0"), at(10), at(11), fill(210, kNormal)};
const LayoutSlot kPoint[] = {at(10), omit(39, "0.0"), fill(210, kNormal), angle(fill(50, "0.0"))};
const LayoutSlot kCircle[] = {omit(39, "0.0"), at(10), at(40), fill(210, kNormal)};
const LayoutSlot kArc[] = {angle(at(50)), angle(at(51))};
const LayoutSlot kEllipse[] = {at(10), at(11),          fill(210, kNormal),
                               at(40), fill(41, "0.0"), fill(42, "6.283185307179586")};
const LayoutSlot kTrace[] = {at(10), at(11), at(12), at(13), omit(39, "0.0"), fill(210, kNormal)};
const LayoutSlot kFace[] = {at(10), at(11), at(12), at(13), fill(70, "0")};

// Text, attribute and attribute definition share the first text section.
const LayoutSlot kText[] = {
    omit(39, "0.0"),
    at(10),
    at(40),
    at(1),
    angle(fill(50, "0.0")),
    fill(41, "1.0"),
    angle(fill(51, "0.0")),
    fill(7, "Standard"),
    fill(71, "0"),
    fill(72, "0"),
    at(11),
    fill(210, kNormal),
};
const LayoutSlot kTextAlignment[] = {fill(73, "0")};
// The version comes first and the lock flag after the justification: one code, two slots.
// From 101 on, a multiline attribute's embedded text stays as the file has it.
const LayoutSlot kAttribute[] = {fill(280, "0"), at(2),          fill(70, "0"), omit(73, "0"),
                                 fill(74, "0"),  fill(280, "0"), omit(71, "1"), at(72),
                                 at(11),         at(101)};
const LayoutSlot kAttributeDefinition[] = {
    fill(280, "0"), at(3),         at(2),  fill(70, "0"), omit(73, "0"), fill(74, "0"),
    fill(280, "0"), omit(71, "1"), at(72), at(11),        at(101)};

// Paragraph text, then the column settings (release-only spellings of these are brought to
// these groups first, see release_spellings.h).
const LayoutSlot kMText[] = {
    at(10),
    at(40),
    at(41),
    fill(46, "0.0"),
    fill(71, "1"),
    at(72),
    many(3),
    at(1),
    fill(7, "Standard"),
    fill(210, kNormal),
    at(11),
    at(42),
    at(43),
    at(50),
    fill(73, "1"),
    fill(44, "1.0"),
    at(90),
    at(63),
    at(421),
    at(431),
    at(45),
    at(63),
    at(441),
    at(75),
    at(79),
    at(76),
    at(78),
    at(48),
    at(49),
    many(50),
};

const LayoutSlot kBlockReference[] = {
    omit(66, "0"),          at(2),           at(10),
    fill(41, "1.0"),        fill(42, "1.0"), fill(43, "1.0"),
    angle(fill(50, "0.0")), omit(70, "1"),   omit(71, "1"),
    omit(44, "0.0"),        omit(45, "0.0"), fill(210, kNormal),
};

// Widths, bulge and identifier of a vertex are listed only where they are set.
const LayoutSlot kPolyline[] = {
    at(90),
    fill(70, "0"),
    omit(43, "0.0"),
    omit(38, "0.0"),
    omit(39, "0.0"),
    record(10),
    member(omit(40, "0.0")),
    member(omit(41, "0.0")),
    member(omit(42, "0.0")),
    member(omit(91, "0")),
    fill(210, kNormal),
};

const LayoutSlot kDimension[] = {
    fill(280, "0"),
    at(2),
    at(10),
    at(11),
    at(12),
    at(70),
    fill(1, ""),
    at(71),
    at(72),
    at(41),
    at(42),
    fill(73, "0"),
    fill(74, "0"),
    fill(75, "0"),
    angle(at(53)),
    angle(at(51)),
    fill(210, kNormal),
    at(3),
};
// A linear dimension's rotation and oblique angle, which writers leave out when zero.
const LayoutSlot kAlignedDimension[] = {at(12), at(13), at(14), angle(fill(50, "0.0")),
                                        angle(fill(52, "0.0"))};

const LayoutSlot kShape[] = {omit(39, "0.0"),
                             at(10),
                             at(40),
                             at(2),
                             angle(fill(50, "0.0")),
                             fill(41, "1.0"),
                             angle(fill(51, "0.0")),
                             fill(210, kNormal)};

// The tolerances come before the lists, the fit tolerance only where it is not the default;
// knots, weights, control points and fit points keep their order and count.
const LayoutSlot kSpline[] = {
    fill(210, kNormal),
    at(70),
    at(71),
    at(72),
    at(73),
    at(74),
    fill(42, "0.0000000001"),
    fill(43, "0.0000000001"),
    omit(44, "0.0000000001"),
    at(12),
    at(13),
    many(40),
    many(41),
    many(10),
    many(11),
};

// A hatch's elevation and plane come first; from the number of its boundary paths on, its
// groups (paths, style, pattern, seed points) stay as the file has them.
const LayoutSlot kHatch[] = {fill(10, "0 0 0"), fill(210, kNormal), at(2), at(70), at(71),
                             tail(91)};

// A leader: its flags with the host's defaults (arrowhead, straight path, no annotation,
// hook line direction, no hook line), its vertices in order, then its plane and offsets.
const LayoutSlot kLeader[] = {
    at(3),
    fill(71, "1"),
    fill(72, "0"),
    fill(73, "3"),
    fill(74, "1"),
    fill(75, "0"),
    at(40),
    at(41),
    at(76),
    many(10),
    at(77),
    fill(340, "0"),
    fill(210, kNormal),
    fill(211, "1 0 0"),
    fill(212, "0 0 0"),
    fill(213, "0 0 0"),
};

// Old-style polylines of every kind: the flag that vertices follow, the elevation point,
// the default widths, mesh counts and smoothing, then the plane.
const LayoutSlot kOldPolyline[] = {
    fill(66, "1"),   fill(10, "0 0 0"), omit(39, "0.0"), fill(70, "0"),
    fill(40, "0.0"), fill(41, "0.0"),   fill(71, "0"),   fill(72, "0"),
    fill(73, "0"),   fill(74, "0"),     fill(75, "0"),   fill(210, kNormal),
};
const LayoutSlot kVertex2d[] = {
    at(10),        fill(40, "0.0"), fill(41, "0.0"),       fill(42, "0.0"),
    fill(91, "0"), fill(70, "0"),   angle(fill(50, "0.0"))};
const LayoutSlot kVertex3d[] = {at(10), fill(91, "0"), fill(70, "32")};
const LayoutSlot kMeshVertex[] = {at(10), fill(70, "64")};
const LayoutSlot kFaceVertex[] = {at(10), fill(70, "192")};
const LayoutSlot kFaceRecord[] = {
    fill(10, "0 0 0"), fill(70, "128"), at(71), at(72), at(73), at(74)};

// A viewport: its snap and twist angles, and the settings release 2007 added (grid
// frequency, lighting, brightness, contrast, ambient colour) with the values an older
// release's viewport has.
const LayoutSlot kViewport[] = {
    at(10),
    at(40),
    at(41),
    at(68),
    at(69),
    at(12),
    at(13),
    at(14),
    at(15),
    at(16),
    at(17),
    at(42),
    at(43),
    at(44),
    at(45),
    angle(fill(50, "0.0")),
    angle(fill(51, "0.0")),
    at(72),
    at(90),
    at(340),
    at(1),
    at(281),
    at(71),
    at(74),
    at(110),
    at(111),
    at(112),
    at(345),
    at(346),
    at(79),
    at(146),
    at(170),
    fill(61, "5"),
    at(348),
    fill(292, "1"),
    fill(282, "1"),
    fill(141, "0.0"),
    fill(142, "0.0"),
    fill(63, "250"),
    fill(421, "3355443"),
    at(431),
    at(361),
    at(335),
    at(343),
    at(344),
    at(91),
};

// Raster images and wipeouts: the clip mode follows the fade; the boundary comes last.
const LayoutSlot kRasterImage[] = {
    at(90),  at(10),  at(11),  at(12),         at(13),  at(340), at(70), at(280),
    at(281), at(282), at(283), fill(290, "0"), at(360), at(71),  at(91), many(14),
};

// A multileader: the version first, the text attachment settings last; in its context the
// attachments follow the leaders, in a leader its attachment direction follows its lines.
const LayoutSlot kMLeader[] = {fill(270, "2"), at(300),        fill(271, "0"),
                               fill(272, "9"), fill(273, "9"), fill(295, "0")};
const LayoutSlot kMLeaderContext[] = {many(302), fill(272, "9"), fill(273, "9")};
const LayoutSlot kMLeaderLeader[] = {many(304), fill(271, "0")};
// A leader line: its points, breaks and index, then its colour (ByBlock unless set).
const LayoutSlot kMLeaderLine[] = {many(10), at(90), many(11),
                                   many(12), at(91), fill(92, "-1056964608")};

// Modeller data, once release_spellings.h has joined it; the format version, which files
// keeping the data as a binary stream leave out, is 1.
const LayoutSlot kModeller[] = {fill(70, "1"), at(1), at(2)};
const LayoutSlot kSolidHistory[] = {fill(350, "0")};

#define MDLX_LAYOUT(type, marker, n, slots) \
    { type, marker, n, slots, std::size(slots) }

const EntityLayout kLayouts[] = {
    MDLX_LAYOUT(nullptr, "AcDbEntity", 0, kEntity),
    MDLX_LAYOUT(nullptr, "AcDbLine", 0, kLine),
    MDLX_LAYOUT(nullptr, "AcDbPoint", 0, kPoint),
    MDLX_LAYOUT(nullptr, "AcDbCircle", 0, kCircle),
    MDLX_LAYOUT(nullptr, "AcDbArc", 0, kArc),
    MDLX_LAYOUT(nullptr, "AcDbEllipse", 0, kEllipse),
    MDLX_LAYOUT(nullptr, "AcDbTrace", 0, kTrace),
    MDLX_LAYOUT(nullptr, "AcDbFace", 0, kFace),
    MDLX_LAYOUT(nullptr, "AcDbText", 0, kText),
    MDLX_LAYOUT("TEXT", "AcDbText", 1, kTextAlignment),
    MDLX_LAYOUT(nullptr, "AcDbAttribute", 0, kAttribute),
    MDLX_LAYOUT(nullptr, "AcDbAttributeDefinition", 0, kAttributeDefinition),
    MDLX_LAYOUT("MTEXT", "AcDbMText", 0, kMText),
    MDLX_LAYOUT(nullptr, "AcDbBlockReference", 0, kBlockReference),
    MDLX_LAYOUT(nullptr, "AcDbMInsertBlock", 0, kBlockReference),
    MDLX_LAYOUT(nullptr, "AcDbPolyline", 0, kPolyline),
    MDLX_LAYOUT(nullptr, "AcDbDimension", 0, kDimension),
    MDLX_LAYOUT(nullptr, "AcDbAlignedDimension", 0, kAlignedDimension),
    MDLX_LAYOUT(nullptr, "AcDbShape", 0, kShape),
    MDLX_LAYOUT(nullptr, "AcDbSpline", 0, kSpline),
    MDLX_LAYOUT(nullptr, "AcDbHatch", 0, kHatch),
    MDLX_LAYOUT(nullptr, "AcDbLeader", 0, kLeader),
    MDLX_LAYOUT(nullptr, "AcDb2dPolyline", 0, kOldPolyline),
    MDLX_LAYOUT(nullptr, "AcDb3dPolyline", 0, kOldPolyline),
    MDLX_LAYOUT(nullptr, "AcDbPolygonMesh", 0, kOldPolyline),
    MDLX_LAYOUT(nullptr, "AcDbPolyFaceMesh", 0, kOldPolyline),
    MDLX_LAYOUT(nullptr, "AcDb2dVertex", 0, kVertex2d),
    MDLX_LAYOUT(nullptr, "AcDb3dPolylineVertex", 0, kVertex3d),
    MDLX_LAYOUT(nullptr, "AcDbPolygonMeshVertex", 0, kMeshVertex),
    MDLX_LAYOUT(nullptr, "AcDbPolyFaceMeshVertex", 0, kFaceVertex),
    MDLX_LAYOUT(nullptr, "AcDbFaceRecord", 0, kFaceRecord),
    MDLX_LAYOUT(nullptr, "AcDbViewport", 0, kViewport),
    MDLX_LAYOUT(nullptr, "AcDbRasterImage", 0, kRasterImage),
    MDLX_LAYOUT(nullptr, "AcDbWipeout", 0, kRasterImage),
    MDLX_LAYOUT(nullptr, "AcDbMLeader", 0, kMLeader),
    MDLX_LAYOUT(nullptr, "CONTEXT_DATA{", 0, kMLeaderContext),
    MDLX_LAYOUT(nullptr, "LEADER{", 0, kMLeaderLeader),
    MDLX_LAYOUT(nullptr, "LEADER_LINE{", 0, kMLeaderLine),
    MDLX_LAYOUT(nullptr, "AcDbModelerGeometry", 0, kModeller),
    MDLX_LAYOUT(nullptr, "AcDb3dSolid", 0, kSolidHistory),
};

#undef MDLX_LAYOUT

constexpr std::size_t kNamedCodes = kSlotCodes;

// The layouts filed by the length of their marker, and the codes each names, made once.
struct LayoutIndex {
    struct Filed {
        std::string_view marker;
        std::string_view dxfType;  // empty: any
        const EntityLayout* layout;
    };
    std::vector<std::vector<Filed>> byMarker;     // by the length of the marker
    std::vector<std::vector<signed char>> slots;  // layout, code -> slotOfCode's answer
    std::vector<unsigned long long> defaults;
    std::vector<std::vector<std::array<double, 3>>> numbers;  // layout, slot -> default

    LayoutIndex()
        : slots(std::size(kLayouts)),
          defaults(std::size(kLayouts), 0),
          numbers(std::size(kLayouts)) {
        for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
            const std::size_t length = std::string_view(kLayouts[i].marker).size();
            if (byMarker.size() <= length) byMarker.resize(length + 1);
            byMarker[length].push_back(
                {kLayouts[i].marker,
                 kLayouts[i].dxfType != nullptr ? kLayouts[i].dxfType : std::string_view(),
                 &kLayouts[i]});
            slots[i].assign(kNamedCodes, static_cast<signed char>(kNoSlot));
            for (std::size_t s = 0; s < kLayouts[i].count; ++s) {
                const LayoutSlot& slot = kLayouts[i].slots[s];
                signed char& at = slots[i][static_cast<std::size_t>(slot.code)];
                at = static_cast<signed char>(at == kNoSlot ? static_cast<int>(s) : kManySlots);
                if (slot.rule == SlotRule::kDefault && slot.shape != SlotShape::kMember && s < 64)
                    defaults[i] |= 1ULL << s;
                numbers[i].push_back({0, 0, 0});
                std::array<double, 3>& n = numbers[i].back();
                std::string_view text = slot.value != nullptr ? slot.value : "";
                for (double& d : n) {
                    const std::size_t space = text.find(' ');
                    dxf::parseReal(text.substr(0, space), d);
                    if (space == std::string_view::npos) break;
                    text.remove_prefix(space + 1);
                }
                if (slot.degrees) n[0] = listedAngle(n[0]);
            }
        }
    }
};

// Made when the library loads (the table above is constant), so a lookup needs no guard.
const LayoutIndex kIndex;

}  // namespace

const EntityLayout* findLayout(std::string_view dxfType, std::string_view marker, int occurrence) {
    // Every entity's first section: the table's first entry.
    if (occurrence == 0 && marker == "AcDbEntity") return &kLayouts[0];
    const LayoutIndex& index = kIndex;
    if (marker.size() >= index.byMarker.size()) return nullptr;
    for (const LayoutIndex::Filed& f : index.byMarker[marker.size()]) {
        if (f.layout->occurrence != occurrence || marker != f.marker) continue;
        if (f.dxfType.empty() || dxfType == f.dxfType) return f.layout;
    }
    return nullptr;
}

const signed char* slotsByCode(const EntityLayout& layout) {
    return kIndex.slots[static_cast<std::size_t>(&layout - kLayouts)].data();
}

int slotOfCode(const EntityLayout& layout, int code) {
    if (code < 0 || code >= kSlotCodes) return kNoSlot;
    return slotsByCode(layout)[code];
}

unsigned long long layoutDefaults(const EntityLayout& layout) {
    return kIndex.defaults[static_cast<std::size_t>(&layout - kLayouts)];
}

const double* defaultNumbers(const EntityLayout& layout, std::size_t slot) {
    return kIndex.numbers[static_cast<std::size_t>(&layout - kLayouts)][slot].data();
}

double listedAngle(double degrees) {
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn >= 360.0) turn = 0.0;  // a negative angle of less than the last bit
    return turn * kRadiansPerDegree;
}

const char* trailingSection(std::string_view dxfType) {
    return dxfType == "3DSOLID" ? "AcDb3dSolid" : nullptr;
}

}  // namespace mdlx::arx

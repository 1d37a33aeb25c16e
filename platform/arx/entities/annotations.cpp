// Dimensions, leaders, tolerances and multileaders.
#include "arx/entities/annotations.h"

#include "arx/dxf/number_text.h"
#include "arx/objects/class_factory.h"
#include "arx/tables/dim_style_internal.h"
#include "core/fault.h"

// Registers the runtime classes of every dimension kind, leaders, feature control frames and
// multileaders, and implements the few members that do more than exist. The leader and frame style
// members check a named fault first, then hand off to the shared dimension style helpers, passing
// their own class marker. Setting a multileader's leader line colour rewrites the packed colour in
// the 91 group that follows the context data block, then sets override bit 4 in the 90 group.
#define MDLX_PLAIN(CLASS, PARENT)         \
    MDLX_RX_DEFINE_MEMBERS(CLASS, PARENT) \
    MDLX_DB_REGISTER(CLASS);

MDLX_PLAIN(AcDbDimension, AcDbEntity)
MDLX_PLAIN(AcDbAlignedDimension, AcDbDimension)
MDLX_PLAIN(AcDbRotatedDimension, AcDbDimension)
MDLX_PLAIN(AcDb2LineAngularDimension, AcDbDimension)
MDLX_PLAIN(AcDb3PointAngularDimension, AcDbDimension)
MDLX_PLAIN(AcDbDiametricDimension, AcDbDimension)
MDLX_PLAIN(AcDbRadialDimension, AcDbDimension)
MDLX_PLAIN(AcDbOrdinateDimension, AcDbDimension)
MDLX_PLAIN(AcDbArcDimension, AcDbDimension)
MDLX_PLAIN(AcDbRadialDimensionLarge, AcDbDimension)
MDLX_PLAIN(AcDbLeader, AcDbCurve)
MDLX_PLAIN(AcDbFcf, AcDbEntity)
MDLX_PLAIN(AcDbMLeader, AcDbEntity)

Acad::ErrorStatus AcDbLeader::getDimstyleData(AcDbDimStyleTableRecord*& data) const {
    // The out pointer is cleared before anything else, so the fault path returns with it null.
    data = nullptr;
    if (mdlx::fault::shouldFail("AcDbLeader::getDimstyleData")) return Acad::eInvalidInput;
    return mdlx::arx::entityDimStyleData(*this, "AcDbLeader", data);
}

Acad::ErrorStatus AcDbLeader::setDimstyleData(AcDbDimStyleTableRecord* data) {
    if (mdlx::fault::shouldFail("AcDbLeader::setDimstyleData")) return Acad::eInvalidInput;
    // The fault is tested before the null check, so under the fault a null record gives
    // eInvalidInput rather than eNullObjectPointer.
    if (data == nullptr) return Acad::eNullObjectPointer;
    return mdlx::arx::setEntityDimStyleData(*this, "AcDbLeader", *data);
}

Acad::ErrorStatus AcDbFcf::getDimstyleData(AcDbDimStyleTableRecord*& data) const {
    data = nullptr;
    if (mdlx::fault::shouldFail("AcDbFcf::getDimstyleData")) return Acad::eInvalidInput;
    return mdlx::arx::entityDimStyleData(*this, "AcDbFcf", data);
}

Acad::ErrorStatus AcDbFcf::setDimstyleData(AcDbDimStyleTableRecord* data) {
    if (mdlx::fault::shouldFail("AcDbFcf::setDimstyleData")) return Acad::eInvalidInput;
    if (data == nullptr) return Acad::eNullObjectPointer;
    return mdlx::arx::setEntityDimStyleData(*this, "AcDbFcf", *data);
}

namespace {
// A colour as the multileader's 32-bit colour groups hold it: the method in the top byte.
long long packed(const AcCmColor& c) {
    long long method = c.colorMethod();
    // Only the low 24 bits of the value are kept, so they cannot spill into the method byte; an
    // index colour 1 with method m packs to (m << 24) | 1.
    long long value = c.isByColor() ? c.trueColor() : c.colorIndex();
    // The cast to a signed 32-bit value turns a method of 0x80 or more into a negative number.
    return static_cast<std::int32_t>((method << 24) | (value & 0xFFFFFF));
}

// The index of the 91 group after the context data block (the leader line colour).
int lineColorAt(const mdlx::arx::GroupList& g) {
    const auto& items = g.items();
    std::size_t end = g.xdataStart();
    std::size_t i = 0;
    for (; i < end; ++i)
        if (items[i].code == 301) break;  // end of CONTEXT_DATA
    // When no 301 group comes before the extended data, the search falls back to the first 91
    // group from the start.
    if (i == end) i = 0;
    for (; i < end; ++i)
        if (items[i].code == 91) return static_cast<int>(i);
    return -1;
}
}  // namespace

Acad::ErrorStatus AcDbMLeader::setLeaderLineColor(const AcCmColor& color) {
    if (mdlx::fault::shouldFail("AcDbMLeader::setLeaderLineColor")) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // -1 means no 91 group was found before the extended data.
    int at = lineColorAt(groups());
    std::string v = mdlx::dxf::formatInteger(packed(color));
    if (at < 0) {
        // Without a 91 group the colour is set as a new group in the AcDbMLeader section.
        groups().set(91, v, "AcDbMLeader");
    } else {
        groups().items()[at].value = v;
    }
    // Property override flag 4: the leader line colour is the entity's own.
    long long flags = groups().integer(90, "AcDbMLeader");
    int flagAt = groups().find(90, "AcDbMLeader");
    // The flag is written back only into an existing 90 group; ORing with 4 keeps the other
    // override bits as they were.
    if (flagAt >= 0) groups().items()[flagAt].value = mdlx::dxf::formatInteger(flags | 4);
    return changed();
}

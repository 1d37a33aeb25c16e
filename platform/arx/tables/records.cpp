// Layer, linetype, text style and view records.
#include "arx/tables/records.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/dxf/number_text.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/store_index.h"
#include "arx/tables/symbol_table_internal.h"
#include "core/fault.h"
#include "core/text.h"

// Registers the layer, linetype, text style, view, viewport, UCS and application table classes and
// their records, and gives the first four record kinds their accessors. Each record keeps its data
// as a list of DXF groups. Getters read a group from the record kind's own subclass section, with
// a default when the group is missing. Setters check write access, rewrite the group and report
// the change. Linetype dashes are found by scanning the groups up to the start of extended data, a
// text style's TrueType description lives in its ACAD extended data, and angles convert between
// drawing degrees and API radians here.
MDLX_RX_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord)
MDLX_RX_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbTextStyleTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbViewTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbViewportTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbUCSTable, AcDbSymbolTable)
MDLX_RX_DEFINE_MEMBERS(AcDbRegAppTable, AcDbSymbolTable)
MDLX_DB_REGISTER(AcDbLayerTableRecord);
MDLX_DB_REGISTER(AcDbLinetypeTableRecord);
MDLX_DB_REGISTER(AcDbTextStyleTableRecord);
MDLX_DB_REGISTER(AcDbAbstractViewTableRecord);
MDLX_DB_REGISTER(AcDbViewTableRecord);
MDLX_DB_REGISTER(AcDbViewportTableRecord);
MDLX_DB_REGISTER(AcDbUCSTableRecord);
MDLX_DB_REGISTER(AcDbRegAppTableRecord);
MDLX_DB_REGISTER(AcDbLayerTable);
MDLX_DB_REGISTER(AcDbLinetypeTable);
MDLX_DB_REGISTER(AcDbTextStyleTable);
MDLX_DB_REGISTER(AcDbViewTable);
MDLX_DB_REGISTER(AcDbViewportTable);
MDLX_DB_REGISTER(AcDbUCSTable);
MDLX_DB_REGISTER(AcDbRegAppTable);

namespace {
// Subclass section markers: group reads and writes made with these touch only that record kind's
// own section of the groups.
constexpr const char* kLayer = "AcDbLayerTableRecord";
constexpr const char* kLtype = "AcDbLinetypeTableRecord";
constexpr const char* kStyle = "AcDbTextStyleTableRecord";
// Degrees to radians: 90 in the drawing becomes 90 * kDeg, about 1.5708, in the API.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
}  // namespace

// A new layer starts unnamed, with no flags, color 7 and linetype Continuous, so the getters find
// their groups even before the record is added to a table.
AcDbLayerTableRecord::AcDbLayerTableRecord() {
    initGroups("LAYER", {"AcDbSymbolTableRecord", kLayer});
    groups().set(2, "", kLayer);
    groups().setInteger(70, 0, kLayer);
    groups().setInteger(62, 7, kLayer);
    groups().set(6, "Continuous", kLayer);
}

// Group 62 holds the color index and group 420 a true color; -1 is passed when 420 is absent, and
// a missing 62 reads as 7.
AcCmColor AcDbLayerTableRecord::color() const {
    return AcCmColor::fromGroups(
        static_cast<int>(groups().integer(62, kLayer, 7)),
        groups().has(420, kLayer) ? static_cast<long>(groups().integer(420, kLayer)) : -1);
}

// Keeps the off state across a color change by negating the new index when the layer is already
// off: with the layer off and index 3, group 62 becomes -3. Group 420 is written only for a
// by-color value and removed otherwise, so an old true color cannot outlive an index color.
Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    long long index = color.colorIndex();
    groups().setInteger(62, isOff() ? -index : index, kLayer);
    if (color.isByColor()) {
        groups().setInteger(420, color.trueColor(), kLayer);
    } else {
        groups().remove(420, kLayer);
    }
    return changed();
}

// Off is the sign of group 62, not a flag bit.
bool AcDbLayerTableRecord::isOff() const {
    return groups().integer(62, kLayer, 7) < 0;
}

// Takes the magnitude first, so repeating a call changes nothing: 62 = -5 stays -5 with off=true
// and becomes 5 with off=false.
Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    long long c = groups().integer(62, kLayer, 7);
    if (c < 0) c = -c;
    groups().setInteger(62, off ? -c : c, kLayer);
    return changed();
}

// Frozen is bit 1 of the record flags (70); the write check happens in setFlag.
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    return setFlag(1, frozen);
}

bool AcDbLayerTableRecord::isLocked() const {
    return (flags() & 4) != 0;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked) {
    // The injected fault returns before setFlag, so a failing call neither checks write access nor
    // touches flag 4.
    if (mdlx::fault::shouldFail("AcDbLayerTableRecord::setIsLocked")) return Acad::eInvalidInput;
    return setFlag(4, locked);
}

// Looks the linetype up by name (group 6, Continuous when missing) in the LTYPE table of the
// record's database on every call; a name with no matching record gives a null id.
AcDbObjectId AcDbLayerTableRecord::linetypeObjectId() const {
    return AcDbObjectId(
        mdlx::arx::findTableRecord(database(), "LTYPE", groups().text(6, kLayer, "Continuous")));
}

// Stores the target record's name, not its handle, in group 6, so the link follows the name.
Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    if (id.isNull()) return Acad::eNullObjectId;
    groups().set(6, mdlx::arx::recordName(*id.record()), kLayer);
    return changed();
}

// A missing group 370 reads as kLnWtByLwDefault.
AcDb::LineWeight AcDbLayerTableRecord::lineWeight() const {
    return static_cast<AcDb::LineWeight>(groups().integer(370, kLayer, AcDb::kLnWtByLwDefault));
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setInteger(370, weight, kLayer);
    return changed();
}

// text_ is shared with textAt, so a pointer from either call is overwritten by the next call to
// either.
Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const wchar_t*& text) const {
    if (mdlx::fault::shouldFail("AcDbLinetypeTableRecord::comments")) return Acad::eOutOfMemory;
    text_ = groups().wtext(3, kLtype);
    text = text_.c_str();
    return Acad::eOk;
}

// True only when group 72 holds the character code of 'S'; a missing group defaults to 65, which
// reads as not scaled to fit.
bool AcDbLinetypeTableRecord::isScaledToFit() const {
    return groups().integer(72, kLtype, 65) == 'S';
}

int AcDbLinetypeTableRecord::numDashes() const {
    return static_cast<int>(groups().integer(73, kLtype));
}

double AcDbLinetypeTableRecord::patternLength() const {
    return groups().real(40, kLtype);
}

// Each 49 group before the extended data starts a dash, which runs up to the next 49 or the
// extended data. With codes 49, 74, 75, 49, dash 0 spans [0, 3) and dash 1 spans [3, 4). A
// negative or too large index matches nothing.
bool AcDbLinetypeTableRecord::dash(int index, std::size_t& begin, std::size_t& end) const {
    const auto& items = groups().items();
    std::size_t stop = groups().xdataStart();
    int seen = -1;
    for (std::size_t i = 0; i < stop; ++i) {
        if (items[i].code != 49) continue;
        if (++seen == index) {
            begin = i;
            end = i + 1;
            while (end < stop && items[end].code != 49) ++end;
            return true;
        }
    }
    return false;
}

// Returns the first group with `code` inside the dash that parses as a real; groups that fail to
// parse are passed over, and `dflt` comes back when the dash or the group is missing.
double AcDbLinetypeTableRecord::dashReal(int index, int code, double dflt) const {
    std::size_t b = 0, e = 0;
    if (!dash(index, b, e)) return dflt;
    for (std::size_t i = b; i < e; ++i) {
        double v = dflt;
        if (groups().items()[i].code == code && mdlx::dxf::parseReal(groups().items()[i].value, v))
            return v;
    }
    return dflt;
}

// The 49 group opens the dash, so this reads the dash's own length.
double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
    return dashReal(index, 49, 0.0);
}

// Handles resolve through the database's store, so a record with no store record gives a null id;
// a 340 group of handle 0 counts as no style.
AcDbObjectId AcDbLinetypeTableRecord::shapeStyleAt(int index) const {
    std::size_t b = 0, e = 0;
    if (record() == nullptr || !dash(index, b, e)) return AcDbObjectId();
    for (std::size_t i = b; i < e; ++i) {
        std::uint64_t h = 0;
        if (groups().items()[i].code == 340 && AcDbHandle::parse(groups().items()[i].value, h) &&
            h != 0)
            return AcDbObjectId(database()->store().find(h));
    }
    return AcDbObjectId();
}

// The number is stored as a real group and truncated toward zero here.
int AcDbLinetypeTableRecord::shapeNumberAt(int index) const {
    return static_cast<int>(dashReal(index, 75, 0.0));
}

AcGeVector2d AcDbLinetypeTableRecord::shapeOffsetAt(int index) const {
    return AcGeVector2d(dashReal(index, 44, 0.0), dashReal(index, 45, 0.0));
}

double AcDbLinetypeTableRecord::shapeScaleAt(int index) const {
    return dashReal(index, 46, 0.0);
}

// Group 50 is in degrees: 90 gives about 1.5708 radians.
double AcDbLinetypeTableRecord::shapeRotationAt(int index) const {
    return dashReal(index, 50, 0.0) * kDeg;
}

// Bit 1 of group 74; bit 2 of the same group marks a text element and is checked by textAt.
bool AcDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const {
    return (static_cast<long long>(dashReal(index, 74, 0.0)) & 1) != 0;
}

// `text` is nulled first so every failure leaves it null. The index is checked before the 74 bit,
// so a missing dash gives eInvalidIndex, and a dash without bit 2 gives eNotApplicable even when
// it has a 9 group. Only the first 9 group of the dash is used.
Acad::ErrorStatus AcDbLinetypeTableRecord::textAt(int index, const wchar_t*& text) const {
    text = nullptr;
    if (mdlx::fault::shouldFail("AcDbLinetypeTableRecord::textAt")) return Acad::eInvalidIndex;
    std::size_t b = 0, e = 0;
    if (!dash(index, b, e)) return Acad::eInvalidIndex;
    if ((static_cast<long long>(dashReal(index, 74, 0.0)) & 2) == 0) return Acad::eNotApplicable;
    for (std::size_t i = b; i < e; ++i) {
        if (groups().items()[i].code == 9) {
            text_ = mdlx::wide(groups().items()[i].value);
            text = text_.c_str();
            return Acad::eOk;
        }
    }
    return Acad::eNotApplicable;
}

// Defaults for a new style: no flags, height 0, width factor 1, no obliquing, group 42 at 0.2,
// font file txt and no big font.
AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() {
    initGroups("STYLE", {"AcDbSymbolTableRecord", kStyle});
    groups().set(2, "", kStyle);
    groups().setInteger(70, 0, kStyle);
    groups().setReal(40, 0.0, kStyle);
    groups().setReal(41, 1.0, kStyle);
    groups().setReal(50, 0.0, kStyle);
    groups().setInteger(71, 0, kStyle);
    groups().setReal(42, 0.2, kStyle);
    groups().set(3, "txt", kStyle);
    groups().set(4, "", kStyle);
}

// Copies group 3 into file_, so the pointer lasts until the next fileName call; name is nulled
// first so a failure leaves it null.
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const wchar_t*& name) const {
    name = nullptr;
    if (mdlx::fault::shouldFail("AcDbTextStyleTableRecord::fileName")) return Acad::eInvalidInput;
    file_ = groups().wtext(3, kStyle);
    name = file_.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const wchar_t* name) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setWText(3, name, kStyle);
    return changed();
}

// Same pattern over group 4, with its own buffer bigFont_ so both names can be held at once.
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const wchar_t*& name) const {
    name = nullptr;
    if (mdlx::fault::shouldFail("AcDbTextStyleTableRecord::bigFontFileName"))
        return Acad::eInvalidInput;
    bigFont_ = groups().wtext(4, kStyle);
    name = bigFont_.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const wchar_t* name) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setWText(4, name, kStyle);
    return changed();
}

bool AcDbTextStyleTableRecord::isShapeFile() const {
    return (flags() & 1) != 0;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setIsShapeFile(bool shape) {
    return setFlag(1, shape);
}

// Vertical is bit 4 of the flags and has no setter in this file.
bool AcDbTextStyleTableRecord::isVertical() const {
    return (flags() & 4) != 0;
}

// Only the low eight bits of group 71 survive the cast.
std::uint8_t AcDbTextStyleTableRecord::flagBits() const {
    return static_cast<std::uint8_t>(groups().integer(71, kStyle));
}

double AcDbTextStyleTableRecord::obliquingAngle() const {
    return groups().real(50, kStyle) * kDeg;
}

double AcDbTextStyleTableRecord::textSize() const {
    return groups().real(40, kStyle);
}

double AcDbTextStyleTableRecord::xScale() const {
    // A missing 41 reads as 1.0 rather than 0.
    return groups().real(41, kStyle, 1.0);
}

Acad::ErrorStatus AcDbTextStyleTableRecord::font(wchar_t*& typeface, bool& bold, bool& italic,
                                                 int& charset, int& pitch, int& family) const {
    typeface = nullptr;
    if (mdlx::fault::shouldFail("AcDbTextStyleTableRecord::font")) return Acad::eInvalidInput;
    std::wstring face;
    long long f = 0;
    // The description lives in the ACAD application's extended data: 1000 typeface,
    // 1071 flags (italic 0x1000000, bold 0x2000000, character set in bits 8..15, pitch and
    // family in bits 0..7).
    const auto& items = groups().items();
    // Only groups inside an ACAD section count: each 1001 group switches the state, so other
    // applications' data in between is passed over.
    bool inAcad = false;
    for (std::size_t i = groups().xdataStart(); i < items.size(); ++i) {
        if (items[i].code == 1001) inAcad = mdlx::arx::trimmed(items[i].value) == "ACAD";
        if (!inAcad) continue;
        // The first ACAD 1000 group is the typeface; each 1071 overwrites f, so the last one wins.
        if (items[i].code == 1000 && face.empty()) face = mdlx::wide(items[i].value);
        if (items[i].code == 1071) mdlx::dxf::parseInteger(items[i].value, f);
    }
    // Returns a fresh copy even when no description was found and face is empty.
    typeface = mdlx::arx::dupText(face.c_str());
    // Example: f = 0x3000022 gives italic and bold, charset (0x3000022 >> 8) & 0xFF = 0, pitch 2
    // and family 0x20.
    italic = (f & 0x1000000) != 0;
    bold = (f & 0x2000000) != 0;
    charset = static_cast<int>((f >> 8) & 0xFF);
    pitch = static_cast<int>(f & 0x03);
    family = static_cast<int>(f & 0xF0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const wchar_t* typeface, bool bold, bool italic,
                                                    int charset, int pitch, int family) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // Packs the inverse of font(): italic and bold with charset 0, pitch 2 and family 0x20 give
    // 0x3000022. Bits outside each mask are dropped.
    long long f = (italic ? 0x1000000 : 0) | (bold ? 0x2000000 : 0) | ((charset & 0xFF) << 8) |
                  (pitch & 0x03) | (family & 0xF0);
    auto& items = groups().items();
    std::size_t start = groups().xdataStart();
    // Removes the first ACAD section whole, up to the next 1001 or the end, before appending a
    // fresh one; any other ACAD groups on the style go with it.
    for (std::size_t i = start; i < items.size(); ++i) {
        if (items[i].code == 1001 && mdlx::arx::trimmed(items[i].value) == "ACAD") {
            std::size_t e = i + 1;
            while (e < items.size() && items[e].code != 1001) ++e;
            items.erase(items.begin() + i, items.begin() + e);
            break;
        }
    }
    // The new section always ends the group list, after any other applications' sections.
    items.push_back({1001, "ACAD"});
    items.push_back({1000, mdlx::utf8(typeface ? typeface : L"")});
    items.push_back({1071, mdlx::dxf::formatInteger(f)});
    return changed();
}

// Reads group 10 as a point and drops z; these view getters pass no section marker.
AcGePoint2d AcDbAbstractViewTableRecord::centerPoint() const {
    AcGePoint3d p = groups().point(10);
    return AcGePoint2d(p.x, p.y);
}

double AcDbAbstractViewTableRecord::height() const {
    return groups().real(40);
}

double AcDbAbstractViewTableRecord::width() const {
    return groups().real(41);
}

// Center 10/20 and size 40/41 get defaults, so a new view reads as a 1 by 1 view at the origin.
AcDbViewTableRecord::AcDbViewTableRecord() {
    initGroups("VIEW", {"AcDbSymbolTableRecord", "AcDbViewTableRecord"});
    groups().set(2, "", "AcDbViewTableRecord");
    groups().setInteger(70, 0, "AcDbViewTableRecord");
    groups().setReal(40, 1.0, "AcDbViewTableRecord");
    groups().setReal(10, 0.0, "AcDbViewTableRecord");
    groups().setReal(20, 0.0, "AcDbViewTableRecord");
    groups().setReal(41, 1.0, "AcDbViewTableRecord");
}

// x and y go to groups 10 and 20 separately, as the constructor writes them.
Acad::ErrorStatus AcDbViewTableRecord::setCenterPoint(const AcGePoint2d& p) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(10, p.x, "AcDbViewTableRecord");
    groups().setReal(20, p.y, "AcDbViewTableRecord");
    return changed();
}

Acad::ErrorStatus AcDbViewTableRecord::setHeight(double h) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(40, h, "AcDbViewTableRecord");
    return changed();
}

Acad::ErrorStatus AcDbViewTableRecord::setWidth(double w) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(41, w, "AcDbViewTableRecord");
    return changed();
}

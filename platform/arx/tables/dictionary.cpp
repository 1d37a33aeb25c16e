// Dictionaries, their iterators, and multiline styles.
#include "arx/tables/dictionary_internal.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/store_index.h"
#include "arx/tables/symbol_table_internal.h"
#include "core/fault.h"
#include "core/text.h"

// Each class gets its runtime-class members, naming its parent, and then a registration of its own
// below.
MDLX_RX_DEFINE_MEMBERS(AcDbDictionary, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbDictionaryWithDefault, AcDbDictionary)
MDLX_RX_DEFINE_MEMBERS(AcDbXrecord, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbPlotSettings, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbLayout, AcDbPlotSettings)
MDLX_RX_DEFINE_MEMBERS(AcDbGroup, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbMlineStyle, AcDbObject)
MDLX_DB_REGISTER(AcDbDictionary);
MDLX_DB_REGISTER(AcDbDictionaryWithDefault);
MDLX_DB_REGISTER(AcDbXrecord);
MDLX_DB_REGISTER(AcDbPlotSettings);
MDLX_DB_REGISTER(AcDbLayout);
MDLX_DB_REGISTER(AcDbGroup);
MDLX_DB_REGISTER(AcDbMlineStyle);

using mdlx::db::ObjectRecord;

namespace {

// The (key, object) pairs of dictionary groups.
std::vector<std::pair<std::string, ObjectRecord*>> dictEntries(
    const std::vector<mdlx::dxf::Group>& g, const mdlx::db::ObjectStore& store) {
    std::vector<std::pair<std::string, ObjectRecord*>> out;
    // When the groups contain a 100 AcDbDictionary subclass marker, only the groups that follow it
    // count, up to the next 100 marker. Keys in other subclass sections are therefore ignored.
    // Groups with no marker at all are all read.
    bool inDict = false;
    bool hasMarker = false;
    for (const auto& grp : g)
        if (grp.code == 100 && mdlx::arx::trimmed(grp.value) == "AcDbDictionary") hasMarker = true;
    std::string key;
    bool haveKey = false;
    for (const auto& grp : g) {
        // Extended data begins at 1001, and nothing after it is read as an entry.
        if (grp.code == 1001) break;
        if (grp.code == 100) inDict = mdlx::arx::trimmed(grp.value) == "AcDbDictionary";
        if (hasMarker && !inDict) continue;
        // A 3 group sets the pending key. A second 3 group before a handle replaces it, so 3 "A",
        // 3 "B", 350 "1F" yields the single pair ("B", record 1F).
        if (grp.code == 3) {
            key = grp.value;
            haveKey = true;
        } else if ((grp.code == 350 || grp.code == 360) && haveKey) {
            std::uint64_t h = 0;
            // A handle that does not parse, or that is not in the store, still yields a pair, but
            // with a null record. Every caller must check for null.
            ObjectRecord* r = AcDbHandle::parse(grp.value, h) ? store.find(h) : nullptr;
            out.emplace_back(key, r);
            haveKey = false;
        }
    }
    return out;
}

}  // namespace

namespace mdlx::arx {

// Names are compared after upperName on both sides. The first dictionary entry whose name matches
// and whose record resolved is searched for `key`. If it lacks the key, the loop goes on to later
// root entries that have the same name.
AcDbObjectId namedObjectEntry(AcDbDatabase* db, std::string_view dictName, std::string_view key) {
    if (db == nullptr) return AcDbObjectId();
    ObjectRecord* root = StoreIndex::of(db->store()).namedObjects();
    if (root == nullptr) return AcDbObjectId();
    std::string wantDict = upperName(dictName);
    for (auto& [k, r] : dictEntries(db->store().groups(*root), db->store())) {
        if (upperName(k) != wantDict || r == nullptr) continue;
        // An empty key asks for the named dictionary itself. Its erased flag is not checked here.
        if (key.empty()) return AcDbObjectId(r);
        std::string want = upperName(key);
        for (auto& [k2, r2] : dictEntries(db->store().groups(*r), db->store()))
            if (upperName(k2) == want && r2 != nullptr && !r2->erased()) return AcDbObjectId(r2);
    }
    return AcDbObjectId();
}

}  // namespace mdlx::arx

// The iterator owns its copy of the entries, so changes made to the dictionary afterwards do not
// show through it.
AcDbDictionaryIterator::AcDbDictionaryIterator(
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries)
    : entries_(std::move(entries)) {}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) {
    obj = nullptr;
    // Once past the last entry, no object is opened and eInvalidInput is returned.
    if (done()) return Acad::eInvalidInput;
    return acdbOpenObject(obj, objectId(), mode);
}

std::vector<std::pair<std::wstring, AcDbObjectId>> AcDbDictionary::entries() const {
    std::vector<std::pair<std::wstring, AcDbObjectId>> out;
    // An object with no store record has no groups, so it has no entries.
    if (record() == nullptr) return out;
    for (auto& [k, r] : dictEntries(groups().items(), database()->store())) {
        // Entries whose handle did not resolve, or whose object is erased, are dropped. The
        // indexes seen by callers are therefore positions among live entries only.
        if (r == nullptr || r->erased()) continue;
        out.emplace_back(mdlx::wide(k), AcDbObjectId(r));
    }
    return out;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObjectId& id) const {
    id.setNull();
    if (mdlx::fault::shouldFail("AcDbDictionary::getAt")) return Acad::eInvalidInput;
    if (key == nullptr) return Acad::eInvalidKey;
    // Each call rebuilds the entry list and scans it in order. With duplicate keys, the first
    // match in group order wins.
    for (auto& [k, v] : entries()) {
        if (mdlx::equalsNoCase(k, key)) {
            id = v;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
    if (mdlx::fault::shouldFail("AcDbDictionary::newIterator")) return nullptr;
    // The caller owns the returned iterator and must delete it.
    return new AcDbDictionaryIterator(entries());
}

namespace {
// kMl is the subclass marker that scopes the style's own groups. kDeg converts the stored degrees
// to radians.
constexpr const char* kMl = "AcDbMlineStyle";
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Where each element's groups start (its 49 group) within the style's groups.
std::vector<int> elementStarts(const mdlx::arx::GroupList& g) {
    // Each element opens with its 49 offset group. Only groups before the extended data are
    // scanned, so a 49 inside extended data starts no element.
    std::vector<int> out;
    const auto& items = g.items();
    std::size_t end = g.xdataStart();
    for (std::size_t i = 0; i < end; ++i)
        if (items[i].code == 49) out.push_back(static_cast<int>(i));
    return out;
}
}  // namespace

const wchar_t* AcDbMlineStyle::name() const {
    // The text is cached in name_, so the returned pointer stays valid until the next call or
    // until the object is destroyed.
    name_ = groups().wtext(2, kMl);
    return name_.c_str();
}

const wchar_t* AcDbMlineStyle::description() const {
    description_ = groups().wtext(3, kMl);
    return description_.c_str();
}

bool AcDbMlineStyle::filled() const {
    // The 70 group holds bit flags for the fill, the miters and the caps. A value of 17, for
    // example, reads as filled (bit 1) with a square start cap (bit 16).
    return groups().integer(70, kMl) & 1;
}
bool AcDbMlineStyle::showMiters() const {
    return groups().integer(70, kMl) & 2;
}
bool AcDbMlineStyle::startSquareCap() const {
    return groups().integer(70, kMl) & 16;
}
bool AcDbMlineStyle::startInnerArcs() const {
    return groups().integer(70, kMl) & 32;
}
bool AcDbMlineStyle::startRoundCap() const {
    return groups().integer(70, kMl) & 64;
}
bool AcDbMlineStyle::endSquareCap() const {
    return groups().integer(70, kMl) & 256;
}
bool AcDbMlineStyle::endInnerArcs() const {
    return groups().integer(70, kMl) & 512;
}
bool AcDbMlineStyle::endRoundCap() const {
    return groups().integer(70, kMl) & 1024;
}

AcCmColor AcDbMlineStyle::fillColor() const {
    // The fill colour's groups come before the first element.
    const auto& items = groups().items();
    // If no 62 or 420 group comes before the first element, the colour is built from index 256 and
    // true colour -1. When a code repeats, its last occurrence wins.
    long long index = 256;
    long trueColor = -1;
    for (std::size_t i = 0; i < items.size() && items[i].code != 49 && items[i].code != 1001; ++i) {
        long long v = 0;
        if (items[i].code == 62 && mdlx::dxf::parseInteger(items[i].value, v)) index = v;
        if (items[i].code == 420 && mdlx::dxf::parseInteger(items[i].value, v))
            trueColor = static_cast<long>(v);
    }
    return AcCmColor::fromGroups(static_cast<int>(index), trueColor);
}

// Every 420 before the first element is removed, and each 62 there is rewritten. A true colour is
// inserted right after its 62. If no 62 exists, no colour is written, but changed() still runs.
Acad::ErrorStatus AcDbMlineStyle::setFillColor(const AcCmColor& color) {
    if (mdlx::fault::shouldFail("AcDbMlineStyle::setFillColor")) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    auto& items = groups().items();
    // The fill colour's index (62) and, for a true colour, its value (420) right after it.
    for (std::size_t i = 0; i < items.size() && items[i].code != 49; ++i) {
        if (items[i].code == 420) {
            // Stepping i back makes the next pass look at the group that moved into this slot. At
            // index 0 the unsigned wrap is undone by the loop's ++i.
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        if (items[i].code != 62) continue;
        items[i].value = mdlx::dxf::formatInteger(color.colorIndex());
        if (color.trueColor() >= 0)
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(++i),
                         {420, mdlx::dxf::formatInteger(color.trueColor())});
    }
    return changed();
}

double AcDbMlineStyle::startAngle() const {
    // A missing 51 or 52 group counts as 90 degrees, which gives π/2.
    return groups().real(51, kMl, 90.0) * kDeg;
}
double AcDbMlineStyle::endAngle() const {
    return groups().real(52, kMl, 90.0) * kDeg;
}

int AcDbMlineStyle::numElements() const {
    return static_cast<int>(elementStarts(groups()).size());
}

Acad::ErrorStatus AcDbMlineStyle::getElementAt(int elem, double& offset, AcCmColor& color,
                                               AcDbObjectId& linetypeId) const {
    if (mdlx::fault::shouldFail("AcDbMlineStyle::getElementAt")) return Acad::eInvalidIndex;
    std::vector<int> starts = elementStarts(groups());
    if (elem < 0 || elem >= static_cast<int>(starts.size())) return Acad::eInvalidIndex;
    const auto& items = groups().items();
    // An element runs to the next element's 49 group, or for the last element to the start of the
    // extended data. With 49 groups at 10 and 14 and extended data at 20, element 0 covers 10 to
    // 13 and element 1 covers 14 to 19.
    std::size_t end =
        elem + 1 < static_cast<int>(starts.size()) ? starts[elem + 1] : groups().xdataStart();
    offset = 0.0;
    // A value the element's groups leave out keeps its default: offset 0, index 256, no true
    // colour.
    long long index = 256;
    long trueColor = -1;
    std::string linetype;
    for (std::size_t i = starts[elem]; i < end; ++i) {
        long long v = 0;
        if (items[i].code == 49) mdlx::dxf::parseReal(items[i].value, offset);
        if (items[i].code == 62 && mdlx::dxf::parseInteger(items[i].value, v)) index = v;
        if (items[i].code == 420 && mdlx::dxf::parseInteger(items[i].value, v))
            trueColor = static_cast<long>(v);
        if (items[i].code == 6) linetype = items[i].value;
    }
    color = AcCmColor::fromGroups(static_cast<int>(index), trueColor);
    // The linetype id comes from looking up the 6 group's name in the LTYPE table.
    linetypeId = AcDbObjectId(mdlx::arx::findTableRecord(database(), "LTYPE", linetype));
    return Acad::eOk;
}

// Only groups the element already has are rewritten: 49, 62 and 6 are never added. A null
// linetypeId leaves the 6 group as it is.
Acad::ErrorStatus AcDbMlineStyle::setElement(int elem, double offset, const AcCmColor& color,
                                             AcDbObjectId linetypeId) {
    if (mdlx::fault::shouldFail("AcDbMlineStyle::setElement")) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    std::vector<int> starts = elementStarts(groups());
    if (elem < 0 || elem >= static_cast<int>(starts.size())) return Acad::eInvalidIndex;
    auto& items = groups().items();
    std::size_t end =
        elem + 1 < static_cast<int>(starts.size()) ? starts[elem + 1] : groups().xdataStart();
    for (std::size_t i = starts[elem]; i < end; ++i) {
        // A true colour (420 after the index) goes with the colour it belonged to.
        if (items[i].code == 420) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i--));
            // The erase shrinks the element's range, so end moves back with it to stay on the next
            // element's first group.
            --end;
            continue;
        }
        if (items[i].code == 49) items[i].value = mdlx::dxf::formatReal(offset);
        if (items[i].code == 62) {
            items[i].value = mdlx::dxf::formatInteger(color.colorIndex());
            if (color.trueColor() >= 0) {
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(++i),
                             {420, mdlx::dxf::formatInteger(color.trueColor())});
                // The inserted 420 widens the range. i already points at it, so the erase branch
                // on the next pass does not remove it.
                ++end;
            }
        }
        if (items[i].code == 6 && !linetypeId.isNull())
            items[i].value = mdlx::arx::recordName(*linetypeId.record());
    }
    return changed();
}

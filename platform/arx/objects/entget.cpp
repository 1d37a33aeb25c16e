// Building entity data lists and extended data lists from an object's groups.
#include "arx/objects/entget_internal.h"

#include <cstring>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/lisp/list_texts.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/canonical_entity.h"
#include "arx/objects/db_object.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/entity_layouts.h"
#include "arx/objects/list_numbers.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/release_spellings.h"
#include "arx/objects/section_layout.h"
#include "arx/objects/store_index.h"
#include "arx/objects/text_escapes.h"
#include "core/fault.h"
#include "core/text.h"

using mdlx::arx::GroupValue;
using mdlx::db::ObjectRecord;

namespace {

void nameOf(const ObjectRecord* r, std::int64_t* name) {
    name[0] = reinterpret_cast<std::int64_t>(r);
    name[1] = r == nullptr ? 0 : reinterpret_cast<std::int64_t>(r->database);
}

ObjectRecord* recordOf(const std::int64_t* name) {
    if (name == nullptr || name[0] == 0) return nullptr;
    auto* r = reinterpret_cast<ObjectRecord*>(name[0]);
    if (reinterpret_cast<std::int64_t>(r->database) != name[1]) return nullptr;
    return r;
}

// How a group's text goes into a buffer, by its code.
enum class Listed : unsigned char {
    kPoint,      // x, joined with the y and z that follow
    kReference,  // a handle, as the name of the object it refers to
    kText,
    kReal,
    kShort,
    kLong,
    kInt64,
    kBinary,
    kName,
    kSkip,  // no buffer can carry its text safely
};

Listed computeListed(int code) {
    if (mdlx::dxf::isPointCode(code)) return Listed::kPoint;
    if (mdlx::dxf::isReferenceCode(code)) return Listed::kReference;
    GroupValue kind = mdlx::arx::groupValueOf(code);
    if (kind == GroupValue::Point) kind = GroupValue::Real;  // a lone y or z, 38, 39
    if (kind == GroupValue::Invalid) {
        mdlx::dxf::GroupType t = mdlx::dxf::groupType(code);
        kind = t == mdlx::dxf::GroupType::kDouble ? GroupValue::Real
               : mdlx::dxf::isIntegerType(t)      ? GroupValue::Long
                                                  : GroupValue::None;
    }
    switch (kind) {
        case GroupValue::Text:
            return Listed::kText;
        case GroupValue::Real:
            return Listed::kReal;
        case GroupValue::Short:
            return Listed::kShort;
        case GroupValue::Long:
            return Listed::kLong;
        case GroupValue::Int64:
            return Listed::kInt64;
        case GroupValue::Binary:
            return Listed::kBinary;
        case GroupValue::Name:
            return Listed::kName;
        default:
            return Listed::kSkip;
    }
}

// Every group of every list asks: the drawing codes are answered from a table made once.
constexpr int kListedCodes = 1072;
const Listed* listedTable() {
    struct Table {
        Listed listed[kListedCodes];
        Table() {
            for (int c = 0; c < kListedCodes; ++c) listed[c] = computeListed(c);
        }
    };
    static const Table table;
    return table.listed;
}

// Appends buffers to a list kept by its tail.
class ListBuilder {
public:
    resbuf* head = nullptr;

    resbuf* add(int code) {
        auto* rb = new resbuf;
        std::memset(rb, 0, sizeof *rb);
        rb->restype = static_cast<short>(code);
        *tail_ = rb;
        tail_ = &rb->rbnext;
        return rb;
    }
    void text(int code, std::string_view value) {
        add(code)->resval.rstring = mdlx::arx::listText(value);
    }
    void name(int code, const ObjectRecord* r) { nameOf(r, add(code)->resval.rlname); }
    Listed listedOf(int code) const {
        return code >= 0 && code < kListedCodes ? listed_[code] : computeListed(code);
    }

private:
    resbuf** tail_ = &head;
    const Listed* listed_ = listedTable();
};

// Whether a name equals `upper` (upper case) as the host compares names: ASCII letters in
// either case.
bool sameNameAs(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Whether `owner` is the model space block: nearly every list asks of the same owner, so the
// run of the last owner found to be model space is kept and the question is one comparison.
// The answer follows from the run alone (type and name), so a copy of it is the key.
bool ownedByModelSpace(const ObjectRecord& owner) {
    static std::string lastModelSpace;  // the host's one thread reads lists
    const std::string_view run = owner.groups;
    if (!run.empty() && run.size() == lastModelSpace.size() &&
        std::memcmp(run.data(), lastModelSpace.data(), run.size()) == 0)
        return true;
    if (owner.type() != "BLOCK_RECORD" ||
        !sameNameAs(mdlx::arx::trimmed(mdlx::arx::recordValue(owner, 2)), "*MODEL_SPACE"))
        return false;
    lastModelSpace.assign(run.data(), run.size());
    return true;
}

// Converts the group at `i` to a buffer (a point's x with the y and z right after it, joined)
// and gives the index after what it took; `store` resolves handles. Groups whose text no
// buffer can carry are passed over.
template <class Group>
std::size_t addGroup(ListBuilder& out, const std::vector<Group>& g, std::size_t i, std::size_t end,
                     const mdlx::db::ObjectStore* store) {
    const Group& grp = g[i];
    const int code = grp.code;
    const Listed listed = out.listedOf(code);
    if (listed == Listed::kPoint) {
        resbuf* rb = out.add(code);
        mdlx::arx::listReal(grp.value, rb->resval.rpoint[0]);
        ++i;
        if (i < end && g[i].code == code + 10) {
            mdlx::arx::listReal(g[i].value, rb->resval.rpoint[1]);
            ++i;
            if (i < end && g[i].code == code + 20) {
                mdlx::arx::listReal(g[i].value, rb->resval.rpoint[2]);
                ++i;
            }
        }
        return i;
    }
    ++i;
    switch (listed) {
        case Listed::kText:
            out.text(code, grp.value);
            break;
        case Listed::kReal:
            mdlx::arx::listReal(grp.value, out.add(code)->resval.rreal);
            break;
        case Listed::kShort: {
            long long v = 0;
            mdlx::arx::listInteger(grp.value, v);
            out.add(code)->resval.rint = static_cast<short>(v);
            break;
        }
        case Listed::kLong: {
            long long v = 0;
            mdlx::arx::listInteger(grp.value, v);
            out.add(code)->resval.rlong = static_cast<std::int32_t>(v);
            break;
        }
        case Listed::kInt64: {
            long long v = 0;
            mdlx::dxf::parseInteger(grp.value, v);
            out.add(code)->resval.mnInt64 = v;
            break;
        }
        case Listed::kBinary: {
            std::string_view hex = mdlx::arx::trimmed(grp.value);
            resbuf* rb = out.add(code);
            std::size_t n = hex.size() / 2;
            rb->resval.rbinary.clen = static_cast<short>(n);
            rb->resval.rbinary.buf = new char[n > 0 ? n : 1];
            for (std::size_t k = 0; k < n; ++k)
                rb->resval.rbinary.buf[k] =
                    static_cast<char>(hexDigit(hex[2 * k]) * 16 + hexDigit(hex[2 * k + 1]));
            break;
        }
        case Listed::kReference:
        case Listed::kName: {
            std::uint64_t h = 0;
            const ObjectRecord* target = nullptr;
            if (store != nullptr && AcDbHandle::parse(grp.value, h) && h != 0)
                target = store->find(h);
            out.name(code, target);
            break;
        }
        default:
            break;
    }
    return i;
}

// Converts the groups [i, end) but those at `skip1` and `skip2` to buffers.
template <class Group>
void addGroups(ListBuilder& out, const std::vector<Group>& g, std::size_t i, std::size_t end,
               const mdlx::db::ObjectStore* store, std::size_t skip1 = kNone,
               std::size_t skip2 = kNone) {
    while (i < end) {
        if (i == skip1 || i == skip2)
            ++i;
        else
            i = addGroup(out, g, i, end, store);
    }
}

// Buffers of a section laid out in one pass (section_layout.h): its groups as they stand and
// the defaults the host fills in.
template <class Group>
class ListSink {
public:
    ListSink(ListBuilder& out, const std::vector<Group>& g, std::size_t end,
             const mdlx::db::ObjectStore* store)
        : out_(out), g_(g), end_(end), store_(store) {}

    void group(std::size_t index) {
        if (index < next_) return;  // the y or z of a point already given
        next_ = addGroup(out_, g_, index, end_, store_);
    }
    // An angle the file gives in degrees (a real group of its own), listed in radians.
    void angle(std::size_t index) {
        double degrees = 0;
        mdlx::arx::listReal(g_[index].value, degrees);
        out_.add(g_[index].code)->resval.rreal = mdlx::arx::listedAngle(degrees);
        next_ = index + 1;
    }
    void fill(const mdlx::arx::EntityLayout& layout, std::size_t index) {
        const mdlx::arx::LayoutSlot& slot = layout.slots[index];
        const double* n = mdlx::arx::defaultNumbers(layout, index);
        if (mdlx::dxf::isPointCode(slot.code)) {
            resbuf* rb = out_.add(slot.code);
            for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = n[k];
            return;
        }
        switch (mdlx::arx::groupValueOf(slot.code)) {
            case GroupValue::Text:
                out_.text(slot.code, slot.value);
                break;
            case GroupValue::Point:
            case GroupValue::Real:
                out_.add(slot.code)->resval.rreal = n[0];
                break;
            case GroupValue::Short:
                out_.add(slot.code)->resval.rint = static_cast<short>(n[0]);
                break;
            case GroupValue::Long:
                out_.add(slot.code)->resval.rlong = static_cast<std::int32_t>(n[0]);
                break;
            case GroupValue::Int64:
                out_.add(slot.code)->resval.mnInt64 = static_cast<long long>(n[0]);
                break;
            case GroupValue::Name:
                out_.name(slot.code, nullptr);  // a default reference is the null one
                break;
            default:
                break;
        }
    }

private:
    ListBuilder& out_;
    const std::vector<Group>& g_;
    std::size_t end_;
    const mdlx::db::ObjectStore* store_;
    std::size_t next_ = 0;
};

// The [begin, end) ranges of each application's extended data.
struct AppRange {
    std::string app;
    std::size_t begin;
    std::size_t end;
};

template <class GroupT>
std::vector<AppRange> appRanges(const std::vector<GroupT>& g, std::size_t start) {
    std::vector<AppRange> out;
    for (std::size_t i = start; i < g.size(); ++i) {
        if (g[i].code == 1001) {
            if (!out.empty()) out.back().end = i;
            out.push_back({std::string(mdlx::arx::trimmed(g[i].value)), i, g.size()});
        }
    }
    return out;
}

bool appMatches(const std::string& app, const wchar_t* wanted) {
    if (wanted == nullptr || std::wcscmp(wanted, L"*") == 0) return true;
    return mdlx::equalsNoCase(mdlx::wide(app), wanted);
}

template <class Group>
void addXdata(ListBuilder& out, const std::vector<Group>& g, std::size_t start, const wchar_t* app,
              const mdlx::db::ObjectStore* store) {
    for (const AppRange& r : appRanges(g, start)) {
        if (!appMatches(r.app, app)) continue;
        // 1005 handles stay texts in extended data: no store for name resolution here.
        (void)store;
        addGroups(out, g, r.begin, r.end, nullptr);
    }
}

// The data list of `r` from its groups `g`: in the canonical form already (`inOrder` false),
// or as stored, their sections then laid out in one pass; null with `general` set when a
// section needs the general layout (CanonicalGroups) after all.
template <class Group>
resbuf* listOf(const ObjectRecord* r, const std::vector<Group>& g, const resbuf* apps,
               bool withXdata, bool inOrder, bool& general) {
    general = false;
    if (g.empty()) return nullptr;
    const mdlx::db::ObjectStore& store = r->database->store();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(*r);
    const ObjectRecord* owner = index.ownerOf(*r);
    const std::string_view type = mdlx::arx::trimmed(g[0].value);
    const int handleCode = type == "DIMSTYLE" ? 105 : 5;

    std::size_t xstart = g.size();
    bool has102 = false;
    int ownerAt = -1;
    int handleAt = -1;
    int entityMarkerAt = -1;
    bool has67 = false, has410 = false;
    int depth = 0;
    for (std::size_t i = 1; i < g.size(); ++i) {
        int c = g[i].code;
        if (c == 1001) {
            xstart = i;
            break;
        }
        if (c == 102) {
            has102 = true;
            if (!g[i].value.empty() && g[i].value[0] == '{') ++depth;
            if (!g[i].value.empty() && g[i].value[0] == '}' && depth > 0) --depth;
            continue;
        }
        if (depth > 0) continue;
        if (c == 330 && ownerAt < 0) ownerAt = static_cast<int>(i);
        if (c == handleCode && handleAt < 0) handleAt = static_cast<int>(i);
        if (c == 100 && entityMarkerAt < 0 && mdlx::arx::trimmed(g[i].value) == "AcDbEntity")
            entityMarkerAt = static_cast<int>(i);
        if (c == 67) has67 = true;
        if (c == 410) has410 = true;
    }

    ListBuilder out;
    out.name(-1, r);
    out.text(0, type);
    std::size_t skip1 = kNone, skip2 = kNone;  // the owner and handle, already given
    if (!has102) {
        if (ownerAt >= 0) skip1 = static_cast<std::size_t>(ownerAt);
        if (owner != nullptr || ownerAt >= 0) out.name(330, owner);
        if (handleAt >= 0) {
            skip2 = static_cast<std::size_t>(handleAt);
            out.text(handleCode, g[handleAt].value);
        }
    }
    // Entities directly in a layout carry their space and layout name.
    bool inLayout = false;
    bool paper = false;
    std::string_view layoutName;
    if (owner != nullptr && entityMarkerAt >= 0 && ownedByModelSpace(*owner)) {
        inLayout = true;
        layoutName = "Model";
    } else if (owner != nullptr && owner->type() == "BLOCK_RECORD" && entityMarkerAt >= 0) {
        const std::string_view btrName = mdlx::arx::trimmed(mdlx::arx::recordValue(*owner, 2));
        if (sameNameAs(btrName, "*MODEL_SPACE")) {
            inLayout = true;
            layoutName = "Model";
        } else if (btrName.size() >= 12 && sameNameAs(btrName.substr(0, 12), "*PAPER_SPACE")) {
            inLayout = true;
            paper = true;
            std::uint64_t h = 0;
            if (AcDbHandle::parse(mdlx::arx::recordValue(*owner, 340), h)) {
                if (const ObjectRecord* layout = store.find(h))
                    layoutName = mdlx::arx::trimmed(mdlx::arx::recordValue(*layout, 1));
            }
        }
    }
    if (inOrder && entityMarkerAt < 0) {  // no entity section to lay out: the general way
        acutRelRb(out.head);
        general = true;
        return nullptr;
    }
    const std::size_t at = static_cast<std::size_t>(entityMarkerAt) + 1;
    if (inLayout && (!has67 || (!has410 && !layoutName.empty()))) {
        addGroups(out, g, 1, at, &store, skip1, skip2);
        if (!has67) out.add(67)->resval.rint = paper ? 1 : 0;
        if (!has410 && !layoutName.empty()) out.text(410, layoutName);
    } else {
        addGroups(out, g, 1, inOrder ? at : xstart, &store, skip1, skip2);
    }
    if (inOrder) {
        // Section by section from the entity's own: each by its layout where it has one.
        mdlx::arx::SectionOccurrences occurrences;
        for (std::size_t m = at - 1; m < xstart;) {
            std::size_t end = m + 1;
            while (end < xstart && g[end].code != 100) ++end;
            const std::string_view marker = mdlx::arx::trimmed(g[m].value);
            const int occurrence = occurrences.next(marker);
            if (m >= at) addGroup(out, g, m, end, &store);  // the marker
            const mdlx::arx::EntityLayout* layout = mdlx::arx::findLayout(type, marker, occurrence);
            if (layout == nullptr) {
                addGroups(out, g, m + 1, end, &store, skip1, skip2);
            } else {
                ListSink<Group> sink(out, g, end, &store);
                if (!mdlx::arx::layOutInOrder(g, m + 1, end, *layout, &store, sink)) {
                    acutRelRb(out.head);
                    general = true;
                    return nullptr;
                }
            }
            m = end;
        }
    } else if (at < xstart && inLayout && (!has67 || (!has410 && !layoutName.empty()))) {
        addGroups(out, g, at, xstart, &store, skip1, skip2);
    }
    if (withXdata) {
        ListBuilder x;
        for (const resbuf* a = apps; a != nullptr; a = a->rbnext) {
            if (a->restype != RTSTR || a->resval.rstring == nullptr) continue;
            addXdata(x, g, xstart, a->resval.rstring, &store);
        }
        if (x.head != nullptr) {
            out.add(-3);
            resbuf* last = out.head;
            while (last->rbnext != nullptr) last = last->rbnext;
            last->rbnext = x.head;
        }
    }
    return out.head;
}

// Whether the stored groups `g` of an entity can be laid out section by section in one pass:
// no release spelling to bring to one form, an AcDbEntity section without proxy graphics, no
// section the host adds, no extended data in the list, no text with \U+ escapes.
// `run`, when not empty, is the run the groups were read from.
template <class Group>
bool laidOutInOnePass(const std::vector<Group>& g, bool withXdata, std::string_view run) {
    if (g.empty()) return false;
    const std::string_view type = mdlx::arx::trimmed(g[0].value);
    const bool extendedData = g.back().code >= 1000;
    if (mdlx::arx::trailingSection(type) != nullptr || (withXdata && extendedData)) return false;
    std::size_t i = 1;
    while (i < g.size() && g[i].code != 100) ++i;
    if (i == g.size() || mdlx::arx::trimmed(g[i].value) != "AcDbEntity") return false;
    for (++i; i < g.size() && g[i].code != 100 && g[i].code < 1000; ++i)
        if (g[i].code == 92 || g[i].code == 160) return false;
    bool chunkedText = false;
    if (type == "MTEXT") {
        for (; i < g.size() && g[i].code < 1000 && !chunkedText; ++i)
            chunkedText = g[i].code == 3 || (g[i].code == 1 && g[i].value.size() > 250);
    }
    bool plainGradient = false;
    if (type == "HATCH") {
        for (; i < g.size() && g[i].code < 1000 && !plainGradient; ++i)
            plainGradient = g[i].code == 450 && mdlx::arx::trimmed(g[i].value) == "0";
    }
    if (mdlx::arx::mayNeedRespelling(type, extendedData, chunkedText, plainGradient)) return false;
    // A text with \U+ escapes is decoded in the canonical form. Most runs hold no backslash
    // at all (a code or length byte may be one), which one search of the run tells.
    if (!run.empty() && run.find('\\') == std::string_view::npos) return true;
    for (const Group& group : g)
        if (group.value.find('\\') != std::string_view::npos &&
            mdlx::arx::holdsUnicodeEscape(group.value))
            return false;
    return true;
}

// The list is built from the canonical form of the groups (canonical_entity.h); the stored
// groups stay as the file spelled them. Most entities need no more than their sections laid
// out in one pass; the others are brought to the canonical form first.
template <class Group>
resbuf* entityListOf(const ObjectRecord* r, const std::vector<Group>& stored, const resbuf* apps,
                     bool withXdata, std::string_view run = {}) {
    bool general = true;
    if (laidOutInOnePass(stored, withXdata, run)) {
        resbuf* list = listOf(r, stored, apps, withXdata, true, general);
        if (!general) return list;
    }
    mdlx::arx::CanonicalGroups canonical(mdlx::arx::groupViews(stored), &r->database->store());
    return listOf(r, canonical.groups(), apps, withXdata, false, general);
}

resbuf* entityList(const ObjectRecord* r, const resbuf* apps, bool withXdata) {
    if (r == nullptr || r->database == nullptr || r->groups.empty() ||
        (r->flags & ObjectRecord::kPlaceholder) != 0)
        return nullptr;
    // An object open in memory shows its groups (open for write, its working copy); a closed
    // one's are read from its run in place.
    AcDbObject* open = mdlx::arx::openObjectOf(r);
    if (open != nullptr && open->groupsDecoded())
        return entityListOf(r, open->groups().items(), apps, withXdata);
    const mdlx::arx::RunViews views(r->groups);
    return entityListOf(r, views.get(), apps, withXdata, r->groups);
}

}  // namespace

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
    objName[0] = objName[1] = 0;
    if (mdlx::fault::shouldFail("acdbGetAdsName")) return Acad::eInvalidInput;
    if (objId.isNull()) return Acad::eNullObjectId;
    nameOf(objId.record(), objName);
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
    objId.setNull();
    if (mdlx::fault::shouldFail("acdbGetObjectId")) return Acad::eInvalidAdsName;
    if (objName == nullptr) return Acad::eInvalidAdsName;
    // A null name (a reference to nothing in an entity data list) is the null id.
    if (objName[0] == 0 && objName[1] == 0) return Acad::eOk;
    ObjectRecord* r = recordOf(objName);
    if (r == nullptr) return Acad::eInvalidAdsName;
    objId = AcDbObjectId(r);
    return Acad::eOk;
}

resbuf* acdbEntGet(const ads_name ent) {
    if (mdlx::fault::shouldFail("acdbEntGet")) return nullptr;
    return entityList(recordOf(ent), nullptr, false);
}

resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) {
    if (mdlx::fault::shouldFail("acdbEntGetX")) return nullptr;
    return entityList(recordOf(ent), apps, true);
}

namespace mdlx::arx {

resbuf* extendedDataList(const AcDbObject& obj, const wchar_t* app) {
    const db::ObjectRecord* r = obj.record();
    std::vector<dxf::GroupView> groups;
    if (!obj.groupsDecoded() && r != nullptr) {
        // Read in place: the run's last group tells whether there is any extended data.
        dxf::GroupCursor cursor(r->groups);
        dxf::GroupView g, last;
        while (cursor.next(g)) last = g;
        if (last.code < 1000) return nullptr;
        groups = groupViews(r->groups);
    } else {
        groups = groupViews(obj.groups().items());
    }
    if (groups.empty() || groups.back().code < 1000) return nullptr;  // no extended data
    CanonicalGroups canonical(std::move(groups), r != nullptr && r->database != nullptr
                                                     ? &r->database->store()
                                                     : nullptr);
    ListBuilder out;
    addXdata(out, canonical.groups(), canonical.xdataStart(), app, nullptr);
    return out.head;
}

Acad::ErrorStatus replaceExtendedData(AcDbObject& obj, const resbuf* xdata) {
    auto& g = obj.groups().items();
    // Split the new data by application.
    std::vector<std::pair<std::string, std::vector<dxf::Group>>> apps;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
        int code = rb->restype;
        if (code == 1001) {
            apps.push_back({mdlx::utf8(rb->resval.rstring ? rb->resval.rstring : L""), {}});
            continue;
        }
        if (apps.empty()) return Acad::eInvalidResBuf;
        auto& out = apps.back().second;
        if (dxf::isPointCode(code)) {
            for (int k = 0; k < 3; ++k)
                out.push_back({code + 10 * k, dxf::formatReal(rb->resval.rpoint[k])});
            continue;
        }
        switch (groupValueOf(code)) {
            case GroupValue::Text:
                out.push_back({code, mdlx::utf8(rb->resval.rstring ? rb->resval.rstring : L"")});
                break;
            case GroupValue::Real:
                out.push_back({code, dxf::formatReal(rb->resval.rreal)});
                break;
            case GroupValue::Short:
                out.push_back({code, dxf::formatInteger(rb->resval.rint)});
                break;
            case GroupValue::Long:
                out.push_back({code, dxf::formatInteger(rb->resval.rlong)});
                break;
            case GroupValue::Binary: {
                static const char* digits = "0123456789ABCDEF";
                std::string hex;
                for (int k = 0; k < rb->resval.rbinary.clen; ++k) {
                    unsigned char b = static_cast<unsigned char>(rb->resval.rbinary.buf[k]);
                    hex += digits[b >> 4];
                    hex += digits[b & 15];
                }
                out.push_back({code, hex});
                break;
            }
            default:
                return Acad::eInvalidResBuf;
        }
    }
    std::size_t start = obj.groups().xdataStart();
    for (auto& [app, groups] : apps) {
        for (const AppRange& r : appRanges(g, start)) {
            if (mdlx::equalsNoCase(mdlx::wide(r.app), mdlx::wide(app))) {
                g.erase(g.begin() + r.begin, g.begin() + r.end);
                break;
            }
        }
        if (groups.empty()) continue;  // a 1001 alone removes that application's data
        g.push_back({1001, app});
        g.insert(g.end(), groups.begin(), groups.end());
    }
    return obj.changed();
}

}  // namespace mdlx::arx

// Finding the sub-entities of complex entities by file order and linking them to their parent.
#include "arx/db/complex_entities.h"

#include "arx/dxf/group_blob.h"
#include "arx/dxf/number_text.h"

namespace mdlx::db {
namespace {

// Whether an INSERT announces attributes: its own 66 group (not one of an application's
// 102 group or of its extended data) is a non-zero number.
bool attributesFollow(const ObjectRecord& r) {
    dxf::OwnGroupCursor cur(r.groups);
    dxf::GroupView g;
    while (cur.next(g)) {
        if (g.code == 66) {
            long long follows = 0;
            return dxf::parseInteger(g.value, follows) && follows != 0;
        }
    }
    return false;
}

// Whether `r` is on the owner chain of `from` (or is `from`). The chain is walked at most
// `limit` steps, which bounds it should a crafted file have made it circular.
bool onOwnerChain(const ObjectRecord* r, const ObjectRecord* from, std::size_t limit) {
    for (; from != nullptr && limit > 0; from = from->owner, --limit)
        if (from == r) return true;
    return false;
}

}  // namespace

bool isSubEntityType(std::string_view type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

ObjectRecord* SequenceScan::parentOf(ObjectRecord* r) {
    std::string_view type = r->type();
    if (head_ != nullptr && isSubEntityType(type)) {
        ObjectRecord* parent = head_;
        if (type == "SEQEND") head_ = nullptr;
        return parent;
    }
    head_ = nullptr;
    if (type == "POLYLINE" || (type == "INSERT" && attributesFollow(*r))) head_ = r;
    return nullptr;
}

void linkSubEntities(ObjectStore& store) {
    for (Section& section : store.sections()) {
        if (section.name != "BLOCKS" && section.name != "ENTITIES") continue;
        SequenceScan scan;
        for (ObjectRecord* r : section.objects) {
            ObjectRecord* parent = scan.parentOf(r);
            if (parent != nullptr && !onOwnerChain(r, parent, store.size())) r->owner = parent;
        }
    }
}

}  // namespace mdlx::db

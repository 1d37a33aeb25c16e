// Complex entities: which VERTEX, ATTRIB and SEQEND entities belong to which parent.
//
// A POLYLINE, or an INSERT whose 66 group is not 0, is followed in its block or section by
// its sub-entities (VERTEX or ATTRIB) and a closing SEQEND. They belong to it by that place
// in the file, whatever owner their 330 group names: some writers name the parent, others
// the block table record of the layout, files without handles name none. The structure is
// decided once, when a drawing is read: each sub-entity gets its parent as the owner the
// store keeps (its groups stay as read), so that erasing, writing and copying a parent,
// which follow the owner chain, take its sub-entities with it.
#pragma once

#include <string_view>

#include "arx/db/object_store.h"

namespace mdlx::db {

// VERTEX, ATTRIB or SEQEND.
bool isSubEntityType(std::string_view type);

// Follows the entities of one block or section in file order.
class SequenceScan {
public:
    // Call with every object of the block or section in order. Answers the parent `r`
    // belongs to, or null when it is no sub-entity (a parent, another entity, a BLOCK or
    // ENDBLK, or a VERTEX, ATTRIB or SEQEND that follows no parent).
    ObjectRecord* parentOf(ObjectRecord* r);
    // Forgets the open parent: the next block or section begins.
    void reset() { head_ = nullptr; }

private:
    ObjectRecord* head_ = nullptr;
};

// Makes every sub-entity of the BLOCKS and ENTITIES sections owned by its parent. A file
// that would make an object own itself through its owners that way (a parent that names
// one of its own sub-entities its owner) keeps the owner it gave.
void linkSubEntities(ObjectStore& store);

}  // namespace mdlx::db

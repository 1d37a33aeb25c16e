// AcDbObjectIterator: a walk over the vertices of a polyline or the attributes of a block
// reference.
//
// The iterator takes the list of sub-entities when it is made and checks at every position
// whether the one there is erased, so erasing and un-erasing while walking is safe. It
// starts on the first sub-entity that is not erased (when skipping them); `done` is true
// past the last.
#pragma once

#include <vector>

#include "arx/db/object_id.h"
#include "arx/objects/acdb_enums.h"

class AcDbEntity;

namespace mdlx::db {
struct ObjectRecord;
}

class AcDbObjectIterator {
public:
    // Ours: over `items` (the sub-entities, SEQEND excluded).
    explicit AcDbObjectIterator(std::vector<mdlx::db::ObjectRecord*> items);

    bool done() const;
    void start(bool atEnd = false);
    void step(bool backwards = false, bool skipErasedObjects = true);
    AcDbObjectId objectId() const;
    // The current sub-entity, opened for read by the iterator's owner; the caller closes it.
    AcDbEntity* entity();

private:
    void skipErased(bool backwards);

    std::vector<mdlx::db::ObjectRecord*> items_;
    long pos_ = 0;
};

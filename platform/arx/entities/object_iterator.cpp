// Walking the sub-entities of a polyline or block reference.
#include "arx/entities/object_iterator.h"

#include "arx/db/object_record.h"
#include "arx/entities/entity.h"
#include "arx/objects/open_object.h"

AcDbObjectIterator::AcDbObjectIterator(std::vector<mdlx::db::ObjectRecord*> items)
    : items_(std::move(items)) {
    // Starting here means a new iterator already stands on the first sub-entity that is not
    // erased, so no separate start call is needed. With an empty list, pos_ stays 0 and done() is
    // true at once.
    start();
}

bool AcDbObjectIterator::done() const {
    // pos_ is signed so that a backward walk can step to -1, below the first item. Running off
    // either end counts as done.
    return pos_ < 0 || pos_ >= static_cast<long>(items_.size());
}

void AcDbObjectIterator::skipErased(bool backwards) {
    while (!done() && items_[pos_]->erased()) pos_ += backwards ? -1 : 1;
}

void AcDbObjectIterator::start(bool atEnd) {
    // A backward start on an empty list sets pos_ to -1, so the walk is done at once, just as a
    // forward start on an empty list is.
    pos_ = atEnd ? static_cast<long>(items_.size()) - 1 : 0;
    skipErased(atEnd);
}

void AcDbObjectIterator::step(bool backwards, bool skipErasedObjects) {
    // Stepping from a done position does nothing, so a walk that ran off one end can only begin
    // again through start().
    if (done()) return;
    pos_ += backwards ? -1 : 1;
    if (skipErasedObjects) skipErased(backwards);
}

AcDbObjectId AcDbObjectIterator::objectId() const {
    // Past either end this gives a default id rather than reading outside items_.
    return done() ? AcDbObjectId() : AcDbObjectId(items_[pos_]);
}

AcDbEntity* AcDbObjectIterator::entity() {
    AcDbEntity* ent = nullptr;
    if (done()) return nullptr;
    acdbOpenAcDbEntity(ent, objectId(), AcDb::kForRead, true);
    return ent;
}

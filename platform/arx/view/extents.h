// The extents of a drawing's model space: the smallest box in world coordinates that holds
// every point of every entity (block references by the extents of their blocks, circles
// and arcs with their radius, text with an estimate of its size). Lines without an end
// (XLINE, RAY) do not count.
//
// Zooms, legends and pictures ask for the extents of one drawing state many times; the
// answer is remembered per store and worked out again only once the store has been edited
// (ObjectStore::edits).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}
namespace mdlx::arx {
class StoreIndex;
}

namespace mdlx::arx::view {

// False when the model space holds nothing with a position.
bool modelSpaceExtents(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max);

// Entities appended to the end of model space with the extents kept up to date: made right
// before the appending, it has the extents found (or remembered) as they are; done(), right
// after, grows them by the entities added since, in their order, which gives the extents a
// walk over all of model space would, and remembers them as the store's in its new state. In
// between only entities may be appended to model space and records that count for nothing in
// the extents (layers, styles) be added or changed: anything else would leave the extents
// remembered wrong. Without done() the extents are found again on the next call.
class ModelSpaceAppend {
public:
    explicit ModelSpaceAppend(AcDbDatabase& db);
    ModelSpaceAppend(const ModelSpaceAppend&) = delete;
    ModelSpaceAppend& operator=(const ModelSpaceAppend&) = delete;
    // The extents before the appending, as modelSpaceExtents gives them.
    bool found(AcGePoint3d& min, AcGePoint3d& max) const;
    void done();

private:
    AcDbDatabase& db_;
    bool found_ = false;
    AcGePoint3d min_, max_;
    const mdlx::db::ObjectRecord* modelSpace_ = nullptr;
    std::size_t before_ = 0;
};

// The extents of each entity of model space that has any, one (min, max) per entity in
// `boxes` (replacing what it held), in the order of model space; a reference to one of the
// blocks named in `opened` (upper case) gives the box of each entity of its block instead, as
// it places them. Entities of model space on a layer named in `set` (upper case) go to
// `aside` instead (replacing what it held), when given, else nowhere. Where a drawing's
// entities lie, rather than the one box of them all; the boxes together are its extents.
void modelSpaceEntityExtents(AcDbDatabase& db, const std::vector<std::string>& opened,
                             const std::vector<std::string>& set,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* aside = nullptr);

// The same with the store's index given (StoreIndex::of(db.store()), found by the caller on
// its own thread): several drawings may then be worked out at once, one on each thread, since
// the walk only reads its drawing and its index, while finding or bringing an index up to
// date is not safe beside other threads. The drawings must not change meanwhile.
void modelSpaceEntityExtents(StoreIndex& index, AcDbDatabase& db,
                             const std::vector<std::string>& opened,
                             const std::vector<std::string>& set,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>& boxes,
                             std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* aside = nullptr);

}  // namespace mdlx::arx::view

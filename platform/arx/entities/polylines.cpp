// Polylines, their vertices and vertex walks.
#include "arx/entities/polylines_internal.h"

#include "arx/db/object_record.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"

MDLX_RX_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity)
MDLX_RX_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity)
MDLX_RX_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
MDLX_RX_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex)
MDLX_RX_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex)
MDLX_RX_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, AcDbVertex)
MDLX_RX_DEFINE_MEMBERS(AcDbPolygonMeshVertex, AcDbVertex)
MDLX_RX_DEFINE_MEMBERS(AcDbFaceRecord, AcDbVertex)
MDLX_DB_REGISTER(AcDbPolyline);
MDLX_DB_REGISTER(AcDb2dPolyline);
MDLX_DB_REGISTER(AcDb3dPolyline);
MDLX_DB_REGISTER(AcDbPolyFaceMesh);
MDLX_DB_REGISTER(AcDbPolygonMesh);
MDLX_DB_REGISTER(AcDbVertex);
MDLX_DB_REGISTER(AcDb2dVertex);
MDLX_DB_REGISTER(AcDb3dPolylineVertex);
MDLX_DB_REGISTER(AcDbPolyFaceMeshVertex);
MDLX_DB_REGISTER(AcDbPolygonMeshVertex);
MDLX_DB_REGISTER(AcDbFaceRecord);

using mdlx::dxf::formatReal;

namespace mdlx::arx {

// An owner with no record is not in a database, so there are no children to look up and the caller
// gets null. Otherwise the caller owns the new iterator.
AcDbObjectIterator* subentityIterator(const AcDbObject& owner) {
    if (owner.record() == nullptr) return nullptr;
    std::vector<db::ObjectRecord*> items;
    // The owner's children are taken in store order, and the closing SEQEND is dropped. For
    // example, a POLYLINE followed by VERTEX, VERTEX, SEQEND yields two items.
    for (db::ObjectRecord* r : StoreIndex::of(*owner.record()).childrenOf(*owner.record()))
        if (r->type() != "SEQEND") items.push_back(r);
    // The list is fixed at this point, so sub-entities added later are not walked. Erasure,
    // however, is checked at every step.
    return new AcDbObjectIterator(std::move(items));
}

}  // namespace mdlx::arx

namespace {

// This is the subclass marker under which all of the LWPOLYLINE's own groups (90, 70, 10, 20, 40,
// 41, 42) are kept.
constexpr const char* kLw = "AcDbPolyline";

// The groups of one VERTEX of a new polyline.
mdlx::arx::GroupList vertexGroups(const char* marker, const AcGePoint3d& p, int flags) {
    // The groups follow the layout of a VERTEX: type, entity marker, layer "0", the AcDbVertex
    // marker, then the kind's marker passed in `marker`, the location and the flags.
    mdlx::arx::GroupList g;
    auto& items = g.items();
    items.push_back({0, "VERTEX"});
    items.push_back({100, "AcDbEntity"});
    items.push_back({8, "0"});
    items.push_back({100, "AcDbVertex"});
    items.push_back({100, marker});
    items.push_back({10, formatReal(p.x)});
    items.push_back({20, formatReal(p.y)});
    items.push_back({30, formatReal(p.z)});
    items.push_back({70, std::to_string(flags)});
    return g;
}

}  // namespace

AcDbPolyline::AcDbPolyline() {
    // A new lightweight polyline starts with a vertex count (90) of 0 and flags (70) of 0.
    // Vertices are added later with addVertexAt.
    initEntity("LWPOLYLINE", {kLw});
    groups().setInteger(90, 0, kLw);
    groups().setInteger(70, 0, kLw);
}

unsigned int AcDbPolyline::numVerts() const {
    // The count comes from the 10 groups, since each vertex starts with one, rather than from
    // group 90.
    unsigned int n = 0;
    for (const auto& g : groups().items())
        if (g.code == 10) ++n;
    return n;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge,
                                            double startWidth, double endWidth) {
    // The write check comes first, so an object not open for write is left untouched.
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    unsigned int n = numVerts();
    // index == n appends and anything larger is refused. For example, with n = 3, index 3 appends
    // and index 4 gives eInvalidIndex.
    if (index > n) return Acad::eInvalidIndex;
    auto& items = groups().items();
    std::vector<mdlx::dxf::Group> vertex = {{10, formatReal(pt.x)}, {20, formatReal(pt.y)}};
    // The default widths of -1 write no 40 or 41 group, and a bulge of zero writes no 42 group, so
    // a plain vertex is just its 10 and 20 groups.
    if (startWidth >= 0) vertex.push_back({40, formatReal(startWidth)});
    if (endWidth >= 0) vertex.push_back({41, formatReal(endWidth)});
    if (bulge != 0.0) vertex.push_back({42, formatReal(bulge)});
    // Before the index-th 10 group, or after the last vertex's groups.
    std::size_t at = groups().xdataStart();
    unsigned int seen = 0;
    // For example, with two vertices and index 1, the loop stops at the second 10 group and the
    // new groups go in front of it. With index 2 there is no third 10 group, so the loop stops at
    // the extrusion (210) or at the start of the xdata (1001). That puts the vertex after the last
    // vertex's 40/41/42 groups. If neither group exists, `at` keeps xdataStart().
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code == 10) {
            if (seen == index) {
                at = i;
                break;
            }
            ++seen;
        }
        if (items[i].code == 210 || items[i].code == 1001) {
            at = i;
            break;
        }
    }
    items.insert(items.begin() + at, vertex.begin(), vertex.end());
    // Group 90 is written only after the insert succeeds, as the count before the insert plus one.
    groups().setInteger(90, n + 1, kLw);
    return changed();
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const {
    unsigned int seen = 0;
    const auto& items = groups().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code != 10) continue;
        // The post-increment compares before counting, so index 0 matches the first 10 group.
        if (seen++ == index) {
            mdlx::dxf::parseReal(items[i].value, pt.x);
            // y is read only from a 20 group that directly follows the 10 group. Otherwise pt.y is
            // not written.
            if (i + 1 < items.size() && items[i + 1].code == 20)
                mdlx::dxf::parseReal(items[i + 1].value, pt.y);
            return Acad::eOk;
        }
    }
    // This is reached when index is at or past the number of 10 groups.
    return Acad::eInvalidIndex;
}

AcDb2dPolyline::AcDb2dPolyline() {
    initEntity("POLYLINE", {"AcDb2dPolyline"});
    // Group 66 set to 1 tells readers that VERTEX entities follow the polyline up to a SEQEND.
    groups().set(66, "1", "AcDb2dPolyline");
    groups().setPoint(10, AcGePoint3d(), "AcDb2dPolyline");
    groups().setInteger(70, 0, "AcDb2dPolyline");
}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices,
                               double elevation, bool closed)
    : AcDb2dPolyline() {
    // The elevation is kept as the z of the polyline's own 10 point, whose x and y stay 0.
    groups().setPoint(10, AcGePoint3d(0, 0, elevation), "AcDb2dPolyline");
    groups().setInteger(70, closed ? 1 : 0, "AcDb2dPolyline");
    // The vertices cannot enter the database on their own, so their groups are queued in
    // pendingSubentities with the polyline. Each one gets z = elevation and flags 0.
    for (const AcGePoint3d& p : vertices)
        pendingSubentities().push_back(
            vertexGroups("AcDb2dVertex", AcGePoint3d(p.x, p.y, elevation), 0));
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
    // Under the fault named after this method the result is null, the same as for a polyline
    // outside a database, so callers must handle null on both paths.
    if (mdlx::fault::shouldFail("AcDb2dPolyline::vertexIterator")) return nullptr;
    return mdlx::arx::subentityIterator(*this);
}

AcDb3dPolyline::AcDb3dPolyline() {
    initEntity("POLYLINE", {"AcDb3dPolyline"});
    groups().set(66, "1", "AcDb3dPolyline");
    groups().setPoint(10, AcGePoint3d(), "AcDb3dPolyline");
    // Flag 8 is what makes a POLYLINE a 3D polyline.
    groups().setInteger(70, 8, "AcDb3dPolyline");
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
    if (mdlx::fault::shouldFail("AcDb3dPolyline::vertexIterator")) return nullptr;
    return mdlx::arx::subentityIterator(*this);
}

AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const {
    if (mdlx::fault::shouldFail("AcDbPolyFaceMesh::vertexIterator")) return nullptr;
    return mdlx::arx::subentityIterator(*this);
}

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const {
    if (mdlx::fault::shouldFail("AcDbPolygonMesh::vertexIterator")) return nullptr;
    return mdlx::arx::subentityIterator(*this);
}

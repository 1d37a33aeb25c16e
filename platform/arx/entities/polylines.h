// Polylines: the lightweight polyline (LWPOLYLINE) and the four kinds of POLYLINE with
// their vertex classes.
//
// A POLYLINE's kind follows from its flags: 8 a 3D polyline, 16 a polygon mesh, 64 a
// polyface mesh, otherwise a 2D polyline. Its vertices are VERTEX entities that follow it
// in the drawing up to a SEQEND; `vertexIterator` walks them in that order.
#pragma once

#include "arx/entities/entity.h"
#include "arx/entities/object_iterator.h"
#include "arx/runtime/ac_array.h"

class AcDbPolyline : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDbPolyline)
public:
    AcDbPolyline();
    unsigned int numVerts() const;
    // Inserts a vertex before `index` (index == numVerts appends). Needs write.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
};

class AcDb2dPolyline : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDb2dPolyline)
public:
    AcDb2dPolyline();
    // A new polyline with vertices at `vertices` (their z is ignored; all lie at
    // `elevation`); they enter the database with it.
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   bool closed = false);
    // A new iterator over the vertices (delete it when done); null under fault
    // "AcDb2dPolyline::vertexIterator".
    AcDbObjectIterator* vertexIterator() const;
};

class AcDb3dPolyline : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDb3dPolyline)
public:
    AcDb3dPolyline();
    AcDbObjectIterator* vertexIterator() const;
};

class AcDbPolyFaceMesh : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbPolyFaceMesh)
public:
    AcDbObjectIterator* vertexIterator() const;
};

class AcDbPolygonMesh : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbPolygonMesh)
public:
    AcDbObjectIterator* vertexIterator() const;
};

class AcDbVertex : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbVertex)
};

class AcDb2dVertex : public AcDbVertex {
    MDLX_RX_DECLARE_MEMBERS(AcDb2dVertex)
};

class AcDb3dPolylineVertex : public AcDbVertex {
    MDLX_RX_DECLARE_MEMBERS(AcDb3dPolylineVertex)
};

MDLX_DB_PLAIN_CLASS(AcDbPolyFaceMeshVertex, AcDbVertex);
MDLX_DB_PLAIN_CLASS(AcDbPolygonMeshVertex, AcDbVertex);
MDLX_DB_PLAIN_CLASS(AcDbFaceRecord, AcDbVertex);

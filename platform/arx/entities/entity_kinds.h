// The entity classes that add nothing to AcDbEntity but their name and their place in the
// host's class tree (the comparison and the tallies ask only for those), and the plain
// creatable ones: lines, circles, arcs and points.
#pragma once

#include "arx/entities/entity.h"

class AcDbLine : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDbLine)
public:
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
};

class AcDbCircle : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDbCircle)
public:
    AcDbCircle();
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    double radius() const;
    Acad::ErrorStatus setRadius(double r);
};

class AcDbArc : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDbArc)
public:
    AcDbArc();
};

class AcDbPoint : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbPoint)
public:
    AcDbPoint();
};

MDLX_DB_PLAIN_CLASS(AcDbEllipse, AcDbCurve);
MDLX_DB_PLAIN_CLASS(AcDbSpline, AcDbCurve);
MDLX_DB_PLAIN_CLASS(AcDbHelix, AcDbSpline);
MDLX_DB_PLAIN_CLASS(AcDbRay, AcDbCurve);
MDLX_DB_PLAIN_CLASS(AcDbXline, AcDbCurve);
MDLX_DB_PLAIN_CLASS(AcDbHatch, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbMPolygon, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbImage, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbRasterImage, AcDbImage);
MDLX_DB_PLAIN_CLASS(AcDbWipeout, AcDbRasterImage);
MDLX_DB_PLAIN_CLASS(AcDbViewport, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbProxyEntity, AcDbEntity);
// A proxy entity as read from a drawing: the host's class of entities whose application
// is not loaded.
MDLX_DB_PLAIN_CLASS(AcDbZombieEntity, AcDbProxyEntity);
MDLX_DB_PLAIN_CLASS(AcDb3dSolid, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbBody, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbRegion, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbSurface, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbExtrudedSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbLoftedSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbRevolvedSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbSweptSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbPlaneSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbNurbSurface, AcDbSurface);
MDLX_DB_PLAIN_CLASS(AcDbSubDMesh, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbMline, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbFace, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbTrace, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbSolid, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbShape, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbFrame, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbOleFrame, AcDbFrame);
MDLX_DB_PLAIN_CLASS(AcDbOle2Frame, AcDbOleFrame);
MDLX_DB_PLAIN_CLASS(AcDbLight, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbCamera, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbUnderlayReference, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbPdfReference, AcDbUnderlayReference);
MDLX_DB_PLAIN_CLASS(AcDbDwfReference, AcDbUnderlayReference);
MDLX_DB_PLAIN_CLASS(AcDbDgnReference, AcDbUnderlayReference);
MDLX_DB_PLAIN_CLASS(AcDbSection, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbSequenceEnd, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbBlockBegin, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbBlockEnd, AcDbEntity);

// Runtime classes of the plain entity kinds, and the creatable simple entities.
#include "arx/entities/entity_kinds.h"

#include <cmath>

#include "arx/objects/class_factory.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Classes with their own members get their runtime members defined here and are registered below;
// every other class goes through MDLX_PLAIN, which does both at once.
MDLX_RX_DEFINE_MEMBERS(AcDbLine, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDbArc, AcDbCurve)
MDLX_RX_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

#define MDLX_PLAIN(CLASS, PARENT)         \
    MDLX_RX_DEFINE_MEMBERS(CLASS, PARENT) \
    MDLX_DB_REGISTER(CLASS);

MDLX_DB_REGISTER(AcDbLine);
MDLX_DB_REGISTER(AcDbCircle);
MDLX_DB_REGISTER(AcDbArc);
MDLX_DB_REGISTER(AcDbPoint);
// Each line names the class and its parent, which builds chains such as AcDbWipeout under
// AcDbRasterImage under AcDbImage.
MDLX_PLAIN(AcDbEllipse, AcDbCurve)
MDLX_PLAIN(AcDbSpline, AcDbCurve)
MDLX_PLAIN(AcDbHelix, AcDbSpline)
MDLX_PLAIN(AcDbRay, AcDbCurve)
MDLX_PLAIN(AcDbXline, AcDbCurve)
MDLX_PLAIN(AcDbHatch, AcDbEntity)
MDLX_PLAIN(AcDbMPolygon, AcDbEntity)
MDLX_PLAIN(AcDbImage, AcDbEntity)
MDLX_PLAIN(AcDbRasterImage, AcDbImage)
MDLX_PLAIN(AcDbWipeout, AcDbRasterImage)
MDLX_PLAIN(AcDbViewport, AcDbEntity)
MDLX_PLAIN(AcDbProxyEntity, AcDbEntity)
MDLX_PLAIN(AcDbZombieEntity, AcDbProxyEntity)
MDLX_PLAIN(AcDb3dSolid, AcDbEntity)
MDLX_PLAIN(AcDbBody, AcDbEntity)
MDLX_PLAIN(AcDbRegion, AcDbEntity)
MDLX_PLAIN(AcDbSurface, AcDbEntity)
MDLX_PLAIN(AcDbExtrudedSurface, AcDbSurface)
MDLX_PLAIN(AcDbLoftedSurface, AcDbSurface)
MDLX_PLAIN(AcDbRevolvedSurface, AcDbSurface)
MDLX_PLAIN(AcDbSweptSurface, AcDbSurface)
MDLX_PLAIN(AcDbPlaneSurface, AcDbSurface)
MDLX_PLAIN(AcDbNurbSurface, AcDbSurface)
MDLX_PLAIN(AcDbSubDMesh, AcDbEntity)
MDLX_PLAIN(AcDbMline, AcDbEntity)
MDLX_PLAIN(AcDbFace, AcDbEntity)
MDLX_PLAIN(AcDbTrace, AcDbEntity)
MDLX_PLAIN(AcDbSolid, AcDbEntity)
MDLX_PLAIN(AcDbShape, AcDbEntity)
MDLX_PLAIN(AcDbFrame, AcDbEntity)
MDLX_PLAIN(AcDbOleFrame, AcDbFrame)
MDLX_PLAIN(AcDbOle2Frame, AcDbOleFrame)
MDLX_PLAIN(AcDbLight, AcDbEntity)
MDLX_PLAIN(AcDbCamera, AcDbEntity)
MDLX_PLAIN(AcDbUnderlayReference, AcDbEntity)
MDLX_PLAIN(AcDbPdfReference, AcDbUnderlayReference)
MDLX_PLAIN(AcDbDwfReference, AcDbUnderlayReference)
MDLX_PLAIN(AcDbDgnReference, AcDbUnderlayReference)
MDLX_PLAIN(AcDbSection, AcDbEntity)
MDLX_PLAIN(AcDbSequenceEnd, AcDbEntity)
MDLX_PLAIN(AcDbBlockBegin, AcDbEntity)
MDLX_PLAIN(AcDbBlockEnd, AcDbEntity)

AcDbLine::AcDbLine() {
    initEntity("LINE", {"AcDbLine"});
    // The points go through the setters, whose results are ignored here, so groups 10 and 11 exist
    // in the AcDbLine section even for a default line.
    setStartPoint(AcGePoint3d());
    setEndPoint(AcGePoint3d());
}

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : AcDbLine() {
    // These overwrite the origin points the default constructor set.
    setStartPoint(start);
    setEndPoint(end);
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setPoint(10, p, "AcDbLine");
    return changed();
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setPoint(11, p, "AcDbLine");
    return changed();
}

AcDbCircle::AcDbCircle() {
    initEntity("CIRCLE", {"AcDbCircle"});
    // Unlike the line, the circle sets its groups directly, without the write check.
    groups().setPoint(10, AcGePoint3d(), "AcDbCircle");
    groups().setReal(40, 0.0, "AcDbCircle");
}

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : AcDbCircle() {
    groups().setPoint(10, center, "AcDbCircle");
    groups().setReal(40, radius, "AcDbCircle");
    // Group 210 is written only for a normal other than +Z, so an absent 210 stands for the Z
    // axis.
    if (normal != AcGeVector3d::kZAxis)
        groups().setPoint(210, AcGePoint3d(normal.x, normal.y, normal.z), "AcDbCircle");
}

double AcDbCircle::radius() const {
    return groups().real(40, "AcDbCircle");
}
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(40, r, "AcDbCircle");
    return changed();
}

AcDbArc::AcDbArc() {
    // An arc keeps centre and radius under the AcDbCircle marker, then adds the AcDbArc marker at
    // the end so that 50 and 51 follow it.
    initEntity("ARC", {"AcDbCircle"});
    groups().setPoint(10, AcGePoint3d(), "AcDbCircle");
    groups().setReal(40, 0.0, "AcDbCircle");
    groups().items().push_back({100, "AcDbArc"});
    // Both angles start at 0, so a default arc starts and ends at the same angle.
    groups().setReal(50, 0.0, "AcDbArc");
    groups().setReal(51, 0.0, "AcDbArc");
}


AcDbPoint::AcDbPoint() {
    initEntity("POINT", {"AcDbPoint"});
    // A default point sits at the origin in the AcDbPoint section.
    groups().setPoint(10, AcGePoint3d(), "AcDbPoint");
}


// Dimensions, leaders, multileaders and feature control frames (tolerances).
//
// Every kind of dimension is an AcDbDimension; its class is the one its last dimension
// subclass marker names. Leaders and tolerances keep their dimension style by name and their
// overrides of it in extended data; getDimstyleData and setDimstyleData read and write
// those through a dimension style record that is not in any database.
#pragma once

#include "arx/entities/entity.h"

class AcDbDimStyleTableRecord;

MDLX_DB_PLAIN_CLASS(AcDbDimension, AcDbEntity);
MDLX_DB_PLAIN_CLASS(AcDbAlignedDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbRotatedDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDb2LineAngularDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDb3PointAngularDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbDiametricDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbRadialDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbOrdinateDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbArcDimension, AcDbDimension);
MDLX_DB_PLAIN_CLASS(AcDbRadialDimensionLarge, AcDbDimension);

class AcDbLeader : public AcDbCurve {
    MDLX_RX_DECLARE_MEMBERS(AcDbLeader)
public:
    // A new record with the leader's style and overrides (delete it). Fault
    // "AcDbLeader::getDimstyleData".
    Acad::ErrorStatus getDimstyleData(AcDbDimStyleTableRecord*& data) const;
    // Makes the values of `data` that differ from the leader's style its overrides. Needs
    // write. Fault "AcDbLeader::setDimstyleData".
    Acad::ErrorStatus setDimstyleData(AcDbDimStyleTableRecord* data);
};

class AcDbFcf : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbFcf)
public:
    Acad::ErrorStatus getDimstyleData(AcDbDimStyleTableRecord*& data) const;
    Acad::ErrorStatus setDimstyleData(AcDbDimStyleTableRecord* data);
};

class AcDbMLeader : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbMLeader)
public:
    // The colour of the leader lines (an override of the multileader style). Needs write.
    // Fault "AcDbMLeader::setLeaderLineColor".
    Acad::ErrorStatus setLeaderLineColor(const AcCmColor& color);
};

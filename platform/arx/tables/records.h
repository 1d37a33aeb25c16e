// The layer, linetype, text style, view, viewport, UCS and application tables and their
// records.
//
// Angles are radians in the API and degrees in the drawing. Record flags (70): layers
// 1 frozen, 4 locked; text styles 1 shape file, 4 vertical text.
#pragma once

#include "arx/entities/entity.h"
#include "arx/ge/geometry.h"
#include "arx/header/color.h"
#include "arx/tables/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbLayerTableRecord)
public:
    AcDbLayerTableRecord();
    AcCmColor color() const;
    Acad::ErrorStatus setColor(const AcCmColor& color);
    bool isOff() const;
    Acad::ErrorStatus setIsOff(bool off);
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const;
    // Locks or unlocks. Needs write. Fault "AcDbLayerTableRecord::setIsLocked".
    Acad::ErrorStatus setIsLocked(bool locked);
    // The linetype record the layer names, or null when the name names none.
    AcDbObjectId linetypeObjectId() const;
    Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
    AcDb::LineWeight lineWeight() const;
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);

protected:
    const char* recordMarker() const override { return "AcDbLayerTableRecord"; }
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbLinetypeTableRecord)
public:
    // The description, valid while the record stays open; "" when it has none. Fault
    // "AcDbLinetypeTableRecord::comments".
    Acad::ErrorStatus comments(const wchar_t*& text) const;
    bool isScaledToFit() const;
    int numDashes() const;
    double patternLength() const;
    double dashLengthAt(int index) const;
    AcDbObjectId shapeStyleAt(int index) const;
    int shapeNumberAt(int index) const;
    AcGeVector2d shapeOffsetAt(int index) const;
    double shapeScaleAt(int index) const;
    double shapeRotationAt(int index) const;
    bool shapeIsUcsOrientedAt(int index) const;
    // The text of a dash, valid while the record stays open; eNotApplicable when the dash
    // has no text, eInvalidIndex for a dash the linetype does not have. Fault
    // "AcDbLinetypeTableRecord::textAt".
    Acad::ErrorStatus textAt(int index, const wchar_t*& text) const;

protected:
    const char* recordMarker() const override { return "AcDbLinetypeTableRecord"; }

private:
    // The first and one-past-last group index of dash `index`; false when there is none.
    bool dash(int index, std::size_t& begin, std::size_t& end) const;
    double dashReal(int index, int code, double dflt) const;
    mutable std::wstring text_;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbTextStyleTableRecord)
public:
    AcDbTextStyleTableRecord();
    // The font file, valid while the record stays open. Fault
    // "AcDbTextStyleTableRecord::fileName".
    Acad::ErrorStatus fileName(const wchar_t*& name) const;
    Acad::ErrorStatus setFileName(const wchar_t* name);
    // Fault "AcDbTextStyleTableRecord::bigFontFileName".
    Acad::ErrorStatus bigFontFileName(const wchar_t*& name) const;
    Acad::ErrorStatus setBigFontFileName(const wchar_t* name);
    bool isShapeFile() const;
    Acad::ErrorStatus setIsShapeFile(bool shape);
    bool isVertical() const;
    std::uint8_t flagBits() const;
    double obliquingAngle() const;
    double textSize() const;
    double xScale() const;
    // The TrueType font description kept with the style: typeface (a new copy, release
    // with acutDelBuffer; "" for none), bold, italic, character set, pitch and family.
    // Fault "AcDbTextStyleTableRecord::font".
    Acad::ErrorStatus font(wchar_t*& typeface, bool& bold, bool& italic, int& charset, int& pitch,
                           int& family) const;
    Acad::ErrorStatus setFont(const wchar_t* typeface, bool bold, bool italic, int charset,
                              int pitch, int family);

protected:
    const char* recordMarker() const override { return "AcDbTextStyleTableRecord"; }

private:
    mutable std::wstring file_;
    mutable std::wstring bigFont_;
};

class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord)
public:
    AcGePoint2d centerPoint() const;
    double height() const;
    double width() const;
};

class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
    MDLX_RX_DECLARE_MEMBERS(AcDbViewTableRecord)
public:
    AcDbViewTableRecord();
    Acad::ErrorStatus setCenterPoint(const AcGePoint2d& p);
    Acad::ErrorStatus setHeight(double h);
    Acad::ErrorStatus setWidth(double w);
    // The rest of a view (defined in view/view_record.cpp): direction from the target
    // to the eye, target (WCS), lens length (mm), twist (radians), clipping (distances
    // from the target along the direction) and perspective (VIEW groups 11, 12, 42, 50,
    // 43, 44 and the view mode 71: 1 perspective, 2 front clip, 4 back clip, 16 front
    // clip not at the eye); paper-space view is flag 1 of 70. Setters need write.
    AcGeVector3d viewDirection() const;
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    AcGePoint3d target() const;
    Acad::ErrorStatus setTarget(const AcGePoint3d& target);
    double lensLength() const;
    Acad::ErrorStatus setLensLength(double length);
    double viewTwist() const;
    Acad::ErrorStatus setViewTwist(double angle);
    double frontClipDistance() const;
    Acad::ErrorStatus setFrontClipDistance(double distance);
    double backClipDistance() const;
    Acad::ErrorStatus setBackClipDistance(double distance);
    bool perspectiveEnabled() const;
    Acad::ErrorStatus setPerspectiveEnabled(bool enabled);
    bool frontClipEnabled() const;
    Acad::ErrorStatus setFrontClipEnabled(bool enabled);
    bool backClipEnabled() const;
    Acad::ErrorStatus setBackClipEnabled(bool enabled);
    bool frontClipAtEye() const;
    Acad::ErrorStatus setFrontClipAtEye(bool atEye);
    bool isPaperspaceView() const;
    Acad::ErrorStatus setIsPaperspaceView(bool paperspace);

protected:
    const char* recordMarker() const override { return "AcDbViewTableRecord"; }
};

MDLX_DB_PLAIN_CLASS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord);
MDLX_DB_PLAIN_CLASS(AcDbUCSTableRecord, AcDbSymbolTableRecord);
MDLX_DB_PLAIN_CLASS(AcDbRegAppTableRecord, AcDbSymbolTableRecord);

MDLX_DB_TABLE(AcDbLayerTable, AcDbLayerTableIterator, AcDbLayerTableRecord);
MDLX_DB_TABLE(AcDbLinetypeTable, AcDbLinetypeTableIterator, AcDbLinetypeTableRecord);
MDLX_DB_TABLE(AcDbTextStyleTable, AcDbTextStyleTableIterator, AcDbTextStyleTableRecord);
MDLX_DB_TABLE(AcDbViewTable, AcDbViewTableIterator, AcDbViewTableRecord);
MDLX_DB_TABLE(AcDbViewportTable, AcDbViewportTableIterator, AcDbViewportTableRecord);
MDLX_DB_TABLE(AcDbUCSTable, AcDbUCSTableIterator, AcDbUCSTableRecord);
MDLX_DB_TABLE(AcDbRegAppTable, AcDbRegAppTableIterator, AcDbRegAppTableRecord);

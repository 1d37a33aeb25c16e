// Text entities: single-line text (TEXT), attributes and their definitions, and MText.
#pragma once

#include "arx/entities/entity.h"

class AcDbText : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbText)
public:
    AcDbText();
    AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style = AcDbObjectId(),
             double height = 0.0, double rotation = 0.0);
    AcGePoint3d position() const;
    // A new copy of the text (release with acutDelBuffer).
    wchar_t* textString() const;
    Acad::ErrorStatus setTextString(const wchar_t* text);
    double height() const;

protected:
    // The subclass section that holds this kind's own groups.
    virtual const char* ownMarker() const { return "AcDbText"; }
};

class AcDbAttribute : public AcDbText {
    MDLX_RX_DECLARE_MEMBERS(AcDbAttribute)
public:
    AcDbAttribute();
    AcDbAttribute(const AcGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                  AcDbObjectId style = AcDbObjectId());

protected:
    const char* ownMarker() const override { return "AcDbAttribute"; }
};

class AcDbAttributeDefinition : public AcDbText {
    MDLX_RX_DECLARE_MEMBERS(AcDbAttributeDefinition)
protected:
    const char* ownMarker() const override { return "AcDbAttributeDefinition"; }
};

class AcDbMText : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbMText)
public:
    AcDbMText();
    Acad::ErrorStatus setLocation(const AcGePoint3d& p);
    // The text with its format codes, as a new copy (release with acutDelBuffer). Texts
    // longer than 250 characters are kept in 3 groups ahead of the 1 group.
    wchar_t* contents() const;
    Acad::ErrorStatus setContents(const wchar_t* text);
    bool backgroundFillOn() const;
    // Switches the background mask on or off. Needs write.
    Acad::ErrorStatus setBackgroundFill(bool enable);
};

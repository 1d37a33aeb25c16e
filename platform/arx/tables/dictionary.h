// Dictionaries (named-object containers) and the multiline styles kept in one.
//
// A dictionary's entries are its 3 (key) and 350/360 (object handle) pairs, in order. Keys
// are found without regard to the case of ASCII letters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "arx/entities/entity.h"
#include "arx/header/color.h"
#include "arx/objects/db_object.h"
#include "arx/objects/open_object.h"

class AcDbDictionaryIterator {
public:
    explicit AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries);
    bool done() const { return pos_ >= entries_.size(); }
    bool next() {
        if (!done()) ++pos_;
        return !done();
    }
    // The key of the current entry (valid while the iterator lives).
    const wchar_t* name() const { return done() ? L"" : entries_[pos_].first.c_str(); }
    AcDbObjectId objectId() const { return done() ? AcDbObjectId() : entries_[pos_].second; }
    Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode = AcDb::kForRead);

private:
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries_;
    std::size_t pos_ = 0;
};

class AcDbDictionary : public AcDbObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbDictionary)
public:
    // eKeyNotFound when no entry has the key. Fault "AcDbDictionary::getAt".
    Acad::ErrorStatus getAt(const wchar_t* key, AcDbObjectId& id) const;
    // A new iterator over the entries in order (delete it when done); null under fault
    // "AcDbDictionary::newIterator".
    AcDbDictionaryIterator* newIterator() const;

    // Ours: the entries in order.
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries() const;
};

MDLX_DB_PLAIN_CLASS(AcDbDictionaryWithDefault, AcDbDictionary);
MDLX_DB_PLAIN_CLASS(AcDbXrecord, AcDbObject);
MDLX_DB_PLAIN_CLASS(AcDbPlotSettings, AcDbObject);
MDLX_DB_PLAIN_CLASS(AcDbLayout, AcDbPlotSettings);
MDLX_DB_PLAIN_CLASS(AcDbGroup, AcDbObject);

class AcDbMlineStyle : public AcDbObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbMlineStyle)
public:
    // The style's name and description, valid while the style stays open.
    const wchar_t* name() const;
    const wchar_t* description() const;
    bool filled() const;
    bool showMiters() const;
    bool startSquareCap() const;
    bool startRoundCap() const;
    bool startInnerArcs() const;
    bool endSquareCap() const;
    bool endRoundCap() const;
    bool endInnerArcs() const;
    AcCmColor fillColor() const;
    Acad::ErrorStatus setFillColor(const AcCmColor& color);
    // Angles in radians.
    double startAngle() const;
    double endAngle() const;
    int numElements() const;
    // eInvalidIndex for an element the style does not have. Fault
    // "AcDbMlineStyle::getElementAt".
    Acad::ErrorStatus getElementAt(int elem, double& offset, AcCmColor& color,
                                   AcDbObjectId& linetypeId) const;
    Acad::ErrorStatus setElement(int elem, double offset, const AcCmColor& color,
                                 AcDbObjectId linetypeId);

private:
    mutable std::wstring name_;
    mutable std::wstring description_;
};

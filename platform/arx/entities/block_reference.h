// Block references (INSERT), multiple inserts, and their attributes.
//
// A reference names its block by name (group 2); the block table record is found by that
// name. Attributes are ATTRIB entities that follow the reference up to a SEQEND;
// `attributeIterator` walks them.
#pragma once

#include "arx/entities/entity.h"
#include "arx/entities/object_iterator.h"

class AcDbAttribute;

class AcDbBlockReference : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbBlockReference)
public:
    // A reference at the origin, scale 1, no rotation, to no block yet.
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);

    // The block this reference inserts; null when the name names no block.
    AcDbObjectId blockTableRecord() const;
    // Makes the reference insert block `id`. eNullObjectId for a null id, eWrongObjectType
    // for an object that is not a block table record. Fault
    // "AcDbBlockReference::setBlockTableRecord".
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);

    // A new iterator over the attributes (delete it when done); null under fault
    // "AcDbBlockReference::attributeIterator".
    AcDbObjectIterator* attributeIterator() const;
    // Appends `attr` (new, not in a database) to this reference, which must be in a
    // database and open for write; `attr` is then open for write and the caller closes it.
    Acad::ErrorStatus appendAttribute(AcDbObjectId& attrId, AcDbAttribute* attr);
};

class AcDbMInsertBlock : public AcDbBlockReference {
    MDLX_RX_DECLARE_MEMBERS(AcDbMInsertBlock)
public:
};

MDLX_DB_PLAIN_CLASS(AcDbTable, AcDbBlockReference);

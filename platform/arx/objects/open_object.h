// Opening objects by id: acdbOpenObject and its relatives.
//
// An object is opened for read (many readers share one C++ object, each closes once), for
// write (one writer, no readers) or for notify. Statuses: eNullObjectId for a null id,
// eUnknownHandle for an id that names no object, eWasErased for an erased object unless
// `openErased`, eWasOpenForWrite / eWasOpenForRead when the object is held the other way,
// eNotThatKindOfClass when it is not of the class asked for (it is then not opened).
// Fault points: "acdbOpenObject", "acdbOpenAcDbEntity".
#pragma once

#include "arx/db/object_id.h"
#include "arx/objects/acdb_enums.h"
#include "arx/objects/db_object.h"
#include "arx/runtime/status.h"

class AcDbEntity;

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false);
// Opens only an object of class `cls` or one derived from it.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcRxClass* cls,
                                 AcDb::OpenMode mode, bool openErased = false);
// eNotAnEntity when the object is not an entity.
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                 bool openErased = false) {
    AcDbObject* any = nullptr;
    obj = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(any, id, T::desc(), mode, openErased);
    if (es == Acad::eOk) obj = static_cast<T*>(any);
    return es;
}

// Entity names and entity data lists: acdbEntGet, acdbEntGetX, acdbGetAdsName,
// acdbGetObjectId, and the extended data lists of AcDbObject::xData.
//
// An entity data list is built the way the host gives it, from the object as the host holds
// it (canonical_entity.h: the same list whichever release or program wrote the file, defaults
// as the host lists them, release-only spellings brought to one form, proxy graphics left
// out): the entity name (-1) and the type (0) first, then the owner (330) ahead of the handle (5)
// unless the object carries 102 groups (then the file order stands), then every other group
// in order. The x, y and z groups of a point are joined into one buffer (a point whose
// drawing holds only x and y gives z 0); handle references (320 to 369 are texts or names
// as their code says, 330 to 369, 390 to 399 and 480 to 481 become entity names, a
// dangling one the null name); entities of a layout get 67 and 410 when the drawing left
// them out. Extended data is only given when asked for (after a -3 group); extended data that
// a release used to keep data of the entity itself (MText columns, ...) is not given.
#pragma once

#include "arx/db/object_id.h"
#include "arx/lisp/resbuf.h"
#include "arx/runtime/status.h"

class AcDbObject;

// The name of the object `objId`. Fault "acdbGetAdsName" gives eInvalidInput.
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
// The id of the object named `objName`; eInvalidAdsName for a null or foreign name. Fault
// "acdbGetObjectId".
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);

// The data list of the object named `ent` (release with acutRelRb); null for a name that
// names nothing, or under fault "acdbEntGet".
resbuf* acdbEntGet(const ads_name ent);
// The same followed by -3 and the extended data of the applications listed in `apps` (RTSTR
// buffers; "*" takes every application). Fault "acdbEntGetX".
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);

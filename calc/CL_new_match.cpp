// Entity matching: pairing the entities of two block table records by handle, comparing
// each pair group by group within the precision, and sorting them into the id lists.
#include <cmath>
#include <cwchar>

#include "arx/db/database.h"
#include "arx/entities/annotations.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/objects/entget.h"
#include "arx/objects/open_object.h"
#include "arx/tables/block_table.h"
#include "arx/editor/ui_services.h"
#include "calc/CL_new.h"
#include "win/crt_stdio.h"
#include "win/crt_string.h"

// Tally rows by entity type name, filled by AddTypeTally up to kMaxEntityTypes rows;
// entityTypeCount is how many rows are in use, and WriteEntityTable sorts and prints them.
EntityTypeRow EntityTypeTable[kMaxEntityTypes];
int entityTypeCount = 0;

namespace {

constexpr int kCheckBase = 1000;

// How CompareGroupLists reads and compares a group's value. Reals and point coordinates match
// within comparePrecision, integers must be exactly equal, and Text ignores case. Name compares
// the handles of the named objects, and NotCompared is skipped.
enum class ValueKind { NotCompared, Real, Point2d, Point3d, Int16, Int32, Int64, Text, Name };

// The value kind of group `code`; false for a code no rule covers.
bool GroupValueKind(int code, bool twoDimensional, ValueKind& kind) {
    // Tested before the fold below, since 1071 % 1000 = 71 would otherwise land in 60 to 79 and be
    // read as a 16-bit value.
    if (code == 1071) return kind = ValueKind::Int32, true;
    // Never compared; folded, it would become 4 and be compared as Text.
    if (code == 1004) return kind = ValueKind::NotCompared, true;
    // Extended data points: 1010 to 1013 come as whole points; a Y or Z coordinate that
    // follows no X (1020 to 1039, written so by some older programs) comes on its own as a
    // real and is compared as the coordinate it is.
    if (code >= 1010 && code <= 1013) return kind = ValueKind::Point3d, true;
    // This also has to come before the fold: 1014 would fold to 14 and be read as a whole point,
    // and 1020 would fold to 20, which no range covers.
    if (code >= 1014 && code <= 1039) return kind = ValueKind::Real, true;
    // Every other extended data code is classed by its code less 1000: 1000 becomes 0 (Text), 1040
    // becomes 40 (Real), 1070 becomes 70 (Int16).
    if (code >= 1000) code %= 1000;
    // Only the caller knows which of the groups 10 to 19 carry two coordinates; for those the Z
    // slot is left unread.
    if (code >= 10 && code <= 19 && twoDimensional) return kind = ValueKind::Point2d, true;
    struct Range {
        int low, high;
        ValueKind kind;
    };
    // The ranges do not overlap, so their order does not matter. A code that falls in a gap, such
    // as 20, 103 or 150, matches no row, and the false result becomes an error in
    // CompareGroupLists.
    static const Range kTable[] = {
        {-10, -1, ValueKind::NotCompared},
        {0, 9, ValueKind::Text},
        {10, 19, ValueKind::Point3d},
        {38, 59, ValueKind::Real},
        {60, 79, ValueKind::Int16},
        {90, 99, ValueKind::Int32},
        {100, 102, ValueKind::Text},
        {105, 105, ValueKind::Text},
        {110, 119, ValueKind::Point3d},
        {140, 149, ValueKind::Real},
        {170, 179, ValueKind::Int16},
        {210, 219, ValueKind::Point3d},
        {270, 299, ValueKind::Int16},
        {300, 309, ValueKind::Text},
        {310, 319, ValueKind::NotCompared},
        {320, 329, ValueKind::Text},
        {330, 369, ValueKind::Name},
        {370, 389, ValueKind::Int16},
        {400, 409, ValueKind::Int16},
        {410, 419, ValueKind::Text},
        {420, 429, ValueKind::Int32},
        {430, 439, ValueKind::Text},
        {460, 469, ValueKind::Real},
        {470, 479, ValueKind::Text},
        {999, 999, ValueKind::Text},
        // Plot style references are entity names in the host's lists, compared by handle
        // like the other references; 440 to 459 are 32-bit values (transparency, ...).
        {390, 399, ValueKind::Name},
        {440, 459, ValueKind::Int32},
        // 64-bit integers and further references occur in real drawings; failing the job
        // on them would refuse drawings the host itself writes.
        {160, 169, ValueKind::Int64},
        {480, 481, ValueKind::Name},
    };
    for (const Range& r : kTable)
        if (code >= r.low && code <= r.high) return kind = r.kind, true;
    return false;
}

// Inclusive absolute tolerance: with comparePrecision 0.01, 2.0 and 2.005 match, while 2.0 and
// 2.02 do not.
bool Within(double a, double b) {
    return std::fabs(a - b) <= comparePrecision;
}

// Whether two entity names stand for objects with the same handle (or are both null).
bool SameObject(const resbuf& oldGroup, const resbuf& newGroup, bool& same) {
    AcDbObjectId oldId, newId;
    // If either name cannot be resolved, that is an internal error, not a difference.
    if (acdbGetObjectId(oldId, oldGroup.resval.rlname) != Acad::eOk ||
        acdbGetObjectId(newId, newGroup.resval.rlname) != Acad::eOk)
        return CL_NEW_ERROR();
    // A null name matches only another null name.
    if (oldId.isNull() || newId.isNull()) {
        same = oldId.isNull() && newId.isNull();
        return true;
    }
    AcDbObject* oldObj = nullptr;
    AcDbObject* newObj = nullptr;
    // Opened with erased objects allowed, so a reference to an erased object is still compared by
    // its handle.
    if (acdbOpenObject(oldObj, oldId, AcDb::kForRead, true) != Acad::eOk) return CL_NEW_ERROR();
    if (acdbOpenObject(newObj, newId, AcDb::kForRead, true) != Acad::eOk) {
        oldObj->close();
        return CL_NEW_ERROR();
    }
    AcDbHandle oldHandle, newHandle;
    oldObj->getAcDbHandle(oldHandle);
    newObj->getAcDbHandle(newHandle);
    // Both objects are closed before either close result is judged, so neither is left open when
    // the other fails.
    bool closed = oldObj->close() == Acad::eOk;
    closed = newObj->close() == Acad::eOk && closed;
    if (!closed) return CL_NEW_ERROR();
    // The two ids belong to different databases; the handle is what pairs objects across them, as
    // in FindPartner.
    same = oldHandle == newHandle;
    return true;
}

// Links `tail` after the last element of `list`; the appended buffers then belong to `list` and
// are released with it. A null tail leaves the list as it was.
void AppendList(resbuf*& list, resbuf* tail) {
    if (!list) {
        list = tail;
        return;
    }
    resbuf* last = list;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = tail;
}

// Declared ahead because CompareSubEntities and CompareEntityData call each other.
bool CompareEntityData(AcDbEntity* oldEnt, AcDbEntity* newEnt, bool& equal);

// Sub-entities (vertices or attributes) paired by position; they must keep their handles.
bool CompareSubEntities(AcDbObjectIterator* oldIt, AcDbObjectIterator* newIt, bool& equal) {
    // A null iterator, which SubEntityIterator gives for a kind it does not handle, is an internal
    // error.
    if (!oldIt || !newIt) return CL_NEW_ERROR();
    equal = true;
    // Stops at the first difference or when either side runs out.
    for (oldIt->start(), newIt->start(); equal && !oldIt->done() && !newIt->done();
         oldIt->step(), newIt->step()) {
        AcDbEntity* oldSub = nullptr;
        AcDbEntity* newSub = nullptr;
        if (acdbOpenAcDbEntity(oldSub, oldIt->objectId(), AcDb::kForRead) != Acad::eOk)
            return CL_NEW_ERROR();
        if (acdbOpenAcDbEntity(newSub, newIt->objectId(), AcDb::kForRead) != Acad::eOk) {
            oldSub->close();
            return CL_NEW_ERROR();
        }
        AcDbHandle oldHandle, newHandle;
        oldSub->getAcDbHandle(oldHandle);
        newSub->getAcDbHandle(newHandle);
        bool ok = true;
        // A sub-entity whose handle differs makes the pair unequal without its data being read.
        equal = oldHandle == newHandle;
        if (equal) ok = CompareEntityData(oldSub, newSub, equal);
        bool closed = oldSub->close() == Acad::eOk;
        closed = newSub->close() == Acad::eOk && closed;
        // An error inside the recursion was already reported, so only false is passed on, after
        // both sub-entities were closed.
        if (!ok) return false;
        if (!closed) return CL_NEW_ERROR();
    }
    // Equal only if both sides ran out together. For example, 4 matching old vertices against 5
    // new ones leave the new iterator not done, so the pair is unequal.
    if (equal) equal = oldIt->done() && newIt->done();
    return true;
}

// Returns a new iterator that the caller deletes, or null. It must cover the same classes as
// HasSubEntities, because AddToIdList and CompareEntityData expect a non-null iterator whenever
// HasSubEntities is true.
AcDbObjectIterator* SubEntityIterator(AcDbEntity* ent) {
    if (auto* p = AcDb2dPolyline::cast(ent)) return p->vertexIterator();
    if (auto* p = AcDb3dPolyline::cast(ent)) return p->vertexIterator();
    if (auto* p = AcDbPolyFaceMesh::cast(ent)) return p->vertexIterator();
    if (auto* p = AcDbPolygonMesh::cast(ent)) return p->vertexIterator();
    if (auto* r = AcDbBlockReference::cast(ent)) return r->attributeIterator();
    return nullptr;
}

bool HasSubEntities(AcDbEntity* ent) {
    return AcDb2dPolyline::cast(ent) || AcDb3dPolyline::cast(ent) || AcDbPolyFaceMesh::cast(ent) ||
           AcDbPolygonMesh::cast(ent) || AcDbBlockReference::cast(ent);
}

// Compares the pairs of two group lists walked in step; false on an internal error.
bool CompareGroupLists(AcDbEntity* oldEnt, const resbuf* o, const resbuf* n, bool& equal) {
    // Kinds are read from the old entity only; FindPartner pairs only entities of exactly the same
    // class.
    const bool isLeader = oldEnt->isKindOf(AcDbLeader::desc());
    const bool isMText = oldEnt->isKindOf(AcDbMText::desc());
    const bool isHatch = oldEnt->isKindOf(AcDbHatch::desc());
    const bool isImage = oldEnt->isKindOf(AcDbImage::desc());
    const bool isLwPolyline = oldEnt->isKindOf(AcDbPolyline::desc());
    const bool isDimension = oldEnt->isKindOf(AcDbDimension::desc());
    const bool isBlockRef = oldEnt->isKindOf(AcDbBlockReference::desc());
    const bool isModeller = oldEnt->isKindOf(AcDb3dSolid::desc()) ||
                            oldEnt->isKindOf(AcDbBody::desc()) ||
                            oldEnt->isKindOf(AcDbRegion::desc());
    // A differing leader group 74 is not a change by itself: the pair still matches if group 75 is
    // 0 on both sides. This relies on 74 coming before 75 in the list.
    bool hookDirectionsDiffer = false;
    // The first group 10 of a hatch is compared in three coordinates, and each later 10 or 11 in
    // two; an 11 before any 10 counts as three.
    bool seen10 = false;
    equal = true;
    for (; o && n; o = o->rbnext, n = n->rbnext) {
        const int code = o->restype;
        // Differing codes at the same position are a difference, not an error.
        if (code != n->restype) {
            equal = false;
            return true;
        }
        if (isLeader && code == 74) {
            if (o->resval.rint != n->resval.rint) hookDirectionsDiffer = true;
            continue;
        }
        if (isLeader && code == 75 && hookDirectionsDiffer) {
            if (o->resval.rint != 0 || n->resval.rint != 0) {
                equal = false;
                return true;
            }
            continue;
        }
        if (isMText && (code == 42 || code == 43)) continue;
        // Groups 13 and 14 of images and every group 10 of lightweight polylines are also compared
        // in two coordinates.
        const bool twoD = (isHatch && seen10 && (code == 10 || code == 11)) ||
                          (isImage && (code == 13 || code == 14)) || (isLwPolyline && code == 10);
        if (code == 10) seen10 = true;
        ValueKind kind;
        // A code that GroupValueKind does not cover fails the whole job rather than counting as a
        // change.
        if (!GroupValueKind(code, twoD, kind)) return CL_NEW_ERROR();
        bool same = true;
        switch (kind) {
            case ValueKind::NotCompared:
                break;
            case ValueKind::Real:
                same = Within(o->resval.rreal, n->resval.rreal);
                break;
            case ValueKind::Point2d:
                same = Within(o->resval.rpoint[0], n->resval.rpoint[0]) &&
                       Within(o->resval.rpoint[1], n->resval.rpoint[1]);
                break;
            case ValueKind::Point3d:
                same = Within(o->resval.rpoint[0], n->resval.rpoint[0]) &&
                       Within(o->resval.rpoint[1], n->resval.rpoint[1]) &&
                       Within(o->resval.rpoint[2], n->resval.rpoint[2]);
                break;
            case ValueKind::Int16:
                same = o->resval.rint == n->resval.rint;
                break;
            case ValueKind::Int32:
                same = o->resval.rlong == n->resval.rlong;
                break;
            case ValueKind::Int64:
                same = o->resval.mnInt64 == n->resval.mnInt64;
                break;
            case ValueKind::Text: {
                // A null string is compared as empty.
                const wchar_t* ot = o->resval.rstring ? o->resval.rstring : L"";
                const wchar_t* nt = n->resval.rstring ? n->resval.rstring : L"";
                // Three cases are exempt from comparison: the block name (group 2) of a dimension,
                // the block name of a reference whose old name starts with '*', and groups 1 and 3
                // of solids, bodies and regions. Only the old name is checked for '*'.
                const bool exempt = (isDimension && code == 2) ||
                                    (isBlockRef && code == 2 && ot[0] == L'*') ||
                                    (isModeller && (code == 1 || code == 3));
                same = exempt || _wcsicmp(ot, nt) == 0;
                break;
            }
            case ValueKind::Name:
                // SameObject has already reported its error.
                if (!SameObject(*o, *n, same)) return false;
                break;
        }
        if (!same) {
            equal = false;
            return true;
        }
    }
    // Lists of different length are unequal: trailing groups on either side count as a change.
    equal = !o && !n;
    return true;
}

// When compareXdata is set, the extended data of all applications is appended to both lists, so
// codes at 1000 and above follow GroupValueKind's extended rules. Sub-entities are compared only
// after the groups matched. False means an error that was already reported; the outcome of the
// comparison is in `equal`.
bool CompareEntityData(AcDbEntity* oldEnt, AcDbEntity* newEnt, bool& equal) {
    ads_name oldName, newName;
    if (acdbGetAdsName(oldName, oldEnt->objectId()) != Acad::eOk ||
        acdbGetAdsName(newName, newEnt->objectId()) != Acad::eOk)
        return CL_NEW_ERROR();
    resbuf* oldList = acdbEntGet(oldName);
    if (!oldList) return CL_NEW_ERROR();
    resbuf* newList = acdbEntGet(newName);
    if (!newList) {
        acutRelRb(oldList);
        return CL_NEW_ERROR();
    }
    if (compareXdata) {
        AppendList(oldList, oldEnt->xData(nullptr));
        AppendList(newList, newEnt->xData(nullptr));
    }
    bool ok = CompareGroupLists(oldEnt, oldList, newList, equal);
    if (ok && equal && HasSubEntities(oldEnt)) {
        AcDbObjectIterator* oldIt = SubEntityIterator(oldEnt);
        AcDbObjectIterator* newIt = SubEntityIterator(newEnt);
        ok = CompareSubEntities(oldIt, newIt, equal);
        delete oldIt;
        delete newIt;
    }
    acutRelRb(oldList);
    acutRelRb(newList);
    return ok;
}

// Adds one to `column` in the row whose name matches without regard to case, or starts a new
// zeroed row. A full table is an internal error. `column` is one of the kTally indices.
bool AddTypeTally(const std::wstring& name, int column) {
    for (int i = 0; i < entityTypeCount; ++i) {
        if (_wcsicmp(EntityTypeTable[i].name.c_str(), name.c_str()) == 0) {
            ++EntityTypeTable[i].count[column];
            return true;
        }
    }
    if (entityTypeCount >= kMaxEntityTypes) return CL_NEW_ERROR();
    EntityTypeRow& row = EntityTypeTable[entityTypeCount++];
    row.name = name;
    for (int& c : row.count) c = 0;
    ++row.count[column];
    return true;
}

bool TallyEntityType(AcDbEntity* ent, int column) {
    std::wstring name = ent->isA()->name();
    wchar_t prefix[8];
    // Takes at most the first four characters, right-aligned to width four. "AcDbLine" gives
    // "AcDb" and becomes "Line", while "Foo" gives " Foo" and stays as it is. A match implies at
    // least four characters, so substr(4) is in range.
    swprintf(prefix, 8, L"%4.4s", name.c_str());
    if (_wcsicmp(prefix, L"acdb") == 0) name = name.substr(4);
    if (_wcsicmp(name.c_str(), L"fcf") == 0)
        name = L"Fcf (tolerance)";
    else if (_wcsicmp(name.c_str(), L"polyline") == 0)
        name = L"Polyline (LW)";
    else if (_wcsicmp(name.c_str(), L"zombieentity") == 0)
        name = L"ZombieEntity (proxy)";
    return AddTypeTally(name, column);
}

// Viewports and proxy entities go to `kept` instead of `target`, but the ids of their vertices or
// attributes go to `target` in every case.
bool AddToIdList(AcDbObjectIdArray& target, AcDbObjectIdArray& kept, AcDbEntity* ent) {
    if (AcDbViewport::cast(ent) || AcDbProxyEntity::cast(ent))
        kept.append(ent->objectId());
    else
        target.append(ent->objectId());
    if (!HasSubEntities(ent)) return true;
    AcDbObjectIterator* it = SubEntityIterator(ent);
    // HasSubEntities answered yes, so a null iterator here is an internal error.
    if (!it) return CL_NEW_ERROR();
    for (it->start(); !it->done(); it->step()) target.append(it->objectId());
    delete it;
    return true;
}

// Whether the block table record of a reference is an external drawing.
bool ReferencesXref(AcDbBlockReference* ref, bool& isXref) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk)
        return CL_NEW_ERROR();
    // Any status other than kXrfNotAnXref counts as an external drawing.
    isXref = record->xrefStatus() != AcDb::kXrfNotAnXref;
    if (record->close() != Acad::eOk) return CL_NEW_ERROR();
    return true;
}

// References to external drawings are erased before anything else is done with them.
bool RemoveXrefReference(AcDbEntity* ent, bool& isXref) {
    isXref = false;
    auto* ref = AcDbBlockReference::cast(ent);
    if (!ref) return true;
    if (!ReferencesXref(ref, isXref)) return false;
    if (!isXref) return true;
    // The entity is open for reading; upgradeOpen makes it writable so it can be erased, and the
    // walker's close then closes it.
    if (ent->upgradeOpen() != Acad::eOk || ent->erase() != Acad::eOk) return CL_NEW_ERROR();
    return true;
}

// The old partner of `ent`, open for reading, or null when the entity counts as added.
bool FindPartner(AcDbEntity* ent, AcDbBlockTableRecord* oldRecord, AcDbEntity*& partner) {
    partner = nullptr;
    AcDbHandle handle;
    ent->getAcDbHandle(handle);
    AcDbObjectId oldId;
    Acad::ErrorStatus es = pOldDatabase->getAcDbObjectId(oldId, false, handle);
    if (es == Acad::eUnknownHandle) return true;
    if (es != Acad::eOk) return CL_NEW_ERROR();
    AcDbObject* oldObj = nullptr;
    es = acdbOpenObject(oldObj, oldId, AcDb::kForRead, false);
    if (es == Acad::eWasErased) return true;
    if (es != Acad::eOk) return CL_NEW_ERROR();
    AcDbEntity* oldEnt = AcDbEntity::cast(oldObj);
    // Compares isA, so a subclass or a base class is no partner.
    bool isPartner = oldEnt && oldEnt->isA() == ent->isA();
    if (isPartner && AcDbBlockReference::cast(ent)) {
        bool oldIsXref = false;
        // `ent` itself references no external drawing, since MatchNewEntity removed those first.
        if (!ReferencesXref(AcDbBlockReference::cast(oldEnt), oldIsXref)) {
            oldObj->close();
            return false;
        }
        isPartner = !oldIsXref;
    }
    // An object with the same handle in another block or layout is no partner.
    if (isPartner) isPartner = oldEnt->blockId() == oldRecord->objectId();
    if (!isPartner) {
        if (oldObj->close() != Acad::eOk) return CL_NEW_ERROR();
        return true;
    }
    partner = oldEnt;
    return true;
}

// Step 2 for one entity of the new record, open for reading.
bool MatchNewEntity(AcDbEntity* ent, AcDbBlockTableRecord* oldRecord, MatchLists& l) {
    bool isXref = false;
    if (!RemoveXrefReference(ent, isXref)) return false;
    // Erased references are tallied under "Xref" as added and enter no id list.
    if (isXref) return AddTypeTally(L"Xref", kTallyAdded);
    AcDbEntity* oldEnt = nullptr;
    if (!FindPartner(ent, oldRecord, oldEnt)) return false;
    bool ok;
    if (!oldEnt) {
        ok = AddToIdList(l.newAdded, l.keptEntities, ent) && TallyEntityType(ent, kTallyAdded);
    } else {
        // One extra progress step per compared pair, besides WalkRecord's step per entity.
        ProgressStep();
        bool equal = false;
        ok = CompareEntityData(oldEnt, ent, equal);
        // A matched pair goes into both the new and the old list of its outcome and is tallied
        // under the new entity's class.
        if (ok && equal)
            ok = AddToIdList(l.newUnchanged, l.keptEntities, ent) &&
                 AddToIdList(l.oldUnchanged, l.keptEntities, oldEnt) &&
                 TallyEntityType(ent, kTallyUnchanged);
        else if (ok)
            ok = AddToIdList(l.newChanged, l.keptEntities, ent) &&
                 AddToIdList(l.oldChanged, l.keptEntities, oldEnt) &&
                 TallyEntityType(ent, kTallyChanged);
        // The partner is closed even after a failed comparison; a close failure is reported only
        // if nothing failed before.
        if (oldEnt->close() != Acad::eOk && ok) return CL_NEW_ERROR();
    }
    return ok;
}

bool Contains(const AcDbObjectIdArray& list, AcDbObjectId id) {
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == id) return true;
    return false;
}

// Step 4 for one entity of the old record, open for reading.
bool MatchOldEntity(AcDbEntity* ent, MatchLists& l) {
    bool isXref = false;
    if (!RemoveXrefReference(ent, isXref)) return false;
    if (isXref) return AddTypeTally(L"Xref", kTallyErased);
    // Matched old entities were erased before this walk, so the walker skips them. Only matched
    // viewports and proxies, which went to keptEntities instead, are still visible, and they are
    // skipped here. Whatever is left was not matched and counts as erased.
    if (Contains(l.keptEntities, ent->objectId())) return true;
    return AddToIdList(l.oldErased, l.keptEntities, ent) && TallyEntityType(ent, kTallyErased);
}

// Walks the entities of `record`, skipping erased ones, with `visit` on each open one.
template <class Visit>
bool WalkRecord(AcDbBlockTableRecord* record, bool checkBreak, Visit visit) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (record->newIterator(it, true, true) != Acad::eOk) return CL_NEW_ERROR();
    bool ok = true;
    for (; ok && !it->done(); it->step(true, true)) {
        if (checkBreak && (acedUsrBrk() || !pProgressDialog)) {
            ok = ReturnFailure(L"User requested abort.");
            break;
        }
        ProgressStep();
        AcDbEntity* ent = nullptr;
        if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) {
            ok = CL_NEW_ERROR();
            break;
        }
        ok = visit(ent);
        // A close failure is reported only when the visit succeeded.
        if (ent->close() != Acad::eOk && ok) ok = CL_NEW_ERROR();
    }
    delete it;
    return ok;
}

}  // namespace

// The order matters. The new record is walked first to fill the lists. The matched old entities
// are then erased, so the walk of the old record meets only unmatched ones, and finally they are
// unerased. The old walk makes no break check.
bool MatchEntities(AcDbBlockTableRecord* oldRecord, AcDbBlockTableRecord* newRecord,
                   MatchLists& l) {
    // Ids are appended one at a time, so the arrays grow by 1000 slots at once.
    for (AcDbObjectIdArray* list : {&l.newUnchanged, &l.oldUnchanged, &l.newChanged, &l.oldChanged,
                                    &l.newAdded, &l.oldErased, &l.keptEntities})
        list->setGrowLength(1000);
    if (!WalkRecord(newRecord, true,
                    [&](AcDbEntity* ent) { return MatchNewEntity(ent, oldRecord, l); }))
        return false;
    if (!EraseIdList(l.oldUnchanged) || !EraseIdList(l.oldChanged)) return false;
    if (!WalkRecord(oldRecord, false, [&](AcDbEntity* ent) { return MatchOldEntity(ent, l); }))
        return false;
    return UneraseIdList(l.oldUnchanged) && UneraseIdList(l.oldChanged);
}

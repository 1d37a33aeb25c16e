// The difference drawings: locking and unlocking layers, erasing and restoring id lists,
// the extents file, and the outcome of the job with up to six drawings saved.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "arx/db/database.h"
#include "arx/entities/annotations.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/objects/open_object.h"
#include "arx/tables/records.h"
#include "arx/tables/symbol_table.h"
#include "calc/CL_new.h"
#include "win/crt_stdio.h"

namespace {

// A check of this file reports 2000 plus its source line, so its numbers never meet those of the
// job's other files within unit CL_new.
constexpr int kCheckBase = 2000;

// Erases or restores one listed object; dimensions keep their graphics as they are.
bool SetErased(AcDbObjectId id, bool erase) {
    AcDbObject* obj = nullptr;
    // The last argument opens erased objects only when restoring, because an erased object cannot
    // be opened otherwise; erasing needs a live one.
    if (acdbOpenObject(obj, id, AcDb::kForWrite, !erase) != Acad::eOk) return CL_NEW_ERROR();
    // The object is closed before the failure is reported, so a failed erase never leaves it open.
    if (obj->erase(erase) != Acad::eOk) {
        obj->close();
        return CL_NEW_ERROR();
    }
    if (AcDbDimension* dim = AcDbDimension::cast(obj)) dim->recordGraphicsModified(false);
    if (obj->close() != Acad::eOk) return CL_NEW_ERROR();
    return true;
}

// Saves `db` as `file` of the job directory with the remembered layers locked again.
bool SaveDifferenceDrawing(AcDbDatabase* db, const AcDbObjectIdArray& locked, const wchar_t* file,
                           const wchar_t* code) {
    // The remembered layers are locked only for the save, so each drawing shows them as they were
    // read; unlocking afterwards lets later erase steps open entities on those layers for writing.
    if (!SetLayersLocked(locked, true)) return false;
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%s%s", jobDirectory.c_str(), file);
    if (db->saveAs(path, true, 33, nullptr) != Acad::eOk) {
        wchar_t text[512];
        swprintf(text, 512,
                 L"Saving %s difference drawing failed.\nPossibly the file is open in AutoCAD or "
                 L"in another application,\nor the disk may be full.",
                 code);
        return ReturnFailure(text);
    }
    return SetLayersLocked(locked, false);
}

// The three drawings of one side: unchanged, then the one-sided class (added or erased),
// then changed, each erase state made from the previous one.
struct Side {
    // The list members are references into the job's MatchLists, so a Side must not outlive the
    // lists it was built from.
    AcDbDatabase* db;
    const AcDbObjectIdArray& unchanged;
    const AcDbObjectIdArray& changed;
    const AcDbObjectIdArray& oneSided;
    const AcDbObjectIdArray& locked;
    const wchar_t* unchangedFile;
    const wchar_t* unchangedCode;
    const wchar_t* oneSidedFile;
    const wchar_t* oneSidedCode;
    const wchar_t* changedFile;
    const wchar_t* changedCode;
};

// Nothing is erased at the start. Each step changes two lists: first only unchanged stay visible,
// then only the one-sided list, then only changed. The side ends with unchanged and one-sided
// erased. An empty list skips its save but not its erase steps.
bool WriteSide(const Side& s) {
    if (!EraseIdList(s.oneSided) || !EraseIdList(s.changed)) return false;
    if (!s.unchanged.isEmpty() &&
        !SaveDifferenceDrawing(s.db, s.locked, s.unchangedFile, s.unchangedCode))
        return false;
    if (!UneraseIdList(s.oneSided) || !EraseIdList(s.unchanged)) return false;
    if (!s.oneSided.isEmpty() &&
        !SaveDifferenceDrawing(s.db, s.locked, s.oneSidedFile, s.oneSidedCode))
        return false;
    if (!UneraseIdList(s.changed) || !EraseIdList(s.oneSided)) return false;
    if (!s.changed.isEmpty() &&
        !SaveDifferenceDrawing(s.db, s.locked, s.changedFile, s.changedCode))
        return false;
    return true;
}

// Three IEEE doubles in little-endian byte order, whatever the machine's order.
void EncodePoint(const double (&p)[3], unsigned char (&out)[24]) {
    // The bits are copied rather than cast, and byte b takes bits 8b to 8b+7, lowest first: 1.0
    // (bits 0x3FF0000000000000) becomes 00 00 00 00 00 00 F0 3F.
    for (int i = 0; i < 3; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &p[i], 8);
        for (int b = 0; b < 8; ++b) out[i * 8 + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
}

}  // namespace

// Every layer is opened for writing. Locked ones are unlocked and their ids appended to `locked`.
// A failed close stops the loop through `ok`. The table's close failure is reported only when
// nothing failed before, so the first failure's text stands.
bool UnlockLockedLayers(AcDbDatabase* db, AcDbObjectIdArray& locked) {
    AcDbLayerTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return CL_NEW_ERROR();
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) != Acad::eOk) {
        table->close();
        return CL_NEW_ERROR();
    }
    bool ok = true;
    for (; ok && !it->done(); it->step()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) {
            ok = CL_NEW_ERROR();
            break;
        }
        // Layers unlocked before a failure stay unlocked and stay in `locked`.
        if (layer->isLocked()) {
            layer->setIsLocked(false);
            locked.append(layer->objectId());
        }
        if (layer->close() != Acad::eOk) ok = CL_NEW_ERROR();
    }
    delete it;
    if (table->close() != Acad::eOk && ok) return CL_NEW_ERROR();
    return ok;
}

bool SetLayersLocked(const AcDbObjectIdArray& layers, bool locked) {
    for (int i = 0; i < layers.length(); ++i) {
        AcDbLayerTableRecord* layer = nullptr;
        // Stops at the first failure; layers handled before it keep their new state.
        if (acdbOpenObject(layer, layers[i], AcDb::kForWrite) != Acad::eOk) return CL_NEW_ERROR();
        layer->setIsLocked(locked);
        if (layer->close() != Acad::eOk) return CL_NEW_ERROR();
    }
    return true;
}

bool EraseIdList(const AcDbObjectIdArray& list) {
    for (int i = 0; i < list.length(); ++i)
        if (!SetErased(list[i], true)) return false;
    return true;
}

bool UneraseIdList(const AcDbObjectIdArray& list) {
    for (int i = 0; i < list.length(); ++i)
        if (!SetErased(list[i], false)) return false;
    return true;
}

// Per axis the smaller minimum and the larger maximum are kept: old x from 0 to 10 and new x from
// -5 to 8 give -5 to 10.
void CalculateExtents(ExtentsRecord& extents) {
    ProgressExtentsPhase();
    const AcGePoint3d oldMin = pOldDatabase->extmin(), newMin = pNewDatabase->extmin();
    const AcGePoint3d oldMax = pOldDatabase->extmax(), newMax = pNewDatabase->extmax();
    extents.minimum[0] = std::min(oldMin.x, newMin.x);
    extents.minimum[1] = std::min(oldMin.y, newMin.y);
    extents.minimum[2] = std::min(oldMin.z, newMin.z);
    extents.maximum[0] = std::max(oldMax.x, newMax.x);
    extents.maximum[1] = std::max(oldMax.y, newMax.y);
    extents.maximum[2] = std::max(oldMax.z, newMax.z);
    DestroyProgressDialog();
}

bool WriteExtentsFile(const ExtentsRecord& extents) {
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%sMDLX_EXT.DAT", jobDirectory.c_str());
    // Binary mode keeps the 48 bytes, minimum then maximum, free of any newline translation.
    FILE* file = _wfopen(path, L"wb");
    if (!file) return ReturnFailure(L"Cannot open extents file.");
    unsigned char minBytes[24], maxBytes[24];
    EncodePoint(extents.minimum, minBytes);
    EncodePoint(extents.maximum, maxBytes);
    bool written = fwrite(minBytes, sizeof minBytes, 1, file) == 1 &&
                   fwrite(maxBytes, sizeof maxBytes, 1, file) == 1;
    // The file is closed even after a failed write, and the write failure is reported first.
    int closed = fclose(file);
    if (!written) return ReturnFailure(L"Error while writing extents file.");
    if (closed != 0) return ReturnFailure(L"Cannot close extents file.");
    return true;
}

bool WriteDifferenceDrawings(MatchLists& l, bool tablesChanged, const AcDbObjectIdArray& oldLocked,
                             const AcDbObjectIdArray& newLocked) {
    // Without added, erased or changed entities no drawing is saved. The warning is chosen by
    // whether tables changed and whether the old side has unchanged entities.
    if (l.newAdded.isEmpty() && l.oldErased.isEmpty() && l.oldChanged.isEmpty()) {
        if (!tablesChanged)
            AppendMessage(L"No differences were detected.\nOnly the reports were generated.\n\n");
        else if (l.oldUnchanged.isEmpty())
            AppendMessage(
                L"The drawings contain no entities but tables have changed.\nOnly the two reports "
                L"were generated (no drawings).\n\n");
        else
            AppendMessage(
                L"No graphical differences were detected but tables have changed.\nOnly the two "
                L"reports were generated (no drawings).\n\n");
        return true;
    }
    // The division is integral: 39 added give 1, so 0 changed warns; with 19 added the limit is 0
    // and no count can fall below it.
    if (l.newUnchanged.isEmpty() && l.newChanged.length() < l.newAdded.length() / 20)
        AppendMessage(
            L"The drawings are very different, they are probably unrelated.\nYou may get better "
            L"results by comparing in Basic Mode.\n\n");
    // On the new side the one-sided list is the added entities; on the old side it is the erased
    // ones.
    const Side newSide{pNewDatabase, l.newUnchanged,  l.newChanged, l.newAdded,
                       newLocked,    L"MDLX_NUN.DWG", L"UNN",       L"MDLX_NAD.DWG",
                       L"ADD",       L"MDLX_NCH.DWG", L"CHN"};
    const Side oldSide{pOldDatabase, l.oldUnchanged,  l.oldChanged, l.oldErased,
                       oldLocked,    L"MDLX_OUN.DWG", L"UNO",       L"MDLX_ODL.DWG",
                       L"DEL",       L"MDLX_OCH.DWG", L"CHO"};
    // The old side is written only when the new side succeeded.
    return WriteSide(newSide) && WriteSide(oldSide);
}

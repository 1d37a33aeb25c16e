// The markup overlay: overlaying a difference drawing and painting its in-memory copy.
//
// Every entity is opened for write once (leaders and tolerances twice) through the host's
// open and close protocol; each object is closed on every path before a failure is told.
#include "UI_overlay.h"

#include <string>

#include "UI_mtext.h"
#include "UI_open.h"
#include "UI_status.h"
#include "arx/db/database.h"
#include "arx/entities/annotations.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/object_iterator.h"
#include "arx/entities/text.h"
#include "arx/tables/block_table.h"
#include "arx/tables/dictionary.h"
#include "arx/tables/dim_style.h"
#include "arx/tables/records.h"
#include "arx/xref/xref.h"

namespace {

const int kCheckBase = 2000;

// The three answers of EraseNestedReference. With No the entity is still open for write and goes
// on to be painted. With Erased or Failed it has already been closed, so the caller must not touch
// it again.
enum class Nested { No, Erased, Failed };

// A reference to an external drawing nested in the overlaid one: the reference and the
// definition go, so that the bind takes nothing the difference drawing did not hold
// itself. `entity` is open for write; unless the answer is No it has been closed.
Nested EraseNestedReference(AcDbEntity* entity) {
    // Anything that is not a block reference gives null here and leaves at once as No, still open
    // for the painting.
    AcDbBlockReference* ref = AcDbBlockReference::cast(entity);
    if (!ref) return Nested::No;
    AcDbBlockTableRecord* def = nullptr;
    // A definition that cannot be opened is left to the painting.
    if (acdbOpenObject(def, ref->blockTableRecord(), AcDb::kForRead, true) != Acad::eOk)
        return Nested::No;
    // A reference to an ordinary block definition is painted, not erased. Its definition is closed
    // again and the entity stays open. If that close fails, the entity is closed here too, so that
    // Failed still means "closed".
    if (def->xrefStatus() == AcDb::kXrfNotAnXref) {
        if (def->close() == Acad::eOk) return Nested::No;
        entity->close();
        UI_OPEN_ERROR();
        return Nested::Failed;
    }
    // The definition was opened for read, so it is upgraded to write before it can be erased. If
    // the upgrade fails, the entity is not erased, but it is still closed on the next line.
    bool ok = def->upgradeOpen() == Acad::eOk && entity->erase() == Acad::eOk;
    // The close is the left operand so that it runs even when ok is already false; with the
    // operands swapped, a failed erase would leave the entity open.
    ok = entity->close() == Acad::eOk && ok;
    // Several references may share one definition: it goes with the first.
    ok = ok && (def->isErased() || def->erase() == Acad::eOk);
    // Same order as above: the definition is closed on every path, and only then is the result
    // judged.
    ok = def->close() == Acad::eOk && ok;
    if (ok) return Nested::Erased;
    UI_OPEN_ERROR();
    return Nested::Failed;
}

// Leaders and tolerances draw in the colours of their dimension-style data.
template <class T>
bool PaintDimstyleData(AcDbObjectId id, const AcCmColor& color) {
    // The entity is opened again by id, because PaintEntity has already closed it. T is AcDbLeader
    // or AcDbFcf, the two kinds that keep their own dimension-style record.
    T* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return UI_OPEN_ERROR();
    AcDbDimStyleTableRecord* data = nullptr;
    // The record handed back is owned here. It is deleted below on every path, including when it
    // is null or was not accepted.
    bool ok = entity->getDimstyleData(data) == Acad::eOk;
    if (ok) {
        // DIMCLRD colours the dimension and leader lines and DIMCLRT the text. Both get the markup
        // colour, and the changed record is then written back into the entity.
        ok = data->setDimclrd(color) == Acad::eOk && data->setDimclrt(color) == Acad::eOk &&
             entity->setDimstyleData(data) == Acad::eOk;
    }
    delete data;
    // The entity is closed before ok is looked at, so a failed set still leaves nothing open.
    if (entity->close() != Acad::eOk || !ok) return UI_OPEN_ERROR();
    return true;
}

// Attributes are objects of their own that the reference owns, so the reference's colour does not
// reach them. Each one is opened by id, painted and closed before the next, and the iterator is
// deleted on every exit.
bool PaintAttributes(AcDbBlockReference* ref, unsigned colorIndex) {
    AcDbObjectIterator* it = ref->attributeIterator();
    if (!it) return UI_OPEN_ERROR();
    for (it->start(); !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite) != Acad::eOk) {
            delete it;
            return UI_OPEN_ERROR();
        }
        // The result is kept so that the close runs whether or not the colour was set.
        const bool painted = attribute->setColorIndex(colorIndex, true) == Acad::eOk;
        if (attribute->close() != Acad::eOk || !painted) {
            delete it;
            return UI_OPEN_ERROR();
        }
    }
    delete it;
    return true;
}

// What an entity holds in its own groups besides its colour: attributes, multileader
// lines, MText colour codes and mask. `entity` stays open.
bool PaintOwnParts(AcDbEntity* entity, unsigned colorIndex, const AcCmColor& color) {
    if (AcDbBlockReference* ref = AcDbBlockReference::cast(entity))
        if (!PaintAttributes(ref, colorIndex)) return false;
    if (AcDbDimension* dim = AcDbDimension::cast(entity)) dim->recordGraphicsModified(false);
    // A multileader's leader lines keep a colour of their own, apart from the entity colour set by
    // the caller.
    if (AcDbMLeader* mleader = AcDbMLeader::cast(entity))
        if (mleader->setLeaderLineColor(color) != Acad::eOk) return UI_OPEN_ERROR();
    if (AcDbMText* mtext = AcDbMText::cast(entity)) {
        // contents() returns a buffer that acutDelBuffer frees; a null one is treated as empty.
        // Once the inline colour codes are stripped, the text falls back to the entity colour, and
        // the background mask is turned off.
        wchar_t* contents = mtext->contents();
        const std::wstring stripped = StripMTextColors(contents ? contents : L"");
        acutDelBuffer(contents);
        if (mtext->setContents(stripped.c_str()) != Acad::eOk) return UI_OPEN_ERROR();
        if (mtext->setBackgroundFill(false) != Acad::eOk) return UI_OPEN_ERROR();
    }
    return true;
}

// One entity, open for write; closed on every path.
bool PaintEntity(AcDbEntity* entity, unsigned colorIndex, const AcCmColor& color) {
    // Nested references are dealt with first. After No the entity is still open; otherwise its
    // outcome is the result.
    const Nested nested = EraseNestedReference(entity);
    if (nested != Nested::No) return nested == Nested::Erased;
    // A proxy keeps the colours its own application gave it.
    if (entity->setColorIndex(colorIndex, true) != Acad::eOk && !AcDbProxyEntity::cast(entity)) {
        entity->close();
        return UI_OPEN_ERROR();
    }
    if (!PaintOwnParts(entity, colorIndex, color)) {
        entity->close();
        return false;
    }
    // The id and the kind are read while the entity is open, because the pointer must not be used
    // after close.
    const AcDbObjectId id = entity->objectId();
    const bool leader = AcDbLeader::cast(entity) != nullptr;
    const bool tolerance = AcDbFcf::cast(entity) != nullptr;
    if (entity->close() != Acad::eOk) return UI_OPEN_ERROR();
    // Leaders and tolerances are opened a second time to paint their dimension-style colours.
    if (leader) return PaintDimstyleData<AcDbLeader>(id, color);
    if (tolerance) return PaintDimstyleData<AcDbFcf>(id, color);
    return true;
}

// The block is open for read only. Each entity comes open for write from the iterator and
// PaintEntity closes it, so one object at a time is open. The first failure stops the walk.
bool PaintBlock(AcDbBlockTableRecord* block, unsigned colorIndex, const AcCmColor& color) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it, true, true) != Acad::eOk) return UI_OPEN_ERROR();
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk) {
            delete it;
            return UI_OPEN_ERROR();
        }
        if (!PaintEntity(entity, colorIndex, color)) {
            delete it;
            return false;
        }
    }
    delete it;
    return true;
}

// Model space, the layouts and every block definition, anonymous ones included; external
// references are not the overlaid drawing's own.
bool PaintBlocks(AcDbDatabase* db, unsigned colorIndex, const AcCmColor& color) {
    // The table is needed only to make the iterator. It is closed before the records are walked,
    // and each record is opened through the iterator.
    AcDbBlockTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return UI_OPEN_ERROR();
    AcDbBlockTableIterator* it = nullptr;
    const bool made = table->newIterator(it, true, true) == Acad::eOk;
    // it may still be null here; deleting null does nothing.
    if (table->close() != Acad::eOk || !made) {
        delete it;
        return UI_OPEN_ERROR();
    }
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* block = nullptr;
        if (it->getRecord(block, AcDb::kForRead) != Acad::eOk) {
            delete it;
            return UI_OPEN_ERROR();
        }
        // The definitions of external references count as painted without being walked; the short
        // circuit skips PaintBlock for them.
        const bool painted =
            block->isFromExternalReference() || PaintBlock(block, colorIndex, color);
        // The record is closed before painted is judged, so a failed painting does not leave it
        // open.
        if (block->close() != Acad::eOk) {
            delete it;
            return UI_OPEN_ERROR();
        }
        if (!painted) {
            delete it;
            return false;
        }
    }
    delete it;
    return true;
}

// A multiline style holds its fill colour and one colour for each element, none of which come from
// the entity. Each element is read and written back with only its colour index changed. For
// example, an element with offset 0.5, colour 1 and linetype L becomes offset 0.5, colorIndex,
// linetype L.
bool PaintMlineStyle(AcDbMlineStyle* style, const AcCmColor& color) {
    if (style->setFillColor(color) != Acad::eOk) return UI_OPEN_ERROR();
    for (int i = 0; i < style->numElements(); ++i) {
        double offset = 0.0;
        AcCmColor elementColor;
        AcDbObjectId linetype;
        if (style->getElementAt(i, offset, elementColor, linetype) != Acad::eOk)
            return UI_OPEN_ERROR();
        elementColor.setColorIndex(color.colorIndex());
        if (style->setElement(i, offset, elementColor, linetype) != Acad::eOk)
            return UI_OPEN_ERROR();
    }
    return true;
}

// The dictionary stays open for read while each style is opened for write by id. ok stops the loop
// at the first failure.
bool PaintMlineStyles(AcDbDatabase* db, const AcCmColor& color) {
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, db->mLStyleDictionaryId(), AcDb::kForRead) != Acad::eOk)
        return UI_OPEN_ERROR();
    AcDbDictionaryIterator* it = dict->newIterator();
    if (!it) {
        dict->close();
        return UI_OPEN_ERROR();
    }
    bool ok = true;
    for (; ok && !it->done(); it->next()) {
        AcDbMlineStyle* style = nullptr;
        if (acdbOpenObject(style, it->objectId(), AcDb::kForWrite) != Acad::eOk) {
            ok = UI_OPEN_ERROR();
            break;
        }
        ok = PaintMlineStyle(style, color);
        // A failed close is reported only when nothing failed before it, so one failure gives one
        // report.
        if (style->close() != Acad::eOk && ok) ok = UI_OPEN_ERROR();
    }
    delete it;
    if (dict->close() != Acad::eOk && ok) ok = UI_OPEN_ERROR();
    return ok;
}

}  // namespace

// The steps run in order: overlay, find the overlaid database, check the colour, then unlock,
// paint blocks and multiline styles, and relock. cancelFlag is looked at only between these steps;
// a cancel during PaintBlocks takes effect before the multiline styles.
bool OverlayMarkup(const wchar_t* path, const wchar_t* blockName, unsigned colorIndex) {
    SetStatus(L"Loading");
    AcDbObjectId blockId;
    if (acedXrefOverlay(path, blockName, &blockId, nullptr, nullptr, nullptr, nullptr, true,
                        nullptr, nullptr) != Acad::eOk) {
        // This is the one failure told in the user's words. Every later failure is reported as an
        // internal error of this unit.
        ShowFailureOnce((std::wstring(L"Could not open xref ") + path).c_str());
        return false;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return UI_OPEN_ERROR();
    AcDbDatabase* xref = block->xrefDatabase(false);
    // The block record is closed at once; the database pointer is used on after it.
    if (block->close() != Acad::eOk || !xref) return UI_OPEN_ERROR();

    if (colorIndex < 1 || colorIndex > 255) return UI_OPEN_ERROR();
    AcCmColor color;
    color.setColorIndex(static_cast<std::uint16_t>(colorIndex));
    if (cancelFlag) return true;

    SetStatus(L"Coloring");
    AcDbObjectIdArray unlocked;
    // Only the layers unlocked here are collected. If layer A was locked and B was not, unlocked
    // holds A alone, and only A is locked again at the end.
    if (!UnlockXrefLayers(xref, unlocked)) return false;
    if (!PaintBlocks(xref, colorIndex, color)) return false;
    if (!cancelFlag && !PaintMlineStyles(xref, color)) return false;
    return LockLayers(unlocked, true);
}

// Every layer is opened for write, locked or not. An id is appended only after its unlock
// succeeded, so a later relock touches no layer that was unlocked before. The table stays open for
// the whole walk and is closed last.
bool UnlockXrefLayers(AcDbDatabase* db, AcDbObjectIdArray& unlocked) {
    AcDbLayerTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return UI_OPEN_ERROR();
    AcDbLayerTableIterator* it = nullptr;
    const bool made = table->newIterator(it, true, true) == Acad::eOk;
    if (!made) {
        table->close();
        return UI_OPEN_ERROR();
    }
    bool ok = true;
    for (; ok && !it->done(); it->step()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) {
            ok = UI_OPEN_ERROR();
            break;
        }
        if (layer->isLocked()) {
            if (layer->setIsLocked(false) == Acad::eOk)
                unlocked.append(layer->objectId());
            else
                ok = UI_OPEN_ERROR();
        }
        // A failed close is reported only when nothing before it failed.
        if (layer->close() != Acad::eOk && ok) ok = UI_OPEN_ERROR();
    }
    delete it;
    if (table->close() != Acad::eOk && ok) ok = UI_OPEN_ERROR();
    return ok;
}

// With lock true this restores what UnlockXrefLayers undid. Each layer is opened by id. The first
// failure stops the loop, and the layers after it keep their state. An empty array gives true.
bool LockLayers(const AcDbObjectIdArray& layers, bool lock) {
    for (int i = 0; i < layers.length(); ++i) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, layers.at(i), AcDb::kForWrite) != Acad::eOk)
            return UI_OPEN_ERROR();
        const bool set = layer->setIsLocked(lock) == Acad::eOk;
        if (layer->close() != Acad::eOk || !set) return UI_OPEN_ERROR();
    }
    return true;
}

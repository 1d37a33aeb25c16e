// The comparisons of the five symbol tables and of the multiline style dictionary: one
// walk pairs the entries of the old and the new drawing by name, and each table brings its
// rule for entries to leave out and its test of a pair.
//
// The old walk writes one line per old entry (DELETED, CHANGED or UNCHANGED) in the old
// drawing's order; the new walk then writes an ADDED line per entry only the new drawing
// has. A name looked up in the other drawing and not found (or found but not openable in
// the old walk) is no failure; every other failing call is an internal error.
#include <cwchar>

#include "arx/db/database.h"
#include "arx/objects/open_object.h"
#include "arx/tables/block_table.h"
#include "arx/tables/dictionary.h"
#include "arx/tables/dim_style.h"
#include "arx/tables/records.h"
#include "arx/editor/ui_services.h"
#include "calc/CL_tables.h"
#include "win/crt_stdio.h"

namespace {

constexpr int kCheckBase = 1000;

// Before each entry of a walk: the bar advances (the job's range counts the table records
// as well), and a Cancel or user break ends the job as it does in the entity walks, so
// that tables of many thousand entries can be given up.
bool ProgressTableEntry() {
    if (acedUsrBrk() || !pProgressDialog) return ReturnFailure(L"User requested abort.");
    ProgressStep();
    return true;
}

// What one symbol table comparison brings to the common walk.
template <class Record>
struct TableRules {
    const wchar_t* heading;
    const wchar_t* label;
    // Records left out before their name is read (both walks); may be null.
    bool (*skipUnnamed)(Record* record);
    // Records left out by name; may change the database. False after an internal error.
    // May be null.
    bool (*skipNamed)(Record* record, const wchar_t* name, bool oldWalk, bool& skipped);
    // Whether a pair is the same. False after an internal error.
    bool (*compare)(Record* oldRecord, Record* newRecord, bool& same);
};

// Opens the record under the iterator, reads its name and applies the skip rules. `name`
// is null for a skipped record; `record` is open whenever the answer is true.
template <class Record>
bool OpenWalkRecord(AcDbSymbolTableIterator* it, const TableRules<Record>& rules, bool oldWalk,
                    Record*& record, const wchar_t*& name) {
    record = nullptr;
    name = nullptr;
    AcDbObjectId id;
    if (it->getRecordId(id) != Acad::eOk) return CL_TABLES_ERROR();
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return CL_TABLES_ERROR();
    if (rules.skipUnnamed && rules.skipUnnamed(record)) return true;
    const wchar_t* recordName = nullptr;
    if (record->getName(recordName) != Acad::eOk) {
        record->close();
        return CL_TABLES_ERROR();
    }
    bool skipped = false;
    if (rules.skipNamed && !rules.skipNamed(record, recordName, oldWalk, skipped)) {
        record->close();
        return false;
    }
    if (!skipped) name = recordName;
    return true;
}

// The old walk for one named record: paired, compared and written.
template <class Table, class Record>
bool PairOldRecord(const wchar_t* name, Record* record, Table* newTable,
                   const TableRules<Record>& rules, TableCounts& counts) {
    AcDbObjectId newId;
    Record* newRecord = nullptr;
    if (newTable->getIdAt(name, newId) != Acad::eOk ||
        acdbOpenObject(newRecord, newId, AcDb::kForRead) != Acad::eOk) {
        ReportDeleted(name, counts);
        return true;
    }
    bool same = false;
    bool ok = rules.compare(record, newRecord, same);
    if (ok) ReportCompared(name, same, counts);
    if (newRecord->close() != Acad::eOk && ok) return CL_TABLES_ERROR();
    return ok;
}

template <class Table, class Record>
bool WalkTable(Table* table, Table* otherTable, bool oldWalk, const TableRules<Record>& rules,
               TableCounts& counts) {
    AcDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) != Acad::eOk) return CL_TABLES_ERROR();
    bool ok = true;
    for (; ok && !it->done(); it->step(true, true)) {
        if (!ProgressTableEntry()) {
            ok = false;
            break;
        }
        Record* record = nullptr;
        const wchar_t* name = nullptr;
        ok = OpenWalkRecord(it, rules, oldWalk, record, name);
        if (!ok) break;
        if (name && oldWalk) {
            ok = PairOldRecord(name, record, otherTable, rules, counts);
        } else if (name) {
            AcDbObjectId oldId;
            if (otherTable->getIdAt(name, oldId) != Acad::eOk) ReportAdded(name, counts);
        }
        if (record->close() != Acad::eOk && ok) ok = CL_TABLES_ERROR();
    }
    delete it;
    return ok;
}

template <class Table, class Record>
bool CompareSymbolTable(const TableRules<Record>& rules) {
    WriteSectionHeading(rules.heading);
    Table* oldTable = nullptr;
    Table* newTable = nullptr;
    if (pOldDatabase->getSymbolTable(oldTable, AcDb::kForRead) != Acad::eOk)
        return CL_TABLES_ERROR();
    if (pNewDatabase->getSymbolTable(newTable, AcDb::kForRead) != Acad::eOk) {
        oldTable->close();
        return CL_TABLES_ERROR();
    }
    TableCounts counts;
    bool ok = WalkTable(oldTable, newTable, true, rules, counts) &&
              WalkTable(newTable, oldTable, false, rules, counts);
    bool closed = newTable->close() == Acad::eOk;
    closed = oldTable->close() == Acad::eOk && closed;
    if (!ok) return false;
    if (!closed) return CL_TABLES_ERROR();
    WriteTablesRow(rules.label, counts.added, counts.changed, counts.deleted, counts.unchanged);
    return true;
}

// Blocks. An external drawing's definition is erased from its side database and left
// out; anonymous and layout blocks (names beginning with "*") are left out.
bool SkipBlock(AcDbBlockTableRecord* record, const wchar_t* name, bool, bool& skipped) {
    skipped = true;
    if (record->xrefStatus() != AcDb::kXrfNotAnXref) {
        if (record->upgradeOpen() != Acad::eOk) return CL_TABLES_ERROR();
        if (record->erase(true) != Acad::eOk) return CL_TABLES_ERROR();
        return true;
    }
    skipped = name[0] == L'*';
    return true;
}

// A pair of block definitions is the same when matching their entities finds nothing
// changed, added or erased.
bool SameBlockContents(AcDbBlockTableRecord* oldRecord, AcDbBlockTableRecord* newRecord,
                       bool& same) {
    MatchLists lists;
    if (!MatchEntities(oldRecord, newRecord, lists)) return CL_TABLES_ERROR();
    same = lists.newChanged.isEmpty() && lists.newAdded.isEmpty() && lists.oldErased.isEmpty();
    return true;
}

bool SameDimStyle(AcDbDimStyleTableRecord* o, AcDbDimStyleTableRecord* n, bool& same) {
    same = o->dimalt() == n->dimalt() && o->dimlim() == n->dimlim() && o->dimsah() == n->dimsah() &&
           o->dimsd1() == n->dimsd1() && o->dimsd2() == n->dimsd2() && o->dimse1() == n->dimse1() &&
           o->dimse2() == n->dimse2() && o->dimsoxd() == n->dimsoxd() &&
           o->dimtih() == n->dimtih() && o->dimtix() == n->dimtix() &&
           o->dimtofl() == n->dimtofl() && o->dimtoh() == n->dimtoh() &&
           o->dimtol() == n->dimtol() && o->dimupt() == n->dimupt();
    same = same && o->dimadec() == n->dimadec() && o->dimaltd() == n->dimaltd() &&
           o->dimalttd() == n->dimalttd() && o->dimalttz() == n->dimalttz() &&
           o->dimaltu() == n->dimaltu() && o->dimaltz() == n->dimaltz() &&
           o->dimaunit() == n->dimaunit() && o->dimazin() == n->dimazin() &&
           o->dimdec() == n->dimdec() && o->dimjust() == n->dimjust() &&
           o->dimlunit() == n->dimlunit() && o->dimlwd() == n->dimlwd() &&
           o->dimlwe() == n->dimlwe() && o->dimtad() == n->dimtad() &&
           o->dimtdec() == n->dimtdec() && o->dimtmove() == n->dimtmove() &&
           o->dimtolj() == n->dimtolj() && o->dimtzin() == n->dimtzin() &&
           o->dimzin() == n->dimzin() && o->dimdsep() == n->dimdsep();
    same = same && SameReal(o->dimaltf(), n->dimaltf()) &&
           SameReal(o->dimaltrnd(), n->dimaltrnd()) && SameReal(o->dimasz(), n->dimasz()) &&
           SameReal(o->dimcen(), n->dimcen()) && SameReal(o->dimdle(), n->dimdle()) &&
           SameReal(o->dimdli(), n->dimdli()) && SameReal(o->dimexe(), n->dimexe()) &&
           SameReal(o->dimexo(), n->dimexo()) && SameReal(o->dimgap(), n->dimgap()) &&
           SameReal(o->dimlfac(), n->dimlfac()) && SameReal(o->dimrnd(), n->dimrnd()) &&
           SameReal(o->dimscale(), n->dimscale()) && SameReal(o->dimtfac(), n->dimtfac()) &&
           SameReal(o->dimtm(), n->dimtm()) && SameReal(o->dimtp(), n->dimtp()) &&
           SameReal(o->dimtsz(), n->dimtsz()) && SameReal(o->dimtvp(), n->dimtvp()) &&
           SameReal(o->dimtxt(), n->dimtxt());
    same = same && SameColorIndex(o->dimclrd(), n->dimclrd()) &&
           SameColorIndex(o->dimclre(), n->dimclre()) && SameColorIndex(o->dimclrt(), n->dimclrt());
    same = same && SameText(o->dimapost(), n->dimapost()) && SameText(o->dimpost(), n->dimpost());
    for (auto ref : {&AcDbDimStyleTableRecord::dimtxsty, &AcDbDimStyleTableRecord::dimblk,
                     &AcDbDimStyleTableRecord::dimblk1, &AcDbDimStyleTableRecord::dimblk2,
                     &AcDbDimStyleTableRecord::dimldrblk}) {
        if (!same) break;
        if (!SameRecordName((o->*ref)(), (n->*ref)(), same)) return false;
    }
    return true;
}

// Layers: colour index, linetype by name and lineweight; the on, frozen, locked and plot
// states are not compared.
bool SameLayer(AcDbLayerTableRecord* o, AcDbLayerTableRecord* n, bool& same) {
    same = SameColorIndex(o->color(), n->color());
    if (same && !SameRecordName(o->linetypeObjectId(), n->linetypeObjectId(), same)) return false;
    same = same && o->lineWeight() == n->lineWeight();
    return true;
}

// The pseudo linetypes BYLAYER and BYBLOCK are left out of the old walk; as they are
// never missing from the old drawing, they are never listed.
bool SkipLinetype(AcDbLinetypeTableRecord*, const wchar_t* name, bool oldWalk, bool& skipped) {
    skipped = oldWalk && (SameText(name, L"BYLAYER") || SameText(name, L"BYBLOCK"));
    return true;
}

// One dash of a pair of linetypes.
bool SameDash(AcDbLinetypeTableRecord* o, AcDbLinetypeTableRecord* n, int i, bool& same) {
    const wchar_t* oldText = nullptr;
    const wchar_t* newText = nullptr;
    Acad::ErrorStatus oldStatus = o->textAt(i, oldText);
    Acad::ErrorStatus newStatus = n->textAt(i, newText);
    // A dash without text answers eNotApplicable; any other status is a failure.
    for (Acad::ErrorStatus status : {oldStatus, newStatus})
        if (status != Acad::eOk && status != Acad::eNotApplicable) return CL_TABLES_ERROR();
    same = SameReal(o->dashLengthAt(i), n->dashLengthAt(i)) &&
           o->shapeIsUcsOrientedAt(i) == n->shapeIsUcsOrientedAt(i) &&
           o->shapeNumberAt(i) == n->shapeNumberAt(i) &&
           SameReal(o->shapeRotationAt(i), n->shapeRotationAt(i)) &&
           SameReal(o->shapeScaleAt(i), n->shapeScaleAt(i)) && oldStatus == newStatus &&
           (oldStatus != Acad::eOk || SameText(oldText, newText));
    if (same && !SameRecordName(o->shapeStyleAt(i), n->shapeStyleAt(i), same)) return false;
    same = same && SamePoint2d(o->shapeOffsetAt(i), n->shapeOffsetAt(i));
    return true;
}

bool SameLinetype(AcDbLinetypeTableRecord* o, AcDbLinetypeTableRecord* n, bool& same) {
    const wchar_t* oldComments = nullptr;
    const wchar_t* newComments = nullptr;
    if (o->comments(oldComments) != Acad::eOk || n->comments(newComments) != Acad::eOk)
        return CL_TABLES_ERROR();
    same = (!oldComments) == (!newComments) && SameText(oldComments, newComments) &&
           o->isScaledToFit() == n->isScaledToFit() && o->numDashes() == n->numDashes() &&
           SameReal(o->patternLength(), n->patternLength());
    for (int i = 0; same && i < o->numDashes(); ++i)
        if (!SameDash(o, n, i, same)) return false;
    return true;
}

bool SkipShapeFileStyle(AcDbTextStyleTableRecord* record) {
    return record->isShapeFile();
}

// The font files and the font description of a text style, read before any comparison.
struct TextStyleFont {
    const wchar_t* file = nullptr;
    const wchar_t* bigFont = nullptr;
    wchar_t* typeface = nullptr;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0, family = 0;
    ~TextStyleFont() {
        if (typeface) acutDelBuffer(typeface);
    }
    bool read(AcDbTextStyleTableRecord* r) {
        return r->fileName(file) == Acad::eOk && r->bigFontFileName(bigFont) == Acad::eOk &&
               r->font(typeface, bold, italic, charset, pitch, family) == Acad::eOk;
    }
};

bool SameTextStyle(AcDbTextStyleTableRecord* o, AcDbTextStyleTableRecord* n, bool& same) {
    TextStyleFont oldFont, newFont;
    if (!oldFont.read(o) || !newFont.read(n)) return CL_TABLES_ERROR();
    same = SameText(oldFont.file, newFont.file) && SameText(oldFont.bigFont, newFont.bigFont) &&
           o->flagBits() == n->flagBits() && (!oldFont.typeface) == (!newFont.typeface) &&
           SameText(oldFont.typeface, newFont.typeface) && oldFont.bold == newFont.bold &&
           oldFont.italic == newFont.italic && oldFont.charset == newFont.charset &&
           oldFont.pitch == newFont.pitch && oldFont.family == newFont.family &&
           o->isShapeFile() == n->isShapeFile() && o->isVertical() == n->isVertical() &&
           SameReal(o->obliquingAngle(), n->obliquingAngle()) &&
           SameReal(o->textSize(), n->textSize()) && SameReal(o->xScale(), n->xScale());
    return true;
}

bool SameMlineStyle(AcDbMlineStyle* o, AcDbMlineStyle* n, bool& same) {
    same = o->endInnerArcs() == n->endInnerArcs() && o->endRoundCap() == n->endRoundCap() &&
           o->endSquareCap() == n->endSquareCap() && o->filled() == n->filled() &&
           o->showMiters() == n->showMiters() && o->startInnerArcs() == n->startInnerArcs() &&
           o->startRoundCap() == n->startRoundCap() && o->startSquareCap() == n->startSquareCap() &&
           !(o->fillColor() != n->fillColor()) && o->numElements() == n->numElements() &&
           SameReal(o->endAngle(), n->endAngle()) && SameReal(o->startAngle(), n->startAngle()) &&
           SameText(o->description(), n->description()) && SameText(o->name(), n->name());
    for (int i = 0; same && i < o->numElements(); ++i) {
        double oldOffset = 0.0, newOffset = 0.0;
        AcCmColor oldColor, newColor;
        AcDbObjectId oldLinetype, newLinetype;
        if (o->getElementAt(i, oldOffset, oldColor, oldLinetype) != Acad::eOk ||
            n->getElementAt(i, newOffset, newColor, newLinetype) != Acad::eOk)
            return CL_TABLES_ERROR();
        same = SameReal(oldOffset, newOffset) && SameColorIndex(oldColor, newColor);
        if (same && !SameRecordName(oldLinetype, newLinetype, same)) return false;
    }
    return true;
}

// One walk over a multiline style dictionary; keys pair the entries.
bool WalkMlineStyles(AcDbDictionary* dict, AcDbDictionary* other, bool oldWalk,
                     TableCounts& counts) {
    AcDbDictionaryIterator* it = dict->newIterator();
    if (!it) return CL_TABLES_ERROR();
    bool ok = true;
    for (; ok && !it->done(); it->next()) {
        if (!ProgressTableEntry()) {
            ok = false;
            break;
        }
        AcDbMlineStyle* style = nullptr;
        if (acdbOpenObject(style, it->objectId(), AcDb::kForRead) != Acad::eOk) {
            ok = CL_TABLES_ERROR();
            break;
        }
        const wchar_t* key = it->name();
        AcDbObjectId otherId;
        if (!oldWalk) {
            if (other->getAt(key, otherId) != Acad::eOk) ReportAdded(key, counts);
        } else {
            AcDbMlineStyle* newStyle = nullptr;
            if (other->getAt(key, otherId) != Acad::eOk ||
                acdbOpenObject(newStyle, otherId, AcDb::kForRead) != Acad::eOk) {
                ReportDeleted(key, counts);
            } else {
                bool same = false;
                ok = SameMlineStyle(style, newStyle, same);
                if (ok) ReportCompared(key, same, counts);
                if (newStyle->close() != Acad::eOk && ok) ok = CL_TABLES_ERROR();
            }
        }
        if (style->close() != Acad::eOk && ok) ok = CL_TABLES_ERROR();
    }
    delete it;
    return ok;
}

}  // namespace

bool CompareBlocks() {
    return CompareSymbolTable<AcDbBlockTable, AcDbBlockTableRecord>(
        {L"BLOCKS", L"Block definitions", nullptr, SkipBlock, SameBlockContents});
}

bool CompareDimStyles() {
    return CompareSymbolTable<AcDbDimStyleTable, AcDbDimStyleTableRecord>(
        {L"DIMSTYLES", L"Dimension styles", nullptr, nullptr, SameDimStyle});
}

bool CompareLayers() {
    return CompareSymbolTable<AcDbLayerTable, AcDbLayerTableRecord>(
        {L"LAYERS", L"Layers", nullptr, nullptr, SameLayer});
}

bool CompareLinetypes() {
    return CompareSymbolTable<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
        {L"LINETYPES", L"Linetypes", nullptr, SkipLinetype, SameLinetype});
}

bool CompareTextStyles() {
    return CompareSymbolTable<AcDbTextStyleTable, AcDbTextStyleTableRecord>(
        {L"TEXTSTYLES", L"Text styles", SkipShapeFileStyle, nullptr, SameTextStyle});
}

bool CompareMlineStyles() {
    WriteSectionHeading(L"MLINESTYLES");
    AcDbDictionary* oldDict = nullptr;
    AcDbDictionary* newDict = nullptr;
    if (pOldDatabase->getMLStyleDictionary(oldDict, AcDb::kForRead) != Acad::eOk)
        return CL_TABLES_ERROR();
    if (pNewDatabase->getMLStyleDictionary(newDict, AcDb::kForRead) != Acad::eOk) {
        oldDict->close();
        return CL_TABLES_ERROR();
    }
    TableCounts counts;
    bool ok = WalkMlineStyles(oldDict, newDict, true, counts) &&
              WalkMlineStyles(newDict, oldDict, false, counts);
    bool closed = newDict->close() == Acad::eOk;
    closed = oldDict->close() == Acad::eOk && closed;
    if (!ok) return false;
    if (!closed) return CL_TABLES_ERROR();
    WriteTablesRow(L"Multiline Styles", counts.added, counts.changed, counts.deleted,
                   counts.unchanged);
    return true;
}

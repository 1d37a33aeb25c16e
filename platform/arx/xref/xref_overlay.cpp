// acedXrefOverlay and acedXrefAttach: an external drawing read into a database of its own,
// its block definition and dependent symbols in the host drawing, and one reference to it.
#include <memory>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/documents/host_services.h"
#include "arx/entities/block_reference.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table.h"
#include "arx/view/header_points.h"
#include "arx/xref/deep_clone.h"
#include "arx/xref/xref.h"
#include "arx/xref/xref_registry.h"
#include "arx/xref/xref_symbols.h"
#include "core/fault.h"
#include "core/text.h"

namespace mdlx::arx::xref {
namespace {

// Bits of the block flags stored by setBlockBegin. The bind code tests the same values, so they
// must stay in step with it.
constexpr long long kAttached = 4, kOverlaid = 8, kDependent = 16, kResolved = 32;

// The external drawing's symbols in the host as "NAME|SYMBOL", dependent and resolved;
// its named blocks likewise, as definitions without entities of their own.
void addDependentSymbols(AcDbDatabase& xdb, AcDbDatabase& host, const std::string& name) {
    // No owned objects are copied here. Together with the false passed to newBlock below, this
    // gives definitions without entities. The copied symbols get kDependent and kResolved; bind
    // passes the same bits as the second argument to clear them again.
    Cloner c(xdb, host);
    c.setCopyOwned(false);
    c.setSymbolFlags(kDependent | kResolved, 0);
    StoreIndex& hi = StoreIndex::of(host.store());
    for (const char* table : kSymbolTables) {
        db::ObjectRecord* hostTable = hi.table(table);
        if (hostTable == nullptr) continue;
        // Keyed by upper-case name, so "Walls" in the external drawing meets "WALLS|..." in the
        // host regardless of case.
        auto hostNames = recordsByName(host, table);
        for (db::ObjectRecord* r : liveRecords(xdb, table)) {
            std::string own(recordValue(*r, 2));
            std::string upper = upperName(own);
            if (own.empty()) continue;  // shape files of text styles are nobody's symbol
            // Shared symbols are not renamed. References to them point at the host's record of
            // that name, and if the host lacks it no mapping is made here.
            if (isSharedSymbol(table, upper)) {
                auto h = hostNames.find(upper);
                if (h != hostNames.end()) c.mapTo(r, h->second);
                continue;
            }
            // A layer "WALLS" of reference "MDLX_OUN" becomes "MDLX_OUN|WALLS". renameSymbol makes
            // data that names the symbol by text follow the new name.
            std::string dependent = name + "|" + own;
            c.renameSymbol(table, own, dependent);
            auto existing = hostNames.find(upperName(dependent));
            // The host's record keeps its handle and takes the external record's contents.
            if (existing != hostNames.end()) {
                c.rewrite(r, existing->second, dependent);
            } else {
                c.newTableRecord(r, hostTable, dependent);
            }
        }
    }
    db::ObjectRecord* blockTable = hi.table("BLOCK_RECORD");
    auto hostBlocks = recordsByName(host, "BLOCK_RECORD");
    for (db::ObjectRecord* r : liveRecords(xdb, "BLOCK_RECORD")) {
        // Layouts, anonymous blocks and the drawing's own references get no dependent definition.
        // A name the host already has is left as it is.
        if (isLayoutBlock(*r) || isAnonymousBlock(xdb, *r)) continue;
        if ((blockFlags(xdb, r) & (kAttached | kOverlaid)) != 0) continue;
        std::string dependent = name + "|" + std::string(recordValue(*r, 2));
        if (blockTable == nullptr || hostBlocks.count(upperName(dependent))) continue;
        c.newBlock(r, blockTable, dependent, false);
    }
    // Called once, after every mapping, rename and new record for this Cloner is set up.
    c.run();
}

Acad::ErrorStatus addXref(const char* point, bool overlay, const wchar_t* path,
                          const wchar_t* blockName, AcDbObjectId* btrId, AcDbObjectId* refId,
                          const AcGePoint3d* insertion, const AcGeScale3d* scale,
                          const double* rotation, AcDbDatabase* hostDb) {
    // Outputs are cleared first, so every failing return leaves them null.
    if (btrId) btrId->setNull();
    if (refId) refId->setNull();
    // The fault check comes before the input checks, so under a fault the result is eFileAccessErr
    // even for bad input.
    if (fault::shouldFail(point)) return Acad::eFileAccessErr;
    if (path == nullptr || *path == 0 || blockName == nullptr || *blockName == 0)
        return Acad::eInvalidInput;
    AcDbDatabase* host = hostDb ? hostDb : acdbHostApplicationServices()->workingDatabase();
    if (host == nullptr) return Acad::eNoDatabase;
    std::wstring name = blockNameFrom(blockName);
    // The reduced name may not hold these characters. A '|' in particular would make "NAME|SYMBOL"
    // ambiguous.
    if (name.empty() || name.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring::npos)
        return Acad::eInvalidInput;
    const wchar_t* hostFile = nullptr;
    host->getFilename(hostFile);
    // A relative path is resolved against the host's file. The self-reference test runs only when
    // the host has a file name and ignores case.
    std::wstring file = resolve(path, hostFile ? hostFile : L"");
    if (hostFile && *hostFile && equalsNoCase(resolve(hostFile, L""), file))
        return Acad::eSelfReference;
    std::string name8 = utf8(name);
    // Checked before the file is read, so a taken name costs no read.
    if (recordsByName(*host, "BLOCK_RECORD").count(upperName(name8)))
        return Acad::eDuplicateRecordName;

    std::unique_ptr<AcDbDatabase> xdb;
    Acad::ErrorStatus es = read(file, xdb);
    if (es != Acad::eOk) return es;

    AcDbBlockTable* table = nullptr;
    if ((es = host->getBlockTable(table, AcDb::kForWrite)) != Acad::eOk) return es;
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name.c_str());
    AcDbObjectId id;
    es = table->add(id, btr);
    // The table did not take the record, so it is deleted here, and the table is closed on both
    // paths.
    if (es != Acad::eOk) {
        delete btr;
        table->close();
        return es;
    }
    btr->close();
    AcDbBlockTableRecord* ms = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk) return es;

    // The external drawing's insertion base, or the origin when the header lacks it. It is stored
    // with the definition.
    AcGePoint3d base = view::headerPoint(*xdb, "$INSBASE", AcGePoint3d());
    double basePoint[3] = {base.x, base.y, base.z};
    // Every external reference has flag 4; an overlay has 8 as well.
    setBlockBegin(*host, id.record(), kAttached | (overlay ? kOverlaid : 0) | kResolved, utf8(path),
                  basePoint);
    // This must run before keep, since the move leaves xdb empty.
    addDependentSymbols(*xdb, *host, name8);
    keep(id.record(), std::move(xdb));

    // Without an insertion point, the reference sits at the origin.
    auto* ref = new AcDbBlockReference(insertion ? *insertion : AcGePoint3d(), id);
    if (scale) {
        ref->groups().setReal(41, scale->sx, "AcDbBlockReference");
        ref->groups().setReal(42, scale->sy, "AcDbBlockReference");
        ref->groups().setReal(43, scale->sz, "AcDbBlockReference");
    }
    if (rotation)
        ref->groups().setReal(50, *rotation * 180.0 / 3.14159265358979323846, "AcDbBlockReference");
    AcDbObjectId rid;
    es = ms->appendAcDbEntity(rid, ref);
    if (es != Acad::eOk) {
        delete ref;
        ms->close();
        return es;
    }
    ref->close();
    ms->close();
    // The ids are written only when both the definition and the reference exist.
    if (btrId) *btrId = id;
    if (refId) *refId = rid;
    return Acad::eOk;
}

}  // namespace
}  // namespace mdlx::arx::xref

// The quiet flag and password are ignored. Overlay and attach differ only in the fault name and
// the overlay bit.
Acad::ErrorStatus acedXrefOverlay(const wchar_t* XrefPathname, const wchar_t* XrefBlockname,
                                  AcDbObjectId* pXrefBTRid, AcDbObjectId* pXrefRefid,
                                  const AcGePoint3d* pXrefInsertPt, const AcGeScale3d* pXrefScale,
                                  const double* pXrefRotateAngle, bool, AcDbDatabase* pHostDb,
                                  const wchar_t*) {
    return mdlx::arx::xref::addXref("acedXrefOverlay", true, XrefPathname, XrefBlockname,
                                    pXrefBTRid, pXrefRefid, pXrefInsertPt, pXrefScale,
                                    pXrefRotateAngle, pHostDb);
}

Acad::ErrorStatus acedXrefAttach(const wchar_t* XrefPathname, const wchar_t* XrefBlockname,
                                 AcDbObjectId* pXrefBTRid, AcDbObjectId* pXrefRefid,
                                 const AcGePoint3d* pXrefInsertPt, const AcGeScale3d* pXrefScale,
                                 const double* pXrefRotateAngle, bool, AcDbDatabase* pHostDb,
                                 const wchar_t*) {
    return mdlx::arx::xref::addXref("acedXrefAttach", false, XrefPathname, XrefBlockname,
                                    pXrefBTRid, pXrefRefid, pXrefInsertPt, pXrefScale,
                                    pXrefRotateAngle, pHostDb);
}

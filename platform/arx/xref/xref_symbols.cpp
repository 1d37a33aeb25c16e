// Names and lookups shared by overlaying and binding.
#include "arx/xref/xref_symbols.h"

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"

namespace mdlx::arx::xref {

const char* const kSymbolTables[4] = {"LAYER", "LTYPE", "STYLE", "DIMSTYLE"};

std::wstring blockNameFrom(const std::wstring& nameOrPath) {
    // ':' also counts as a separator, so "C:ref.dwg" gives "ref". A name with no separator, such
    // as "A.B", is returned whole.
    std::size_t cut = nameOrPath.find_last_of(L"\\/:");
    std::wstring base = cut == std::wstring::npos ? nameOrPath : nameOrPath.substr(cut + 1);
    // Only a path has an extension to drop; a plain block name may hold dots.
    if (cut != std::wstring::npos) {
        std::size_t dot = base.find_last_of(L'.');
        // Only the last dot is cut ("x.v1.dwg" gives "x.v1"), and a base that starts with its dot
        // (".dwg") is kept whole.
        if (dot != std::wstring::npos && dot > 0) base = base.substr(0, dot);
    }
    return base;
}

bool isSharedSymbol(const std::string& table, const std::string& upperName) {
    // Names beginning with "*" are the host's system records ("*ADSK_SYSTEM_LIGHTS"),
    // which no prefix may precede.
    if (!upperName.empty() && upperName[0] == '*') return true;
    // `table` is matched exactly in upper case; STYLE and DIMSTYLE have shared records only
    // through the "*" rule.
    if (table == "LAYER") return upperName == "0" || upperName == "DEFPOINTS";
    if (table == "LTYPE")
        return upperName == "BYBLOCK" || upperName == "BYLAYER" || upperName == "CONTINUOUS";
    return false;
}

std::vector<db::ObjectRecord*> liveRecords(AcDbDatabase& db, const char* table) {
    std::vector<db::ObjectRecord*> out;
    StoreIndex& index = StoreIndex::of(db.store());
    if (db::ObjectRecord* t = index.table(table))
        for (db::ObjectRecord* r : index.childrenOf(*t))
            if (!r->erased() && r->type() != "ENDTAB") out.push_back(r);
    return out;
}

std::unordered_map<std::string, db::ObjectRecord*> recordsByName(AcDbDatabase& db,
                                                                 const char* table) {
    std::unordered_map<std::string, db::ObjectRecord*> out;
    for (db::ObjectRecord* r : liveRecords(db, table))
        out.emplace(upperName(recordValue(*r, 2)), r);
    return out;
}

long long blockFlags(AcDbDatabase& db, const db::ObjectRecord* btr) {
    db::ObjectRecord* begin = StoreIndex::of(db.store()).blockBegin(*btr);
    if (begin == nullptr) return 0;
    // The first 70 of the BLOCK's own groups, read in place.
    long long flags = 0;
    // A BLOCK with no 70 group, or one that does not parse, reads as 0, the same as a definition
    // with no BLOCK.
    return dxf::parseInteger(recordValue(*begin, 70), flags) ? flags : 0;
}

void setBlockBegin(AcDbDatabase& db, const db::ObjectRecord* btr, long long flags,
                   const std::string& path, const double* base) {
    db::ObjectRecord* begin = StoreIndex::of(db.store()).blockBegin(*btr);
    // Without a BLOCK nothing is written and no error is reported.
    if (begin == nullptr) return;
    GroupList g(db.store().groups(*begin));
    g.setInteger(70, flags, "AcDbBlockBegin");
    g.set(1, path, "AcDbBlockBegin");
    // A null base leaves the stored base point unchanged.
    if (base) g.setPoint(10, AcGePoint3d(base[0], base[1], base[2]), "AcDbBlockBegin");
    // Edits go to a copy of the groups and take effect only when written back here in one call.
    db.store().setGroups(*begin, g.items());
}

bool isLayoutBlock(const db::ObjectRecord& btr) {
    std::string n = upperName(recordValue(btr, 2));
    // rfind at position 0 tests for a prefix, so every numbered paper space ("*PAPER_SPACE3")
    // counts.
    return n == "*MODEL_SPACE" || n.rfind("*PAPER_SPACE", 0) == 0;
}

bool isAnonymousBlock(AcDbDatabase& db, const db::ObjectRecord& btr) {
    std::string n(recordValue(btr, 2));
    // A "*" name or flag bit 1 (anonymous in DXF) is enough; layout blocks start with "*" and so
    // count as anonymous too.
    return (!n.empty() && n[0] == '*') || (blockFlags(db, &btr) & 1) != 0;
}

}  // namespace mdlx::arx::xref

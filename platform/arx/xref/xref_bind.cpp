// acedXrefBind and acedXrefDetach.
//
// Binding turns the reference's block definition into an ordinary block holding copies of
// the external model space, and the external drawing's dependent symbols into the host's
// own: "NAME|SYMBOL" becomes "NAME$0$SYMBOL" in bind mode (the number raised until the
// name is free) or "SYMBOL" in insert mode. Records the host already has for the
// dependent symbols keep their handles and take the external records' current contents,
// so what was changed in the external database (colours, locks) is what the host gets.
// Nested references that are loaded are bound into their parent first; references to
// nested drawings that are not loaded (overlays) are left out. Custom entities stop the
// bind before anything changes.
#include <memory>
#include <unordered_set>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/documents/host_services.h"
#include "arx/entities/entity_kinds.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table.h"
#include "arx/tables/dictionary.h"
#include "arx/xref/deep_clone.h"
#include "arx/xref/xref.h"
#include "arx/xref/xref_registry.h"
#include "arx/xref/xref_symbols.h"
#include "core/fault.h"
#include "core/text.h"

namespace mdlx::arx::xref {
namespace {

constexpr long long kAttached = 4, kOverlaid = 8, kDependent = 16, kResolved = 32, kReferenced = 64;

// Dictionaries of the root dictionary whose entries the copies may use: those copied
// under new keys, and those whose entries the host has by the same key.
const char* const kCopiedDictionaries[] = {"ACAD_MLINESTYLE", "ACAD_MLEADERSTYLE",
                                           "ACAD_TABLESTYLE", "ACAD_IMAGE_DICT"};
const char* const kSharedDictionaries[] = {"ACAD_PLOTSTYLENAME",   "ACAD_MATERIAL",
                                           "ACAD_VISUALSTYLE",     "ACAD_SCALELIST",
                                           "ACAD_DETAILVIEWSTYLE", "ACAD_SECTIONVIEWSTYLE"};

std::uint64_t hexValue(std::string_view v) {
    std::uint64_t h = 0;
    for (char c : v) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return 0;
        h = h * 16 + static_cast<std::uint64_t>(d);
    }
    return h;
}

// The entries of a dictionary record: key and object.
std::vector<std::pair<std::string, db::ObjectRecord*>> entries(AcDbDatabase& db,
                                                               const db::ObjectRecord* dict) {
    std::vector<std::pair<std::string, db::ObjectRecord*>> out;
    if (dict == nullptr) return out;
    std::vector<dxf::Group> g = db.store().groups(*dict);
    std::string key;
    for (const dxf::Group& x : g) {
        if (x.code == 1001) break;
        if (x.code == 3) key = x.value;
        if ((x.code == 350 || x.code == 360) && !key.empty()) {
            db::ObjectRecord* r = db.store().find(hexValue(x.value));
            if (r && !r->erased()) out.emplace_back(key, r);
            key.clear();
        }
    }
    return out;
}

db::ObjectRecord* namedDictionary(AcDbDatabase& db, const char* name) {
    StoreIndex& index = StoreIndex::of(db.store());
    for (auto& [key, r] : entries(db, index.namedObjects()))
        if (upperName(key) == name) return r;
    return nullptr;
}

// Whether an entity of the store of `index` is a custom one: of a class the host does not
// know, or a proxy.
bool isCustomEntity(StoreIndex& index, db::ObjectRecord* r) {
    std::string_view t = r->type();
    if (t == "ACAD_PROXY_ENTITY") return true;
    if (t == "SEQEND" || t == "VERTEX" || t == "ATTRIB") return false;
    // The class read from the stored run in place, and remembered with it.
    AcRxClass* cls = index.classOf(*r);
    return cls->isDerivedFrom(AcDbProxyEntity::desc()) || !isRegisteredClass(cls);
}

bool holdsCustomEntities(AcDbDatabase& db, const db::ObjectRecord* btr) {
    StoreIndex& index = StoreIndex::of(db.store());
    for (db::ObjectRecord* e : index.childrenOf(*btr)) {
        std::string_view t = e->type();
        if (e->erased() || t == "BLOCK" || t == "ENDBLK") continue;
        if (isCustomEntity(index, e)) return true;
    }
    return false;
}

// A free name for a symbol bound from the drawing `xrefName`: "XREF$0$SYMBOL", the number
// raised until no record of the table has it.
std::string boundName(const std::unordered_set<std::string>& taken, const std::string& xrefName,
                      const std::string& symbol) {
    for (int k = 0;; ++k) {
        std::string candidate = xrefName + "$" + std::to_string(k) + "$" + symbol;
        if (!taken.count(upperName(candidate))) return candidate;
    }
}

std::unordered_set<std::string> namesOf(AcDbDatabase& db, const char* table) {
    std::unordered_set<std::string> out;
    for (auto& [name, r] : recordsByName(db, table)) out.insert(name);
    return out;
}

// A new anonymous block name "*<letter><n>" with n above every one the host has.
class AnonymousNames {
public:
    explicit AnonymousNames(AcDbDatabase& db) {
        for (auto& [name, r] : recordsByName(db, "BLOCK_RECORD")) {
            if (name.size() < 3 || name[0] != '*' || isLayoutBlock(*r)) continue;
            long n = std::atol(name.c_str() + 2);
            long& m = last_[name[1]];
            if (n > m) m = n;
        }
    }
    std::string next(const std::string& sourceName) {
        char letter = sourceName.size() >= 2 && sourceName[0] == '*'
                          ? static_cast<char>(std::toupper(sourceName[1]))
                          : 'U';
        return "*" + std::string(1, letter) + std::to_string(++last_[letter]);
    }

private:
    std::unordered_map<char, long> last_;
};

struct Binder {
    AcDbDatabase& host;
    db::ObjectRecord* block;  // the reference's definition in the host
    std::string name;         // its name
    bool insert;              // insert mode: plain names

    Acad::ErrorStatus bind(AcDbDatabase& xdb, int depth);
};

Acad::ErrorStatus bindBlock(AcDbDatabase& host, db::ObjectRecord* btr, bool insert, int depth);

Acad::ErrorStatus Binder::bind(AcDbDatabase& xdb, int depth) {
    StoreIndex& xi = StoreIndex::of(xdb.store());
    db::ObjectRecord* xms = xi.modelSpace();
    if (xms == nullptr) return Acad::eNotApplicable;

    // Custom entities stop everything before anything changes, also in nested drawings.
    if (holdsCustomEntities(xdb, xms)) return Acad::eXrefBindCustomEntities;
    std::vector<db::ObjectRecord*> nested;
    for (db::ObjectRecord* r : liveRecords(xdb, "BLOCK_RECORD")) {
        if (isLayoutBlock(*r)) continue;
        if (AcDbDatabase* n = loaded(r)) {
            if (holdsCustomEntities(*n, StoreIndex::of(n->store()).modelSpace()))
                return Acad::eXrefBindCustomEntities;
            nested.push_back(r);
        } else if ((blockFlags(xdb, r) & (kAttached | kOverlaid | kDependent)) == 0 &&
                   holdsCustomEntities(xdb, r)) {
            return Acad::eXrefBindCustomEntities;
        }
    }
    // Nested references that are loaded are bound into the external drawing first.
    for (db::ObjectRecord* r : nested) {
        Acad::ErrorStatus es = bindBlock(xdb, r, false, depth + 1);
        if (es != Acad::eOk) return es;
    }
    // What is left of nested references (drawings not loaded, their dependent blocks) is
    // not copied, nor are references to it.
    std::vector<db::ObjectRecord*> skipped;
    std::vector<db::ObjectRecord*> copyBlocks;
    for (db::ObjectRecord* r : liveRecords(xdb, "BLOCK_RECORD")) {
        if (isLayoutBlock(*r)) continue;
        if ((blockFlags(xdb, r) & (kAttached | kOverlaid | kDependent)) != 0) {
            skipped.push_back(r);
        } else {
            copyBlocks.push_back(r);
        }
    }

    Cloner c(xdb, host);
    c.setSymbolFlags(0, kDependent | kResolved | kReferenced);
    for (db::ObjectRecord* r : skipped) c.skipReferencesTo(std::string(recordValue(*r, 2)));
    StoreIndex& hi = StoreIndex::of(host.store());
    std::vector<db::ObjectRecord*> dropped;  // dependent host records no longer needed

    for (const char* table : kSymbolTables) {
        db::ObjectRecord* hostTable = hi.table(table);
        if (hostTable == nullptr) continue;
        auto hostNames = recordsByName(host, table);
        std::unordered_set<std::string> taken = namesOf(host, table);
        std::unordered_set<std::string> used;
        for (db::ObjectRecord* r : liveRecords(xdb, table)) {
            std::string own(recordValue(*r, 2));
            std::string upper = upperName(own);
            if (own.empty()) {  // a shape file: copied as it is
                c.newTableRecord(r, hostTable, "");
                continue;
            }
            auto plain = hostNames.find(upper);
            if (isSharedSymbol(table, upper)) {
                if (plain != hostNames.end()) {
                    c.mapTo(r, plain->second);
                } else {
                    c.newTableRecord(r, hostTable, own);
                }
                continue;
            }
            auto dep = hostNames.find(upperName(name + "|" + own));
            db::ObjectRecord* dependent = dep == hostNames.end() ? nullptr : dep->second;
            if (dependent) used.insert(dep->first);
            if (insert && plain != hostNames.end() && plain->second != dependent) {
                c.mapTo(r, plain->second);
                if (dependent) dropped.push_back(dependent);
                continue;
            }
            std::string target = insert ? own : boundName(taken, name, own);
            taken.insert(upperName(target));
            c.renameSymbol(table, own, target);
            if (dependent) {
                c.rewrite(r, dependent, target);
            } else {
                c.newTableRecord(r, hostTable, target);
            }
        }
        // Dependent records whose symbol the drawing no longer has.
        std::string prefix = upperName(name + "|");
        for (auto& [n, r] : hostNames)
            if (n.rfind(prefix, 0) == 0 && !used.count(n)) dropped.push_back(r);
    }

    // Blocks: the model space becomes the reference's definition; the others are copied.
    db::ObjectRecord* blockTable = hi.table("BLOCK_RECORD");
    auto hostBlocks = recordsByName(host, "BLOCK_RECORD");
    std::unordered_set<std::string> takenBlocks = namesOf(host, "BLOCK_RECORD");
    std::unordered_set<std::string> usedBlocks;
    AnonymousNames anonymous(host);
    c.mapTo(xms, block);
    c.contentInto(xms, block);
    for (db::ObjectRecord* r : copyBlocks) {
        std::string own(recordValue(*r, 2));
        if (isAnonymousBlock(xdb, *r)) {
            std::string target = anonymous.next(own);
            c.renameSymbol("BLOCK_RECORD", own, target);
            c.newBlock(r, blockTable, target, true);
            continue;
        }
        auto plain = hostBlocks.find(upperName(own));
        auto dep = hostBlocks.find(upperName(name + "|" + own));
        db::ObjectRecord* dependent = dep == hostBlocks.end() ? nullptr : dep->second;
        if (dependent) usedBlocks.insert(dep->first);
        if (insert && plain != hostBlocks.end() && plain->second != dependent) {
            c.mapTo(r, plain->second);
            if (dependent) dropped.push_back(dependent);
            continue;
        }
        std::string target = insert ? own : boundName(takenBlocks, name, own);
        takenBlocks.insert(upperName(target));
        c.renameSymbol("BLOCK_RECORD", own, target);
        if (dependent) {
            c.rewrite(r, dependent, target);
            c.contentInto(r, dependent);
        } else {
            c.newBlock(r, blockTable, target, true);
        }
    }
    std::string prefix = upperName(name + "|");
    for (auto& [n, r] : hostBlocks)
        if (n.rfind(prefix, 0) == 0 && !usedBlocks.count(n)) dropped.push_back(r);

    // Styles kept in dictionaries.
    for (const char* dictName : kCopiedDictionaries) {
        db::ObjectRecord* xdict = namedDictionary(xdb, dictName);
        db::ObjectRecord* hdict = namedDictionary(host, dictName);
        if (xdict == nullptr || hdict == nullptr) continue;
        std::unordered_set<std::string> taken;
        std::unordered_map<std::string, db::ObjectRecord*> hostKeys;
        for (auto& [key, r] : entries(host, hdict)) {
            taken.insert(upperName(key));
            hostKeys.emplace(upperName(key), r);
        }
        for (auto& [key, r] : entries(xdb, xdict)) {
            auto plain = hostKeys.find(upperName(key));
            if (insert && plain != hostKeys.end()) {
                c.mapTo(r, plain->second);
                continue;
            }
            std::string target = insert ? key : boundName(taken, name, key);
            taken.insert(upperName(target));
            if (std::string(dictName) == "ACAD_MLINESTYLE")
                c.renameSymbol("MLINESTYLE", key, target);
            c.newDictionaryEntry(r, hdict, target);
        }
    }
    for (const char* dictName : kSharedDictionaries) {
        std::unordered_map<std::string, db::ObjectRecord*> hostKeys;
        for (auto& [key, r] : entries(host, namedDictionary(host, dictName)))
            hostKeys.emplace(upperName(key), r);
        for (auto& [key, r] : entries(xdb, namedDictionary(xdb, dictName))) {
            auto h = hostKeys.find(upperName(key));
            if (h != hostKeys.end()) c.mapTo(r, h->second);
        }
    }
    c.run();

    for (db::ObjectRecord* r : dropped) {
        host.store().setErased(*r, true);
        if (r->type() == "BLOCK_RECORD") {
            if (db::ObjectRecord* b = hi.blockBegin(*r)) host.store().setErased(*b, true);
            if (db::ObjectRecord* e = hi.blockEnd(*r)) host.store().setErased(*e, true);
        }
    }
    setBlockBegin(
        host, block,
        blockFlags(host, block) & ~(kAttached | kOverlaid | kDependent | kResolved | kReferenced),
        "");
    return Acad::eOk;
}

Acad::ErrorStatus bindBlock(AcDbDatabase& host, db::ObjectRecord* btr, bool insert, int depth) {
    if (depth > 16) return Acad::eSelfReference;
    long long flags = blockFlags(host, btr);
    if ((flags & (kAttached | kOverlaid)) == 0) return Acad::eNotApplicable;
    std::unique_ptr<AcDbDatabase> owned;
    AcDbDatabase* xdb = loaded(btr);
    if (xdb == nullptr) {
        // Not loaded (a drawing read from a file with an unresolved reference): read it now.
        std::string path;
        if (db::ObjectRecord* begin = StoreIndex::of(host.store()).blockBegin(*btr))
            path = GroupList(host.store().groups(*begin)).text(1);
        const wchar_t* hostFile = nullptr;
        host.getFilename(hostFile);
        Acad::ErrorStatus es = read(resolve(wide(path), hostFile ? hostFile : L""), owned);
        if (es != Acad::eOk) return Acad::eXRefDependent;
        xdb = owned.get();
    }
    Binder b{host, btr, std::string(recordValue(*btr, 2)), insert};
    Acad::ErrorStatus es = b.bind(*xdb, depth);
    if (es == Acad::eOk && !owned) unload(btr);
    return es;
}

db::ObjectRecord* findBlock(AcDbDatabase& host, const wchar_t* name) {
    if (name == nullptr) return nullptr;
    auto blocks = recordsByName(host, "BLOCK_RECORD");
    auto it = blocks.find(upperName(utf8(name)));
    return it == blocks.end() ? nullptr : it->second;
}

}  // namespace
}  // namespace mdlx::arx::xref

Acad::ErrorStatus acedXrefBind(const wchar_t* XrefBlockname, bool bInsertBind, bool,
                               AcDbDatabase* pHostDb) {
    using namespace mdlx::arx::xref;
    if (mdlx::fault::shouldFail("acedXrefBind")) return Acad::eInvalidContext;
    AcDbDatabase* host = pHostDb ? pHostDb : acdbHostApplicationServices()->workingDatabase();
    if (host == nullptr) return Acad::eNoDatabase;
    if (XrefBlockname == nullptr || *XrefBlockname == 0) return Acad::eInvalidInput;
    mdlx::db::ObjectRecord* btr = findBlock(*host, XrefBlockname);
    if (btr == nullptr) return Acad::eKeyNotFound;
    return bindBlock(*host, btr, bInsertBind, 0);
}

Acad::ErrorStatus acedXrefDetach(const wchar_t* XrefBlockname, bool, AcDbDatabase* pHostDb) {
    using namespace mdlx::arx::xref;
    if (mdlx::fault::shouldFail("acedXrefDetach")) return Acad::eInvalidContext;
    AcDbDatabase* host = pHostDb ? pHostDb : acdbHostApplicationServices()->workingDatabase();
    if (host == nullptr) return Acad::eNoDatabase;
    mdlx::db::ObjectRecord* btr = findBlock(*host, XrefBlockname);
    if (btr == nullptr) return Acad::eKeyNotFound;
    if ((blockFlags(*host, btr) & (kAttached | kOverlaid)) == 0) return Acad::eNotApplicable;
    std::string name(mdlx::arx::recordValue(*btr, 2));
    mdlx::arx::StoreIndex& hi = mdlx::arx::StoreIndex::of(host->store());
    auto erase = [&](mdlx::db::ObjectRecord* r) { host->store().setErased(*r, true); };
    // Its references, its definition and the dependent symbols.
    mdlx::db::ObjectStore& store = host->store();
    std::string upper = mdlx::arx::upperName(name);
    for (std::size_t i = 0; i < store.size(); ++i) {
        mdlx::db::ObjectRecord& r = store.at(i);
        if (!r.erased() && r.type() == "INSERT" &&
            mdlx::arx::upperName(mdlx::arx::recordValue(r, 2)) == upper) {
            erase(&r);
            for (mdlx::db::ObjectRecord* sub : hi.childrenOf(r)) erase(sub);
        }
    }
    std::string prefix = upper + "|";
    for (const char* table : {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "BLOCK_RECORD"})
        for (auto& [n, r] : recordsByName(*host, table))
            if (n.rfind(prefix, 0) == 0 || r == btr) {
                erase(r);
                if (std::string_view(table) == "BLOCK_RECORD") {
                    if (auto* b = hi.blockBegin(*r)) erase(b);
                    if (auto* e = hi.blockEnd(*r)) erase(e);
                }
            }
    unload(btr);
    hi.invalidate();
    return Acad::eOk;
}

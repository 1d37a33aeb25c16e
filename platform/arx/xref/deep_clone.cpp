// Planning and running a copy of objects between two databases.
#include "arx/xref/deep_clone.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#include "arx/db/database.h"
#include "arx/db/handle.h"
#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/store_index.h"

namespace mdlx::arx::xref {
namespace {

// The handle a group names; 0 when its text is none.
std::uint64_t parseHandle(std::string_view text) {
    std::uint64_t h = 0;
    return AcDbHandle::parse(text, h) ? h : 0;
}

std::string hex(std::uint64_t h) {
    return AcDbHandle(h).hex();
}

// A handle's text as AcDbHandle::hex writes it (upper-case digits, no leading zeros), in
// `buf`: copies write several per object.
std::string_view hexText(std::uint64_t h, char (&buf)[16]) {
    static const char digits[] = "0123456789ABCDEF";
    char* end = buf + sizeof buf;
    char* p = end;
    do {
        *--p = digits[h & 0xF];
        h >>= 4;
    } while (h != 0);
    return std::string_view(p, static_cast<std::size_t>(end - p));
}

// Copies of this many objects or more are written on two threads: below it the second
// thread costs more than it saves.
std::size_t twoThreadsFrom = 16384;

}  // namespace

Cloner::Cloner(AcDbDatabase& source, AcDbDatabase& target)
    : source_(source), target_(target), src_(source.store()), dst_(target.store()) {
    planOf_.assign(src_.size(), 0);
    mapped_.assign(src_.size(), 0);
    targetOf_.assign(src_.size(), 0);
    // No object is planned twice, so the plans never outnumber the source's records (and
    // the few application names a run adds): room for them all once, instead of copying
    // the plans of a whole drawing as they grow. Pages not written take no memory.
    plans_.reserve(src_.size() + 16);
    StoreIndex& index = StoreIndex::of(dst_);
    if (db::ObjectRecord* apps = index.table("APPID"))
        for (db::ObjectRecord* r : index.childrenOf(*apps))
            if (!r->erased()) regApps_.insert(upperName(recordValue(*r, 2)));
}

std::size_t Cloner::slotOf(const db::ObjectRecord* r) {
    const std::size_t i = r->index;
    if (i >= planOf_.size()) {
        planOf_.resize(i + 1, 0);
        mapped_.resize(i + 1, 0);
        targetOf_.resize(i + 1, 0);
    }
    return i;
}

void Cloner::setTarget(const db::ObjectRecord* from, std::uint64_t to) {
    // Kept with the record, which references find by its handle: every record of a store
    // that has a handle is the one its handle finds (the reader gives a handle that is
    // already taken a new one, and new objects take unused ones).
    targetOf_[slotOf(from)] = to;
}

std::uint64_t Cloner::plan(const db::ObjectRecord* from, Place place, db::ObjectRecord* into,
                           std::uint64_t owner, const std::string& name, std::size_t block) {
    const std::size_t slot = slotOf(from);
    if (planOf_[slot] != 0) return plans_[planOf_[slot] - 1].handle;
    Plan p;
    p.from = from;
    p.place = place;
    p.into = into;
    p.owner = owner;
    if (!name.empty()) {
        p.name = static_cast<std::uint32_t>(planNames_.size());
        planNames_.push_back(name);
    }
    p.block = static_cast<std::uint32_t>(block);
    p.handle = place == Place::Rewrite ? into->handle : dst_.takeHandle();
    setTarget(from, p.handle);
    plans_.push_back(std::move(p));
    planOf_[slot] = static_cast<std::uint32_t>(plans_.size());
    return plans_.back().handle;
}

void Cloner::mapTo(const db::ObjectRecord* from, db::ObjectRecord* to) {
    mapped_[slotOf(from)] = 1;
    setTarget(from, to->handle);
}

void Cloner::rewrite(const db::ObjectRecord* from, db::ObjectRecord* into,
                     const std::string& name) {
    StoreIndex& di = StoreIndex::of(dst_);
    db::ObjectRecord* owner = di.ownerOf(*into);
    std::uint64_t h = plan(from, Place::Rewrite, into, owner ? owner->handle : 0, name);
    if (std::string(from->type()) != "BLOCK_RECORD") return;
    StoreIndex& si = StoreIndex::of(src_);
    db::ObjectRecord* srcBegin = si.blockBegin(*from);
    db::ObjectRecord* srcEnd = si.blockEnd(*from);
    db::ObjectRecord* dstBegin = di.blockBegin(*into);
    db::ObjectRecord* dstEnd = di.blockEnd(*into);
    if (srcBegin && dstBegin) plan(srcBegin, Place::Rewrite, dstBegin, h, name);
    if (srcEnd && dstEnd) plan(srcEnd, Place::Rewrite, dstEnd, h, "");
}

void Cloner::newTableRecord(const db::ObjectRecord* from, db::ObjectRecord* table,
                            const std::string& name) {
    plan(from, Place::TableRecord, table, table->handle, name);
}

void Cloner::skipReferencesTo(const std::string& name) {
    skipped_.insert(upperName(name));
}

void Cloner::planEntity(const db::ObjectRecord* entity, Place place, db::ObjectRecord* into,
                        std::uint64_t owner, std::size_t block) {
    if (!skipped_.empty() && entity->type() == "INSERT" &&
        skipped_.count(upperName(recordValue(*entity, 2))))
        return;
    std::uint64_t h = plan(entity, place, into, owner, "", block);
    const std::vector<db::ObjectRecord*>& subs = StoreIndex::of(src_).childrenOf(*entity);
    for (db::ObjectRecord* sub : subs)
        if (!sub->erased() || sub->type() == "SEQEND") plan(sub, place, into, h, "", block);
}

void Cloner::newBlock(const db::ObjectRecord* from, db::ObjectRecord* blockTable,
                      const std::string& name, bool withContent) {
    StoreIndex& si = StoreIndex::of(src_);
    std::size_t block = newBlockCount_++;
    std::uint64_t h = plan(from, Place::TableRecord, blockTable, blockTable->handle, name);
    if (db::ObjectRecord* begin = si.blockBegin(*from))
        plan(begin, Place::NewBlockPart, nullptr, h, name, block);
    if (withContent) {
        reservePlans(si.childrenOf(*from).size() + 1);
        for (db::ObjectRecord* e : si.childrenOf(*from)) {
            std::string_view t = e->type();
            if (e->erased() || t == "BLOCK" || t == "ENDBLK") continue;
            planEntity(e, Place::NewBlockPart, nullptr, h, block);
        }
    }
    if (db::ObjectRecord* end = si.blockEnd(*from))
        plan(end, Place::NewBlockPart, nullptr, h, "", block);
}

void Cloner::contentInto(const db::ObjectRecord* from, db::ObjectRecord* into) {
    const std::vector<db::ObjectRecord*>& content = StoreIndex::of(src_).childrenOf(*from);
    reservePlans(content.size());
    for (db::ObjectRecord* e : content) {
        std::string_view t = e->type();
        if (e->erased() || t == "BLOCK" || t == "ENDBLK") continue;
        planEntity(e, Place::BlockContent, into, into->handle);
    }
}

void Cloner::newDictionaryEntry(const db::ObjectRecord* from, db::ObjectRecord* dictionary,
                                const std::string& key) {
    std::string name = std::string(from->type()) == "MLINESTYLE" ? key : "";
    std::uint64_t h = plan(from, Place::Object, nullptr, dictionary->handle, name);
    entries_[dictionary].push_back({key, h});
}

void Cloner::renameSymbol(const std::string& table, const std::string& from,
                          const std::string& to) {
    names_[table][upperName(from)] = to;
}

std::string Cloner::renamed(const std::string& table, const std::string& name) const {
    auto t = names_.find(table);
    if (t == names_.end()) return name;
    auto n = t->second.find(upperName(name));
    return n == t->second.end() ? name : n->second;
}

const std::string* Cloner::renamedIn(const NameMap* map, std::string_view name,
                                     CopyState& state) const {
    if (map == nullptr || map->empty()) return nullptr;
    // A drawing's entities name a few layers and linetypes many times: the answers for the
    // first names seen, as they are spelled, are kept per map.
    SeenNames& seen = map == layerNames_ ? state.seenLayers : state.seenOthers;
    if (seen.map != map) seen = SeenNames{map, {}};
    for (const auto& [spelled, renamed] : seen.names)
        if (spelled == name) return renamed;
    state.upperKey = upperName(name);
    auto n = map->find(state.upperKey);
    const std::string* renamed = n == map->end() ? nullptr : &n->second;
    if (seen.names.size() < 16) seen.names.emplace_back(std::string(name), renamed);
    return renamed;
}

std::string_view Cloner::translate(std::string_view handleText, char (&buf)[16]) const {
    std::uint64_t h = parseHandle(handleText);
    if (h == 0) return "0";
    const db::ObjectRecord* r = src_.find(h);
    if (r == nullptr || r->index >= targetOf_.size() || targetOf_[r->index] == 0) return "0";
    return hexText(targetOf_[r->index], buf);
}

void Cloner::noteRegApp(std::string_view name, CopyState& state) const {
    std::string upper = upperName(name);
    if (upper.empty() || regApps_.count(upper) || state.regAppsMet.count(upper)) return;
    state.regAppsMet.insert(upper);
    state.regApps.emplace_back(name);
}

void Cloner::takeRegApps(const CopyState& state) {
    for (const std::string& name : state.regApps)
        if (regApps_.insert(upperName(name)).second) newRegApps_.push_back(name);
}

void Cloner::planOwned() {
    if (!copyOwned_) return;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        // Copied: planning below grows plans_.
        const Plan p = plans_[i];
        const bool dictionary = p.owned && p.from->type() == "DICTIONARY";
        dxf::GroupCursor cursor(p.from->groups);
        dxf::GroupView grp;
        while (cursor.next(grp)) {
            if (grp.code == 1001) break;
            bool owns = (grp.code >= 360 && grp.code <= 369) ||
                        (dictionary && grp.code >= 350 && grp.code <= 359);
            if (!owns) continue;
            db::ObjectRecord* t = src_.find(parseHandle(grp.value));
            if (t == nullptr || t->erased()) continue;
            const std::size_t slot = slotOf(t);
            if (planOf_[slot] != 0 || mapped_[slot] != 0) continue;
            plan(t, Place::Object, nullptr, p.handle, "");
            plans_.back().owned = true;
        }
    }
}

namespace {

// What copying an object's groups needs to know of its type, found once per object instead
// of comparing its name at every group.
enum class CopyKind {
    Other,
    Symbol,      // a symbol table record: its own name is its first 2 group
    Block,       // BLOCK: its name is its first 2 and 3 groups
    Dimension,   // DIMENSION: a block by name (2), a dimension style by name (3)
    DimStyle,    // DIMSTYLE: arrow blocks by name (5, 6, 7)
    Insert,      // INSERT: a block by name (2)
    Mline,       // MLINE: a multiline style by name (2)
    TextStyled,  // TEXT, ATTRIB, ATTDEF, MTEXT: a text style by name (7)
    DimStyled,   // LEADER, TOLERANCE: a dimension style by name (3)
};

CopyKind copyKindOf(std::string_view t) {
    if (t == "DIMSTYLE") return CopyKind::DimStyle;  // a symbol, with arrow blocks too
    if (t == "LAYER" || t == "LTYPE" || t == "STYLE" || t == "APPID" || t == "BLOCK_RECORD" ||
        t == "MLINESTYLE")
        return CopyKind::Symbol;
    if (t == "BLOCK") return CopyKind::Block;
    if (t == "DIMENSION") return CopyKind::Dimension;
    if (t == "INSERT") return CopyKind::Insert;
    if (t == "MLINE") return CopyKind::Mline;
    if (t == "TEXT" || t == "ATTRIB" || t == "ATTDEF" || t == "MTEXT") return CopyKind::TextStyled;
    if (t == "LEADER" || t == "TOLERANCE") return CopyKind::DimStyled;
    return CopyKind::Other;
}

// Codes below 255 that a copy never changes nor needs to note: not a handle, name, flag,
// subclass marker or 102 bracket. Most groups of an entity are such (coordinates, sizes,
// colours), and pass with one look-up.
struct PlainCodes {
    bool plain[255];
    PlainCodes() {
        for (int c = 0; c < 255; ++c) {
            plain[c] = dxf::groupType(c) != dxf::GroupType::kHandle;
        }
        for (int c : {2, 3, 5, 6, 7, 8, 70, 100, 102, 105}) plain[c] = false;
    }
};
const PlainCodes& plainCodes() {
    static const PlainCodes codes;
    return codes;
}

}  // namespace

void Cloner::copyGroups(const Plan& p, std::string& out, CopyState& state) const {
    out.clear();
    const std::string_view run = p.from->groups;
    out.reserve(run.size() + 16);
    dxf::GroupCursor cursor(run);
    dxf::GroupView g;
    // Groups that stay as they are go over as byte ranges of the source run (its encoding is
    // the one appendGroup writes); only the groups that change are encoded. `kept` is where
    // the bytes not yet written begin, `at` where the current group's encoding begins.
    const char* kept = run.data();
    const char* at = kept;
    auto flush = [&] {
        if (at > kept) out.append(kept, static_cast<std::size_t>(at - kept));
    };
    auto replace = [&](int code, std::string_view value) {
        flush();
        dxf::appendGroup(out, code, value);
        kept = cursor.at();
    };
    auto drop = [&] {
        flush();
        kept = cursor.at();
    };
    if (!cursor.next(g)) return;
    // The first group (0) names the type; it is copied as it is.
    const std::string_view type = g.value;
    const CopyKind kind = copyKindOf(type);
    const bool symbol = kind == CopyKind::Symbol || kind == CopyKind::DimStyle;
    const bool symbolFlags =
        (symbol && type != "BLOCK_RECORD" && type != "MLINESTYLE") || kind == CopyKind::Block;
    bool ownHandle = false, owner = false, inXdata = false, flagsDone = false;
    bool ownName = false, ownName3 = false;
    bool bracket = false, xdictionary = false;  // inside a 102 block, and which
    bool marker = false;                        // the last subclass marker (100) names one
    bool skipping = false;
    char buf[16];
    std::string value;  // a changed value
    const bool* plain = plainCodes().plain;
    for (at = cursor.at(); cursor.next(g); at = cursor.at()) {
        const int code = g.code;
        if (skipping) {
            if (code == 102 && g.value == "}") skipping = false;
            drop();
            continue;
        }
        if (code < 255 && plain[code]) continue;
        if (code == 1001) {
            inXdata = true;
            noteRegApp(g.value, state);
        }
        if (code == 102 && !inXdata) {
            if (!g.value.empty() && g.value[0] == '{') {
                if (!copyOwned_ && g.value == "{ACAD_XDICTIONARY") {
                    skipping = true;
                    drop();
                    continue;
                }
                bracket = true;
                xdictionary = g.value == "{ACAD_XDICTIONARY";
            } else {
                bracket = false;
                xdictionary = false;
            }
            continue;
        }
        if (code == 100 && !inXdata) marker = !g.value.empty();
        if (!ownHandle && (code == 5 || code == 105)) {
            ownHandle = true;
            replace(code, hexText(p.handle, buf));
            continue;
        }
        if (dxf::groupType(code) == dxf::GroupType::kHandle) {
            if (code == 330 && !owner && !bracket && !marker && !inXdata) {
                owner = true;
                replace(code, hexText(p.owner, buf));
                continue;
            }
            const std::string_view translated = !copyOwned_ && code >= 360 && code <= 369
                                                    ? std::string_view("0")
                                                    : translate(g.value, buf);
            // A reactor or back pointer to something that was not copied goes away.
            if (translated == "0" && bracket && !xdictionary) {
                drop();
                continue;
            }
            if (translated != g.value) replace(code, translated);
            continue;
        }
        if (!inXdata) {
            const std::string* changed = nullptr;
            // Layers and linetypes, named by nearly every entity, are looked up without
            // copying the name unless the map renames it.
            if (code == 8) {
                changed = renamedIn(layerNames_, g.value, state);
            } else if (code == 6 && kind != CopyKind::DimStyle) {
                changed = renamedIn(linetypeNames_, g.value, state);
            } else if (symbol && code == 2 && !ownName) {
                ownName = true;
                if (p.name != 0) changed = &planNames_[p.name];
            } else if (kind == CopyKind::Block && code == 2 && !ownName) {
                ownName = true;
                if (p.name != 0) changed = &planNames_[p.name];
            } else if (kind == CopyKind::Block && code == 3 && !ownName3) {
                ownName3 = true;
                if (p.name != 0) changed = &planNames_[p.name];
            } else if (kind == CopyKind::DimStyle && (code == 5 || code == 6 || code == 7)) {
                value = renamed("BLOCK_RECORD", std::string(g.value));
                changed = &value;
            } else if (code == 7 && kind == CopyKind::TextStyled) {
                value = renamed("STYLE", std::string(g.value));
                changed = &value;
            } else if (code == 3 && (kind == CopyKind::Dimension || kind == CopyKind::DimStyled)) {
                value = renamed("DIMSTYLE", std::string(g.value));
                changed = &value;
            } else if (code == 2 && (kind == CopyKind::Insert || kind == CopyKind::Dimension)) {
                value = renamed("BLOCK_RECORD", std::string(g.value));
                changed = &value;
            } else if (code == 2 && kind == CopyKind::Mline) {
                value = renamed("MLINESTYLE", std::string(g.value));
                changed = &value;
            } else if (code == 70 && !flagsDone && symbolFlags) {
                flagsDone = true;
                long long f = std::atoll(std::string(g.value).c_str());
                f = (f | flagsOr_) & ~flagsClear_;
                value = dxf::formatInteger(f);
                changed = &value;
            }
            if (changed != nullptr && *changed != g.value) replace(code, *changed);
        }
    }
    at = run.data() + run.size();
    flush();
}

void Cloner::run() {
    planOwned();
    StoreIndex& di = StoreIndex::of(dst_);
    auto byName = [&](const char* table) -> const NameMap* {
        auto t = names_.find(table);
        return t == names_.end() ? nullptr : &t->second;
    };
    layerNames_ = byName("LAYER");
    linetypeNames_ = byName("LTYPE");
    const std::size_t firstNew = dst_.size();
    const std::size_t count = plans_.size();
    made_.assign(count, nullptr);
    // The handle index grows once for all the copies, not by doubling on the way.
    dst_.reserveHandles(dst_.size() + count);
    // Plans from `split` on have their runs made on a second thread, about half the bytes
    // to copy; the calling thread makes and stores the first ones meanwhile, then stores
    // the others in order.
    std::size_t split = count;
    if (count >= twoThreadsFrom && count >= 2) {
        std::size_t bytes = 0;
        for (const Plan& p : plans_) bytes += p.from->groups.size();
        std::size_t first = 0;
        for (split = 0; split < count && 2 * first < bytes; ++split)
            first += plans_[split].from->groups.size();
    }
    CopyState own, late;
    std::vector<std::string_view> lateRuns;
    dxf::GroupArena lateArena;
    {
        std::exception_ptr lateError;
        std::thread worker;
        if (split < count) {
            try {
                worker = std::thread([&] {
                    try {
                        copyInto(split, count, lateArena, lateRuns, late);
                    } catch (...) {
                        lateError = std::current_exception();
                    }
                });
            } catch (const std::system_error&) {
                split = count;  // no thread to be had: all on this one
            }
        }
        // The second thread is waited for however the first part ends.
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{worker};
        std::string run;
        for (std::size_t i = 0; i < split; ++i) {
            copyGroups(plans_[i], run, own);
            store(i, run, false);
        }
        if (worker.joinable()) worker.join();
        if (lateError) std::rethrow_exception(lateError);
    }
    if (split < count) {
        // The runs made there stay where they were written, now the target's.
        dst_.arena().absorb(lateArena);
        for (std::size_t i = split; i < count; ++i) store(i, lateRuns[i - split], true);
    }
    takeRegApps(own);
    takeRegApps(late);
    // Application names the copies use in their extended data.
    if (db::ObjectRecord* apps = di.table("APPID")) {
        for (const std::string& name : newRegApps_) {
            std::uint64_t h = dst_.takeHandle();
            std::vector<dxf::Group> g{{0, "APPID"},
                                      {5, hex(h)},
                                      {330, hex(apps->handle)},
                                      {100, "AcDbSymbolTableRecord"},
                                      {100, "AcDbRegAppTableRecord"},
                                      {2, name},
                                      {70, "0"}};
            db::ObjectRecord* r = dst_.add(dxf::encodeGroups(g), h, 0);
            dst_.bindHandle(r);
            Plan p;
            p.place = Place::TableRecord;
            p.into = apps;
            p.owner = apps->handle;
            p.handle = h;
            made_.push_back(r);
            plans_.push_back(p);
        }
    }
    std::vector<db::ObjectRecord*> added = splice(di, firstNew);
    std::size_t newRecords = 0;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        if (plans_[i].place == Place::Rewrite) continue;
        made_[i]->owner = dst_.find(plans_[i].owner);
        ++newRecords;
    }
    if (added.size() != newRecords) {
        // Some went nowhere in the layout (their place was not listed): the index is given
        // every new record and finds their places itself.
        added.clear();
        for (std::size_t i = 0; i < plans_.size(); ++i)
            if (plans_[i].place != Place::Rewrite) added.push_back(made_[i]);
    }
    // The index takes the new records in where they now stand instead of being rebuilt
    // from the whole target (which grows with every bind).
    di.adoptSpliced(added);
    // New dictionary entries.
    for (auto& [dict, list] : entries_) {
        std::vector<dxf::Group> g = dst_.groups(*dict);
        auto at =
            std::find_if(g.begin(), g.end(), [](const dxf::Group& x) { return x.code == 1001; });
        std::vector<dxf::Group> add;
        for (const DictionaryEntry& e : list) {
            add.push_back({3, e.key});
            add.push_back({350, hex(e.handle)});
        }
        g.insert(at, add.begin(), add.end());
        dst_.setGroups(*dict, g);
    }
}

void Cloner::copyInto(std::size_t first, std::size_t last, dxf::GroupArena& arena,
                      std::vector<std::string_view>& runs, CopyState& state) const {
    runs.resize(last - first);
    std::string run;
    for (std::size_t i = first; i < last; ++i) {
        copyGroups(plans_[i], run, state);
        runs[i - first] = arena.store(run);
    }
}

void Cloner::store(std::size_t i, std::string_view run, bool runInArena) {
    const Plan& p = plans_[i];
    if (p.place == Place::Rewrite) {
        dst_.setRun(*p.into, run);
        made_[i] = p.into;
        return;
    }
    db::ObjectRecord* r = dst_.add(run, p.handle, 0, runInArena);
    dst_.bindHandle(r);
    made_[i] = r;
}

std::size_t Cloner::setTwoThreadsFrom(std::size_t plans) {
    const std::size_t was = twoThreadsFrom;
    twoThreadsFrom = plans;
    return was;
}

std::vector<db::ObjectRecord*> Cloner::splice(StoreIndex& di, std::size_t firstNew) {
    // Where each new record goes, worked out before the layout changes.
    std::unordered_map<const db::ObjectRecord*, std::vector<db::ObjectRecord*>> after;
    std::unordered_map<const db::ObjectRecord*, std::vector<db::ObjectRecord*>> before;
    std::unordered_map<db::ObjectRecord*, std::size_t> tableAdds;
    std::vector<db::ObjectRecord*> blocksEnd, objectsEnd, entitiesEnd;
    std::vector<std::vector<db::ObjectRecord*>> newBlocks(newBlockCount_);
    const db::ObjectRecord* contentBlock = nullptr;  // the block of the last content plan
    bool contentInLayout = false;                    // it is model or paper space
    db::ObjectRecord* contentEnd = nullptr;          // its ENDBLK
    const db::ObjectRecord* beforeEndOf = nullptr;   // the list before that ENDBLK
    std::vector<db::ObjectRecord*>* beforeEnd = nullptr;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        const Plan& p = plans_[i];
        db::ObjectRecord* r = made_[i];
        switch (p.place) {
            case Place::Rewrite:
                break;
            case Place::TableRecord: {
                const auto& kids = di.childrenOf(*p.into);
                const db::ObjectRecord* anchor = kids.empty() ? p.into : kids.back();
                after[anchor].push_back(r);
                ++tableAdds[p.into];
                break;
            }
            case Place::BlockContent: {
                // A block's content comes in a run of plans: where it goes is found once.
                if (p.into != contentBlock) {
                    contentBlock = p.into;
                    std::string name = upperName(recordValue(*p.into, 2));
                    contentInLayout = name == "*MODEL_SPACE" || name == "*PAPER_SPACE";
                    contentEnd = contentInLayout ? nullptr : di.blockEnd(*p.into);
                }
                if (contentInLayout) {
                    entitiesEnd.push_back(r);
                } else if (contentEnd != nullptr) {
                    if (beforeEnd == nullptr || beforeEndOf != contentEnd) {
                        beforeEnd = &before[contentEnd];
                        beforeEndOf = contentEnd;
                        // Most of what is left usually goes there (a bind's model space).
                        if (beforeEnd->empty()) beforeEnd->reserve(plans_.size() - i);
                    }
                    beforeEnd->push_back(r);
                } else {
                    blocksEnd.push_back(r);
                }
                break;
            }
            case Place::NewBlockPart:
                newBlocks[p.block].push_back(r);
                break;
            case Place::Object:
                objectsEnd.push_back(r);
                break;
        }
    }
    for (auto& b : newBlocks) blocksEnd.insert(blocksEnd.end(), b.begin(), b.end());
    if (!blocksEnd.empty() && dst_.section("BLOCKS") == nullptr) dst_.addSection("BLOCKS");
    if (!entitiesEnd.empty() && dst_.section("ENTITIES") == nullptr) dst_.addSection("ENTITIES");
    if (!objectsEnd.empty() && dst_.section("OBJECTS") == nullptr) dst_.addSection("OBJECTS");
    // Where the anchors stand, from the index as it was before the new records came: a
    // section takes its new records by insertion at those places and at its end, moving only
    // what follows the first of them, instead of being copied whole (a bind adds to a
    // drawing that grows with every bind).
    struct Insert {
        std::size_t pos;  // the new records go before the record there
        int order;        // at one place, the records after the one before go first
        const std::vector<db::ObjectRecord*>* records;
    };
    std::vector<db::Section>& sections = dst_.sections();
    std::vector<std::vector<Insert>> inserts(sections.size());
    std::size_t section = 0, pos = 0;
    for (const auto& [anchor, records] : after)
        if (di.placeOf(*anchor, section, pos) && section < sections.size())
            inserts[section].push_back({pos + 1, 0, &records});
    for (const auto& [anchor, records] : before)
        if (di.placeOf(*anchor, section, pos) && section < sections.size())
            inserts[section].push_back({pos, 1, &records});
    // The new records in file order, as they are put into the layout, for the index.
    std::vector<db::ObjectRecord*> added;
    added.reserve(dst_.size() - firstNew);
    auto note = [&](const std::vector<db::ObjectRecord*>& records) {
        for (db::ObjectRecord* r : records)
            if (r->index >= firstNew) added.push_back(r);
    };
    for (std::size_t si = 0; si < sections.size(); ++si) {
        db::Section& s = sections[si];
        const std::vector<db::ObjectRecord*>* atEnd = s.name == "BLOCKS"     ? &blocksEnd
                                                      : s.name == "OBJECTS"  ? &objectsEnd
                                                      : s.name == "ENTITIES" ? &entitiesEnd
                                                                             : nullptr;
        std::vector<Insert>& ins = inserts[si];
        if (ins.empty() && (atEnd == nullptr || atEnd->empty())) continue;
        std::sort(ins.begin(), ins.end(), [](const Insert& x, const Insert& y) {
            return x.pos != y.pos ? x.pos < y.pos : x.order < y.order;
        });
        std::size_t grows = atEnd != nullptr ? atEnd->size() : 0;
        for (const Insert& i : ins) grows += i.records->size();
        std::vector<db::ObjectRecord*>& objects = s.objects;
        const std::size_t oldSize = objects.size();
        // Room for this bind's records and some more, so the next binds need not move the
        // whole list again.
        if (objects.capacity() < oldSize + grows)
            objects.reserve(std::max(oldSize + grows, oldSize + oldSize / 2));
        objects.resize(oldSize + grows);
        // Filled from the back: the records at the end, then, place by place from the last,
        // the old records after it moved up and the new ones put before them.
        std::size_t write = objects.size(), read = oldSize;
        if (atEnd != nullptr) {
            write -= atEnd->size();
            std::copy(atEnd->begin(), atEnd->end(), objects.begin() + write);
        }
        for (auto i = ins.rbegin(); i != ins.rend(); ++i) {
            const std::size_t from = std::min(i->pos, read);
            std::copy_backward(objects.begin() + from, objects.begin() + read,
                               objects.begin() + write);
            write -= read - from;
            read = from;
            write -= i->records->size();
            std::copy(i->records->begin(), i->records->end(), objects.begin() + write);
        }
        for (const Insert& i : ins) note(*i.records);
        if (atEnd != nullptr) note(*atEnd);
    }
    // The record count of each table that grew.
    for (auto& [table, grew] : tableAdds) {
        std::vector<dxf::Group> g = dst_.groups(*table);
        std::size_t count = di.childrenOf(*table).size() + grew;
        bool inTable = false;
        for (dxf::Group& x : g) {
            if (x.code == 100) inTable = x.value == "AcDbSymbolTable";
            if (x.code == 70 && inTable) {
                x.value = dxf::formatInteger(static_cast<long long>(count));
                break;
            }
        }
        dst_.setGroups(*table, g);
    }
    return added;
}

}  // namespace mdlx::arx::xref

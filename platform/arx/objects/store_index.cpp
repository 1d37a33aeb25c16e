// Building and updating the ownership index of a store.
#include "arx/objects/store_index.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "arx/db/complex_entities.h"
#include "arx/db/database.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/group_list.h"
#include "core/host_state.h"
#include "core/text.h"

namespace mdlx::arx {
namespace {

using db::ObjectRecord;

// One index per store, keyed by the store's address and owned here. An entry is not dropped when
// its store goes away, which is why stale() also compares the store's serial number: a later store
// made at the same address gets its index rebuilt.
std::unordered_map<const db::ObjectStore*, std::unique_ptr<StoreIndex>>& indexes() {
    static std::unordered_map<const db::ObjectStore*, std::unique_ptr<StoreIndex>> map;
    return map;
}

// The index asked for last: objects of one store are opened many times in a row. Indexes
// live until the host state is reset, which forgets this too.
struct LastIndex {
    const db::ObjectStore* store = nullptr;
    StoreIndex* index = nullptr;
};
// Cached pointer into an index owned by indexes(). It must be cleared whenever that map is
// cleared, or it would point at a freed index.
LastIndex lastIndex;
// Process-wide count of full builds over every store. The reset hook below does not clear it.
std::size_t buildCount = 0;

// Runs during static initialization, so the reset hook is registered once per process. The hook
// clears the map and the cached last index together.
const bool registered = [] {
    mdlx::hoststate::registerReset(40, [](const mdlx::hoststate::Config&) {
        indexes().clear();
        lastIndex = LastIndex();
    });
    return true;
}();

// Used to test whether an owner handle read from the file names a block table record.
bool isBlockRecord(const ObjectRecord* r) {
    return r != nullptr && r->type() == "BLOCK_RECORD";
}

}  // namespace

// Every key of tables_, names_ and blockRecords_ is made here, so filing and lookup must both go
// through it. " Wall" and "WALL" then share the key "WALL".
std::string upperName(std::string_view name) {
    return upperAscii(trimmed(name));
}

// Walks only the record's own groups, in order, and returns the first with a matching code. An
// empty view comes back both when no group matches and when the matching group is empty, so
// callers cannot tell the two apart.
std::string_view recordValue(const ObjectRecord& r, int code) {
    dxf::OwnGroupCursor cur(r.groups);
    dxf::GroupView g;
    while (cur.next(g))
        if (g.code == code) return g.value;
    return std::string_view();
}

// Asking for the same store again reuses the cached pointer without hashing. For another store,
// operator[] makes an empty slot and the index is created on first use. Either way the index is
// then brought current before it is returned.
StoreIndex& StoreIndex::of(db::ObjectStore& store) {
    StoreIndex* index = lastIndex.index;
    if (lastIndex.store != &store) {
        std::unique_ptr<StoreIndex>& slot = indexes()[&store];
        // The constructor is private; this member can call new directly where std::make_unique
        // could not.
        if (!slot) slot.reset(new StoreIndex(store));
        index = slot.get();
        lastIndex = {&store, index};
    }
    // A build discards pending rename candidates itself, so renamed records only need refiling
    // when no build happens.
    if (index->stale())
        index->build();
    else if (store.hasRenameCandidates())
        index->refileRenamed();
    return *index;
}

StoreIndex& StoreIndex::of(const ObjectRecord& record) {
    // Goes through the record's database to its store, so every record of one database reaches the
    // same index.
    return of(record.database->store());
}

// Sums the objects listed in sections. This can be less than store_->size() when the store holds
// records that no section lists.
std::size_t StoreIndex::objectCount() const {
    std::size_t n = 0;
    for (const db::Section& s : store_->sections()) n += s.objects.size();
    return n;
}

// Stale when the store is another one, or has records or listings the index has not seen.
bool StoreIndex::stale() const {
    // invalidate() sets builtSize_ to the largest size_t, which no store size equals. A record
    // added to the store but not yet listed changes size() while objectCount() stays the same;
    // either mismatch forces a rebuild.
    return builtSize_ != store_->size() || builtSerial_ != store_->serial() ||
           builtObjects_ != objectCount();
}

ObjectRecord* StoreIndex::ownerOf(const ObjectRecord& r) const {
    // Records added to the store after the last build or splice lie past owner_. For them the
    // owner handle held on the record itself is used.
    return r.index < owner_.size() ? owner_[r.index] : r.owner;
}

const std::vector<ObjectRecord*>& StoreIndex::childrenOf(const ObjectRecord& owner) const {
    static const std::vector<ObjectRecord*> none;
    // For an owner outside the built range, from another database, or with no list, returns one
    // shared empty vector. Callers always get a valid reference, and another database's index is
    // never used against this store's arrays.
    if (owner.index >= childList_.size() || owner.database != store_->database()) return none;
    const std::uint32_t list = childList_[owner.index];
    // A stored value of 0 means "no list", so 1 + the list number is kept. A value of 3 selects
    // childLists_[2].
    return list == 0 ? none : childLists_[list - 1];
}

// Grows childList_ to the store size first, so records added since the build can get a list too.
// Adding a list may reallocate childLists_ and move every other list. A pointer to any list must
// not be held across a call that can create one.
std::vector<ObjectRecord*>& StoreIndex::kidsOf(const ObjectRecord& owner) {
    if (childList_.size() < store_->size()) childList_.resize(store_->size(), 0);
    std::uint32_t& list = childList_[owner.index];
    if (list == 0) {
        childLists_.emplace_back();
        list = static_cast<std::uint32_t>(childLists_.size());
    }
    return childLists_[list - 1];
}

ObjectRecord* StoreIndex::table(std::string_view name) const {
    auto it = tables_.find(upperName(name));
    return it == tables_.end() ? nullptr : it->second;
}

// Buckets keep namesakes in file order, so the first record not erased is the earliest live one. A
// bucket [A erased, B] gives B. A bucket [A erased] gives A only with erasedToo, else null.
ObjectRecord* StoreIndex::tableRecord(const ObjectRecord& table, std::string_view name,
                                      bool erasedToo) const {
    auto t = names_.find(&table);
    if (t == names_.end()) return nullptr;
    auto b = t->second.find(upperName(name));
    if (b == t->second.end()) return nullptr;
    for (ObjectRecord* r : b->second)
        if (!r->erased()) return r;
    return erasedToo && !b->second.empty() ? b->second.front() : nullptr;
}

// Precondition: place_ of r is already set, because namesakes are ordered by (section, pos). With
// bucket places [0/5, 0/9] and r at 0/7, the backward scan stops after 0/5 and r goes in between.
// The key is also remembered in filedName_ so a later rename can find the old bucket, and the
// record gets the kNameIndexed flag.
void StoreIndex::fileName(ObjectRecord* r, const ObjectRecord* table) {
    std::string key = upperName(recordValue(*r, 2));
    std::vector<ObjectRecord*>& bucket = names_[table][key];
    // Namesakes are rare; a new one usually comes last.
    auto at = bucket.end();
    while (at != bucket.begin()) {
        const Place& before = place_[(*(at - 1))->index];
        const Place& mine = place_[r->index];
        if (before.section < mine.section ||
            (before.section == mine.section && before.pos < mine.pos))
            break;
        --at;
    }
    bucket.insert(at, r);
    filedName_[r] = std::move(key);
    r->flags |= ObjectRecord::kNameIndexed;
}

// For each rename candidate the store hands over, the step is skipped when the record was never
// filed by name, has no owner, or its name is unchanged once upper-cased ("Wall" to "WALL" changes
// nothing). Otherwise the record leaves its old bucket, the bucket is dropped when emptied, and
// the record is filed again under its owner.
void StoreIndex::refileRenamed() {
    for (ObjectRecord* r : store_->takeRenameCandidates()) {
        auto filed = filedName_.find(r);
        const ObjectRecord* table = ownerOf(*r);
        if (filed == filedName_.end() || table == nullptr) continue;
        if (upperName(recordValue(*r, 2)) == filed->second) continue;
        // Copied, because fileName overwrites the string in filedName_ that `filed` refers to, and
        // the old key is still needed below.
        const std::string old = filed->second;
        std::vector<ObjectRecord*>& bucket = names_[table][old];
        bucket.erase(std::find(bucket.begin(), bucket.end(), r));
        if (bucket.empty()) names_[table].erase(old);
        fileName(r, table);
        // A renamed block table record changes the lookup for both names. The old name falls to a
        // remaining namesake or disappears, and the new name points at its first holder in file
        // order.
        if (r->type() == "BLOCK_RECORD") {
            rekeyBlock(table, old);
            rekeyBlock(table, filedName_[r]);
        }
    }
}

// Buckets are in file order, so the front is the first block record of that name, matching what
// build's emplace keeps. Erased records are not skipped here; blockRecord filters them out on
// lookup.
void StoreIndex::rekeyBlock(const ObjectRecord* table, const std::string& key) {
    auto t = names_.find(table);
    if (t != names_.end()) {
        auto b = t->second.find(key);
        if (b != t->second.end() && !b->second.empty()) {
            blockRecords_[key] = b->second.front();
            return;
        }
    }
    blockRecords_.erase(key);
}

ObjectRecord* StoreIndex::blockBegin(const ObjectRecord& btr) const {
    auto it = blockBegin_.find(&btr);
    return it == blockBegin_.end() ? nullptr : it->second;
}

ObjectRecord* StoreIndex::blockEnd(const ObjectRecord& btr) const {
    auto it = blockEnd_.find(&btr);
    return it == blockEnd_.end() ? nullptr : it->second;
}

// A filed but erased block table record gives null, so a deleted block is not found by name.
ObjectRecord* StoreIndex::blockRecord(std::string_view name) const {
    std::string key = upperName(name);
    auto it = blockRecords_.find(key);
    if (it != blockRecords_.end() && !it->second->erased()) return it->second;
    return nullptr;
}

std::size_t StoreIndex::builds() {
    return buildCount;
}

// Clears every derived table and copies the file's owner handles as defaults. It then walks the
// sections in order, overriding owners from the layout. Pending rename candidates are discarded
// because every name is filed afresh, and the serial is recorded last.
void StoreIndex::build() {
    ++buildCount;
    builtSize_ = store_->size();
    builtObjects_ = objectCount();
    owner_.assign(builtSize_, nullptr);
    place_.assign(builtSize_, Place());
    childList_.assign(builtSize_, 0);
    childLists_.clear();
    tables_.clear();
    names_.clear();
    filedName_.clear();
    store_->takeRenameCandidates();  // every name is read afresh
    blockRecords_.clear();
    blockBegin_.clear();
    blockEnd_.clear();
    namedObjects_ = nullptr;
    appClasses_.clear();
    // Records in sections the walk does not assign, and records no section lists, keep the owner
    // handle the file gave.
    for (std::size_t i = 0; i < builtSize_; ++i) owner_[i] = store_->at(i).owner;

    // Children come in runs of one owner (a block's entities, a table's records): the list
    // of the last owner is kept at hand instead of looked up for each child.
    const ObjectRecord* lastOwner = nullptr;
    std::vector<ObjectRecord*>* lastKids = nullptr;
    // Sets the owner and appends the child to the owner's list. The list pointer is reused only
    // while the owner stays the same, since kidsOf for another owner may move every list. A null
    // owner adds no child.
    auto adopt = [&](ObjectRecord* child, ObjectRecord* owner) {
        owner_[child->index] = owner;
        if (owner == nullptr) return;
        if (owner != lastOwner) {
            lastKids = &kidsOf(*owner);
            lastOwner = owner;
        }
        lastKids->push_back(child);
    };
    // Entities of one block or section; sub-entities belong to their parent by file order,
    // by the rule the reader linked them with (complex_entities.h).
    db::SequenceScan sequence;
    // A sub-entity goes to the parent the sequence scan reports. Any other entity goes to the
    // enclosing block's record, which is null outside a BLOCK/ENDBLK pair.
    auto entity = [&](ObjectRecord* r, ObjectRecord* btr) {
        ObjectRecord* parent = sequence.parentOf(r);
        adopt(r, parent != nullptr ? parent : btr);
    };

    // Lookups by block name (BLOCK owners, model and paper space) only find block records filed
    // from a TABLES section walked earlier in the list.
    ObjectRecord* model = nullptr;  // the model space, looked up once a section
    bool modelKnown = false;
    auto& sections = store_->sections();
    enum class Kind { Classes, Tables, Blocks, Entities, Objects, Other };
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const std::string& sectionName = sections[s].name;
        // The kind is decided once per section by its exact name. Sections with other names are
        // walked only to record places.
        const Kind kind = sectionName == "CLASSES"    ? Kind::Classes
                          : sectionName == "TABLES"   ? Kind::Tables
                          : sectionName == "BLOCKS"   ? Kind::Blocks
                          : sectionName == "ENTITIES" ? Kind::Entities
                          : sectionName == "OBJECTS"  ? Kind::Objects
                                                      : Kind::Other;
        ObjectRecord* table = nullptr;
        ObjectRecord* btr = nullptr;
        // The sequence scan restarts for each section, and again at each BLOCK, so no parent
        // carries over into another section or block.
        sequence.reset();
        modelKnown = false;
        if (kind == Kind::Entities) {
            // Nearly all of the section's entities are the model space's: its list is made
            // once for as many as the section holds, not grown by copies. (Making a list
            // may move the others: none is kept at hand past this.)
            ObjectRecord* ms = modelSpace();
            // Reserved only while the list is empty, so only the first ENTITIES section does it.
            // kidsOf may add a list here, which is why the cached owner is forgotten right after.
            if (ms != nullptr && kidsOf(*ms).empty())
                mem::reserveFresh(kidsOf(*ms), sections[s].objects.size());
            lastOwner = nullptr;
        }
        for (std::size_t p = 0; p < sections[s].objects.size(); ++p) {
            ObjectRecord* r = sections[s].objects[p];
            // Every listed record gets its place before filing, since fileName orders namesakes by
            // place.
            place_[r->index] = Place{static_cast<std::int32_t>(s), static_cast<std::uint32_t>(p)};
            std::string_view type = r->type();
            if (kind == Kind::Classes) {
                // A later CLASS with the same trimmed group 1 value replaces the earlier entry. A
                // nonzero group 281 marks the class as an entity class.
                if (type == "CLASS") {
                    long long entityFlag = 0;
                    dxf::parseInteger(recordValue(*r, 281), entityFlag);
                    appClasses_[std::string(trimmed(recordValue(*r, 1)))] =
                        AppClass{std::string(trimmed(recordValue(*r, 2))), entityFlag != 0};
                }
            } else if (kind == Kind::Tables) {
                // A TABLE owns the records that follow it until ENDTAB. A record outside any
                // TABLE/ENDTAB pair gets a null owner and is not filed by name. Two tables with
                // one name leave the later one in tables_.
                if (type == "TABLE") {
                    table = r;
                    tables_[upperName(recordValue(*r, 2))] = r;
                } else if (type == "ENDTAB") {
                    table = nullptr;
                } else {
                    adopt(r, table);
                    if (table != nullptr) fileName(r, table);
                    // emplace keeps the first block record of each name in file order. Later
                    // namesakes are still filed in names_ but do not take over this lookup.
                    if (type == "BLOCK_RECORD")
                        blockRecords_.emplace(upperName(recordValue(*r, 2)), r);
                }
            } else if (kind == Kind::Blocks) {
                if (type == "BLOCK") {
                    // BLOCK and ENDBLK get the block record as owner but are not added to its
                    // children, so childrenOf lists only what lies between them. When the BLOCK's
                    // owner handle does not name a block record, the record named by group 2 is
                    // used.
                    btr = isBlockRecord(r->owner) ? r->owner : blockRecord(recordValue(*r, 2));
                    owner_[r->index] = btr;
                    if (btr != nullptr) blockBegin_[btr] = r;
                    sequence.reset();
                } else if (type == "ENDBLK") {
                    owner_[r->index] = btr;
                    if (btr != nullptr) blockEnd_[btr] = r;
                    // Entities after an ENDBLK and before the next BLOCK get a null owner unless a
                    // sequence parent claims them.
                    btr = nullptr;
                } else {
                    entity(r, btr);
                }
            } else if (kind == Kind::Entities) {
                // A sub-entity belongs to its parent; another entity to the layout its owner
                // names, else to the one its 67 group says.
                ObjectRecord* space = sequence.parentOf(r);
                // Not a sub-entity: the file's owner handle is kept when it names a block table
                // record. Otherwise group 67 decides. With no usable owner and 67 = "1", the
                // entity goes to paper space; with 0 or no group, it goes to model space, looked
                // up once per section.
                if (space == nullptr) {
                    space = r->owner;
                    if (!isBlockRecord(space)) {
                        long long paper = 0;
                        std::string_view v = recordValue(*r, 67);
                        if (!v.empty()) dxf::parseInteger(v, paper);
                        if (paper != 0) {
                            space = paperSpace();
                        } else {
                            if (!modelKnown) model = modelSpace();
                            modelKnown = true;
                            space = model;
                        }
                    }
                }
                adopt(r, space);
            } else if (kind == Kind::Objects) {
                // Objects are found through their dictionaries, not listed with their owners
                // (an extension dictionary is owned by its entity, which lists only
                // sub-entities).
                if (namedObjects_ == nullptr && type == "DICTIONARY") namedObjects_ = r;
            }
        }
    }
    // With builtSize_ and builtObjects_ set at the start, stale() now reports the index current.
    builtSerial_ = store_->serial();
}

// The name is compared exactly as given. Stored keys were trimmed but not upper-cased, so the
// caller's case and spacing must match.
const StoreIndex::AppClass* StoreIndex::appClass(std::string_view dxfName) const {
    auto it = appClasses_.find(std::string(dxfName));
    return it == appClasses_.end() ? nullptr : &it->second;
}

void StoreIndex::renumber(std::size_t section) {
    renumberFrom(section, 0);
}

// Positions before `first` are left as they are; the caller guarantees they did not move.
void StoreIndex::renumberFrom(std::size_t section, std::size_t first) {
    auto& objects = store_->sections()[section].objects;
    for (std::size_t p = first; p < objects.size(); ++p)
        place_[objects[p]->index] =
            Place{static_cast<std::int32_t>(section), static_cast<std::uint32_t>(p)};
}

// The caller has already added r to the store. This inserts r into the section list and updates
// the index itself: it sets the owner on both index and record, and may append r to the owner's
// children (at the end of that list). Counters are refreshed at the end so no rebuild follows,
// which assumes the store changed in no other way.
void StoreIndex::insertAt(std::size_t section, std::size_t pos, ObjectRecord* r,
                          ObjectRecord* owner, bool appendChild) {
    auto& objects = store_->sections()[section].objects;
    objects.insert(objects.begin() + pos, r);
    // owner_ and place_ grow together and are never shorter than the store afterwards.
    if (owner_.size() < store_->size()) {
        owner_.resize(store_->size(), nullptr);
        place_.resize(store_->size());
    }
    owner_[r->index] = owner;
    r->owner = owner;
    if (owner != nullptr && appendChild) kidsOf(*owner).push_back(r);
    // In a section of 10, inserting at position 10 writes one place. Inserting at position 3
    // renumbers all 11, since every later record moved one on.
    if (pos + 1 == objects.size()) {
        place_[r->index] =
            Place{static_cast<std::int32_t>(section), static_cast<std::uint32_t>(pos)};
    } else {
        renumber(section);
    }
    // Filed only after its place is set, because fileName orders namesakes by place.
    if (owner != nullptr && owner->type() == "TABLE") fileName(r, owner);
    builtSize_ = store_->size();
    builtObjects_ = objectCount();
    builtSerial_ = store_->serial();
}

void StoreIndex::adoptSpliced(const std::vector<ObjectRecord*>& added) {
    // Only an index that was up to date before these records came can take them in.
    if (builtSerial_ != store_->serial() || builtSize_ + added.size() != store_->size() ||
        builtObjects_ + added.size() != objectCount()) {
        // The counts must differ by exactly the added records. For example, an index built at 100
        // records with 5 added needs a store of 105. Any other difference means changes `added`
        // does not describe, so the next of() rebuilds.
        invalidate();
        return;
    }
    const std::size_t before = owner_.size();
    owner_.resize(store_->size(), nullptr);
    place_.resize(store_->size());
    // New records start with the file's owner handle, as in a build, so unlisted or skipped
    // records still have one.
    for (std::size_t i = before; i < owner_.size(); ++i) owner_[i] = store_->at(i).owner;
    auto& sections = store_->sections();
    // Records were only inserted: a section's records before its first new one kept their
    // places, and every record from there on has another place (or none yet), so the first
    // changed place is found by halving and only the rest is numbered again (a bind adds to
    // a drawing that grows with every bind).
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& objects = sections[s].objects;
        auto keeps = [&](std::size_t p) {
            const Place& at = place_[objects[p]->index];
            return at.section == static_cast<std::int32_t>(s) && at.pos == p;
        };
        // keeps() holds for a prefix of the section and fails after it; new records count as
        // changed because their place defaults to section -1. With 8 records and a new one at 3,
        // positions 0–2 keep, and the search ends at 3.
        std::size_t lo = 0, hi = objects.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (keeps(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        renumberFrom(s, lo);
    }
    // Children are listed in file order (which a clone's order of planning usually is).
    std::vector<ObjectRecord*> ordered(added);
    auto inFileOrder = [&](const ObjectRecord* a, const ObjectRecord* b) {
        const Place& x = place_[a->index];
        const Place& y = place_[b->index];
        return x.section != y.section ? x.section < y.section : x.pos < y.pos;
    };
    // Sorting only when needed spares the cost for the usual ordered input. This order becomes the
    // order of each children list.
    if (!std::is_sorted(ordered.begin(), ordered.end(), inFileOrder))
        std::sort(ordered.begin(), ordered.end(), inFileOrder);
    // What each section is, found once instead of comparing its name for every record.
    enum class Kind : std::uint8_t { Tables, Blocks, Entities, Other };
    std::vector<Kind> kinds(sections.size(), Kind::Other);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const std::string& name = sections[s].name;
        kinds[s] = name == "TABLES"     ? Kind::Tables
                   : name == "BLOCKS"   ? Kind::Blocks
                   : name == "ENTITIES" ? Kind::Entities
                                        : Kind::Other;
    }
    // Runs of children of one owner (a block's entities) add to one list.
    const ObjectRecord* lastOwner = nullptr;
    std::vector<ObjectRecord*>* lastKids = nullptr;
    for (ObjectRecord* r : ordered) {
        const Place at = place_[r->index];
        // Placeholders with no section keep the owner handle set above and join no list.
        if (at.section < 0) continue;
        const Kind kind = kinds[static_cast<std::size_t>(at.section)];
        ObjectRecord* owner = r->owner;
        owner_[r->index] = owner;
        if (kind == Kind::Other || owner == nullptr) continue;
        if (kind == Kind::Tables) {
            // kidsOf may add a list and move the one the cached pointer refers to, so the cache is
            // dropped.
            lastOwner = nullptr;
            kidsOf(*owner).push_back(r);
            fileName(r, owner);
            if (r->type() == "BLOCK_RECORD") rekeyBlock(owner, filedName_[r]);
            continue;
        }
        if (kind == Kind::Blocks) {
            const std::string_view type = r->type();
            if (type == "BLOCK" || type == "ENDBLK") {
                (type == "BLOCK" ? blockBegin_ : blockEnd_)[owner] = r;
                continue;
            }
        }
        if (owner != lastOwner) {
            lastKids = &kidsOf(*owner);
            lastOwner = owner;
        }
        lastKids->push_back(r);
    }
    // The serial needs no update: the check above required it to match already.
    builtSize_ = store_->size();
    builtObjects_ = objectCount();
}

namespace {

// Prints "-" for null, else index and type such as "12:LINE". Indexes rather than addresses keep
// the text equal between a kept-up index and a fresh build.
std::string recordName(const ObjectRecord* r) {
    if (r == nullptr) return "-";
    return std::to_string(r->index) + ":" + std::string(r->type());
}

// Pointer keys and values print through recordName and strings as they are. The lines are sorted
// because unordered_map order depends on hashing and insertion history.
template <class Map>
std::vector<std::string> sortedLines(const Map& map, const char* what) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : map) {
        std::string line = what;
        if constexpr (std::is_pointer_v<std::decay_t<decltype(key)>>)
            line += " " + recordName(key);
        else
            line += " " + std::string(key);
        if constexpr (std::is_pointer_v<std::decay_t<decltype(value)>>)
            line += " = " + recordName(value);
        else
            line += " = " + std::string(value);
        lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

// A single sort at the end makes the text independent of map order. The records inside each
// children list and name bucket stay in stored order, so file order is compared too.
std::string StoreIndex::describe() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < owner_.size(); ++i) {
        lines.push_back("record " + std::to_string(i) + " owner " + recordName(owner_[i]) + " at " +
                        std::to_string(place_[i].section) + "/" + std::to_string(place_[i].pos));
    }
    for (std::size_t i = 0; i < childList_.size(); ++i) {
        if (childList_[i] == 0) continue;
        const std::vector<ObjectRecord*>& kids = childLists_[childList_[i] - 1];
        std::string line = "children " + recordName(&store_->at(i)) + ":";
        for (const ObjectRecord* k : kids) line += " " + recordName(k);
        lines.push_back(std::move(line));
    }
    for (const auto& [table, buckets] : names_) {
        for (const auto& [name, bucket] : buckets) {
            std::string line = "name " + recordName(table) + " " + name + ":";
            for (const ObjectRecord* k : bucket) line += " " + recordName(k);
            lines.push_back(std::move(line));
        }
    }
    // tables_ and blockRecords_ share a type, so one loop prints both, labelled by which map is
    // being read.
    for (auto* part : {&tables_, &blockRecords_})
        for (std::string& l : sortedLines(*part, part == &tables_ ? "table" : "block"))
            lines.push_back(std::move(l));
    for (std::string& l : sortedLines(filedName_, "filed")) lines.push_back(std::move(l));
    for (std::string& l : sortedLines(blockBegin_, "begin")) lines.push_back(std::move(l));
    for (std::string& l : sortedLines(blockEnd_, "end")) lines.push_back(std::move(l));
    for (const auto& [name, app] : appClasses_)
        lines.push_back("class " + name + " = " + app.className + (app.isEntity ? " entity" : ""));
    lines.push_back("named objects " + recordName(namedObjects_));
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Model and paper space entities go to the end of ENTITIES. For other blocks the entity is
// inserted at ENDBLK's position, which pushes ENDBLK one on and leaves the entity last before it.
void StoreIndex::placeEntity(ObjectRecord* r, ObjectRecord* btr) {
    std::string name = upperName(recordValue(*btr, 2));
    auto& sections = store_->sections();
    if (name == "*MODEL_SPACE" || name == "*PAPER_SPACE") {
        placeInSection(r, "ENTITIES", btr);
        return;
    }
    ObjectRecord* end = blockEnd(*btr);
    // A block with no ENDBLK, or one whose ENDBLK is in no section, goes to the fallback below.
    if (end != nullptr && place_[end->index].section >= 0) {
        Place at = place_[end->index];
        insertAt(at.section, at.pos, r, btr, true);
        return;
    }
    // A block without a definition yet: give it BLOCK and ENDBLK around the new entity.
    db::Section* blocks = store_->section("BLOCKS");
    if (blocks == nullptr) blocks = &store_->addSection("BLOCKS");
    // The section's number is its offset in the sections vector, read after any addSection.
    std::size_t s = static_cast<std::size_t>(blocks - sections.data());
    insertAt(s, blocks->objects.size(), r, btr, true);
}

// Precondition: `after` stands in a section the index has seen.
void StoreIndex::placeAfter(ObjectRecord* r, ObjectRecord* after, ObjectRecord* owner) {
    Place at = place_[after->index];
    insertAt(at.section, at.pos + 1, r, owner, true);
}

void StoreIndex::placeInSection(ObjectRecord* r, std::string_view sectionName,
                                ObjectRecord* owner) {
    db::Section* sec = store_->section(sectionName);
    if (sec == nullptr) sec = &store_->addSection(sectionName);
    std::size_t s = static_cast<std::size_t>(sec - store_->sections().data());
    insertAt(s, sec->objects.size(), r, owner, true);
}

namespace {

// Runtime classes by a small number, so that a run's two-byte tag (group_blob.h) can name
// its class; 0 names none. Classes live as long as the process.
struct ClassNumbers {
    // Slot 0 is taken by null, so numbers start at 1 and 0 is free to mean "no class".
    std::vector<AcRxClass*> byNumber{nullptr};
    std::unordered_map<const AcRxClass*, std::uint16_t> numbers;

    std::uint16_t numberOf(AcRxClass* cls) {
        auto it = numbers.find(cls);
        if (it != numbers.end()) return it->second;
        // byNumber holds numbers 0 through 65535 once its size passes 0xFFFF. From then on a new
        // class gets 0, and its records are classified again on every call.
        if (byNumber.size() > 0xFFFF) return 0;  // all taken: not remembered
        const auto n = static_cast<std::uint16_t>(byNumber.size());
        byNumber.push_back(cls);
        numbers.emplace(cls, n);
        return n;
    }
};

ClassNumbers& classNumbers() {
    static ClassNumbers numbers;
    return numbers;
}

}  // namespace

AcRxClass* StoreIndex::knownClassOf(const db::ObjectRecord& r) const {
    const std::uint16_t n = dxf::GroupArena::tag(r.groups);
    // A nonzero tag is an index into byNumber set by classOf.
    return n == 0 ? nullptr : classNumbers().byNumber[n];
}

// On a miss, the class is found from the groups and its number is stored in the run's tag. When
// classOfRun returns null, null also gets a number, but knownClassOf reports null for it, so the
// lookup repeats.
AcRxClass* StoreIndex::classOf(const db::ObjectRecord& r) {
    if (AcRxClass* known = knownClassOf(r)) return known;
    AcRxClass* cls = mdlx::arx::classOfRun(r.groups, &r);
    dxf::GroupArena::setTag(r.groups, classNumbers().numberOf(cls));
    return cls;
}

}  // namespace mdlx::arx

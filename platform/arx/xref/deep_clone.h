// Copying objects from one drawing database into another, as binding an external
// reference does: each copy gets a handle of the target, its handle references are
// translated, and its references by name (layer, linetype, text style, dimension style,
// block, multiline style) follow the names the copied symbols take.
//
// A clone is planned first and run once: every planned object gets its target handle
// before any groups are written, so references to objects copied later are translated
// too. Objects that a copy owns (extension dictionaries and what they hold, hard-owned
// objects) are copied with it. A reference to an object that is neither copied nor mapped
// becomes the null handle; a reactor to such an object is dropped. New records go into the
// target's layout in one pass: table records after their table's last record, block
// contents before their block's ENDBLK, new blocks at the end of the BLOCKS section,
// objects at the end of the OBJECTS section.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arx/db/object_store.h"
#include "arx/dxf/group_blob.h"

class AcDbDatabase;

namespace mdlx::arx {
class StoreIndex;
}

namespace mdlx::arx::xref {

class Cloner {
public:
    Cloner(AcDbDatabase& source, AcDbDatabase& target);

    // References to `from` go to `to`, an existing object of the target; `from` is not
    // copied.
    void mapTo(const db::ObjectRecord* from, db::ObjectRecord* to);
    // `from` is copied over the existing target record `into` (which keeps its handle and
    // place), named `name` (for a symbol; empty keeps the name). A block table record
    // brings its BLOCK and ENDBLK along (without its entities).
    void rewrite(const db::ObjectRecord* from, db::ObjectRecord* into, const std::string& name);
    // `from` (a symbol table record) is copied as a new record of the target table
    // `table`, named `name`.
    void newTableRecord(const db::ObjectRecord* from, db::ObjectRecord* table,
                        const std::string& name);
    // `from` (a block table record of the source) is copied as a new block of the target
    // named `name`, with its BLOCK and ENDBLK and, with `withContent`, its entities.
    void newBlock(const db::ObjectRecord* from, db::ObjectRecord* blockTable,
                  const std::string& name, bool withContent);
    // The entities of the source block `from` (with their sub-entities) become the last
    // entities of the existing target block `into`.
    void contentInto(const db::ObjectRecord* from, db::ObjectRecord* into);
    // `from` (an entry of a source dictionary) is copied as a new entry `key` of the
    // target dictionary `dictionary`.
    void newDictionaryEntry(const db::ObjectRecord* from, db::ObjectRecord* dictionary,
                            const std::string& key);

    // How references by name are translated: names of `table` ("LAYER", "LTYPE", "STYLE",
    // "DIMSTYLE", "BLOCK_RECORD", "MLINESTYLE") compared in upper case. A name not in the
    // map stays as it is.
    void renameSymbol(const std::string& table, const std::string& from, const std::string& to);

    // Flags of copied symbol records and BLOCK entities: set `orBits` then clear
    // `clearBits` in their first 70 group.
    void setSymbolFlags(long long orBits, long long clearBits) {
        flagsOr_ = orBits;
        flagsClear_ = clearBits;
    }
    // Without owned objects: copies drop their extension dictionaries and owned objects.
    void setCopyOwned(bool copy) { copyOwned_ = copy; }
    // Block references to the source block named `name` are not copied.
    void skipReferencesTo(const std::string& name);

    // Writes everything planned into the target. A large copy is written by two threads:
    // the copies' groups of the last plans are made on a second one while the calling
    // thread makes and stores the first; the records are then added in the order of the
    // plans, so the target comes out as a copy on one thread leaves it.
    void run();

    // Copies of at least this many objects are written on two threads (tests lower it to
    // see both ways give the same target); answers the number it replaces.
    static std::size_t setTwoThreadsFrom(std::size_t plans);

private:
    enum class Place { Rewrite, TableRecord, BlockContent, NewBlockPart, Object };
    // One object to copy. A bind plans every entity of a drawing, so a plan is kept small:
    // its new name, which few have, is kept apart.
    struct Plan {
        const db::ObjectRecord* from = nullptr;
        db::ObjectRecord* into = nullptr;  // Rewrite: the record; others: where it goes
        std::uint64_t owner = 0;           // target handle of the copy's owner
        std::uint64_t handle = 0;          // target handle of the copy
        std::uint32_t block = 0;           // NewBlockPart: which new block
        std::uint32_t name = 0;            // new own name: its number in planNames_; 0 keeps it
        Place place = Place::Object;
        bool owned = false;  // copied because a copy owns it
    };
    struct DictionaryEntry {
        std::string key;
        std::uint64_t handle = 0;
    };

    std::uint64_t plan(const db::ObjectRecord* from, Place place, db::ObjectRecord* into,
                       std::uint64_t owner, const std::string& name, std::size_t block = 0);
    void planEntity(const db::ObjectRecord* entity, Place place, db::ObjectRecord* into,
                    std::uint64_t owner, std::size_t block = 0);
    void planOwned();
    // Makes the per-record arrays long enough for the source record `r`.
    std::size_t slotOf(const db::ObjectRecord* r);
    // References to the handle of the source record `from` go to the target handle `to`.
    void setTarget(const db::ObjectRecord* from, std::uint64_t to);
    // Reserves room for `count` more plans.
    void reservePlans(std::size_t count) {
        if (plans_.size() + count > plans_.capacity())
            plans_.reserve(std::max(plans_.size() + count, 2 * plans_.capacity()));
    }
    using NameMap = std::unordered_map<std::string, std::string>;
    struct SeenNames {  // names looked up in one map as spelled, and their answers
        const NameMap* map = nullptr;
        std::vector<std::pair<std::string, const std::string*>> names;
    };
    // What making copies' groups notes as it goes, one per thread that makes them: the
    // target and the plans are only read meanwhile.
    struct CopyState {
        SeenNames seenLayers, seenOthers;
        std::string upperKey;  // reused for lookups
        // Application names met in extended data that the target lacks, in the order first
        // met, and their upper-case spellings.
        std::vector<std::string> regApps;
        std::unordered_set<std::string> regAppsMet;
    };
    // The groups of the copy of p.from, encoded as a run into `out`.
    void copyGroups(const Plan& p, std::string& out, CopyState& state) const;
    // Makes the runs of plans [first, last) into `arena`, answering them by plan.
    void copyInto(std::size_t first, std::size_t last, dxf::GroupArena& arena,
                  std::vector<std::string_view>& runs, CopyState& state) const;
    // Adds the copy of plan `i`, whose run is `run`, to the target.
    void store(std::size_t i, std::string_view run, bool runInArena);
    // The application names `state` met that the target lacks, in order, to be added.
    void takeRegApps(const CopyState& state);
    // The text of the target handle for a source handle's text ("0" for none), in `buf`
    // unless it is "0".
    std::string_view translate(std::string_view handleText, char (&buf)[16]) const;
    std::string renamed(const std::string& table, const std::string& name) const;
    // The new name of `name` in `map` (upper-case keys), or null when it keeps its name.
    const std::string* renamedIn(const NameMap* map, std::string_view name, CopyState& state) const;
    void noteRegApp(std::string_view name, CopyState& state) const;
    // Puts the new records into the target's layout, where `di` (the target's index as it
    // was before they were added) says they go; answers those it placed (the records from
    // number `firstNew` on), in file order.
    std::vector<db::ObjectRecord*> splice(StoreIndex& di, std::size_t firstNew);

    AcDbDatabase& source_;
    AcDbDatabase& target_;
    db::ObjectStore& src_;
    db::ObjectStore& dst_;
    std::vector<Plan> plans_;
    std::vector<std::string> planNames_{std::string()};  // by Plan::name; 0 is none
    // Per source record, by its number in the source store: 1 + the number of its plan (0:
    // not planned); whether it was mapped to an existing target object; the target handle
    // that references to its handle take (0: none). Arrays instead of hash maps: a bind plans
    // every entity of a drawing and translates every handle group of every copy.
    std::vector<std::uint32_t> planOf_;
    std::vector<std::uint8_t> mapped_;
    std::vector<std::uint64_t> targetOf_;
    std::unordered_map<std::string, NameMap> names_;
    const NameMap* layerNames_ = nullptr;     // names_["LAYER"] while running
    const NameMap* linetypeNames_ = nullptr;  // names_["LTYPE"] while running
    std::size_t newBlockCount_ = 0;
    std::unordered_map<db::ObjectRecord*, std::vector<DictionaryEntry>> entries_;
    std::unordered_set<std::string> regApps_;  // upper-case names the target has
    std::vector<std::string> newRegApps_;
    long long flagsOr_ = 0;
    long long flagsClear_ = 0;
    bool copyOwned_ = true;
    std::unordered_set<std::string> skipped_;  // upper-case block names
    std::vector<db::ObjectRecord*> made_;      // by plan: the record written
};

}  // namespace mdlx::arx::xref

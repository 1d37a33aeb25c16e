// The upgrade of release 12 to 14 drawings to the later object layout.
//
// What later releases have and older files lack, and what we supply:
// - subclass markers (release 12 only): every table, record and entity gets them, its groups
//   sorted into its subclasses by legacy_layout_table;
// - owners: each object names its owner by a 330 group (table records their table, blocks
//   and their entities their block record, vertices their polyline, attributes their block
//   reference, model and paper space entities the space's block record);
// - block records: a BLOCK_RECORD table with a record for each block, model space and paper
//   space included (named *Model_Space and *Paper_Space, as later releases name them);
// - handles, which every object has by now (see drawing_reader); the model and paper space
//   block records take those of later releases (1F, 1B) where the file leaves them free.
// Groups keep their values and their order within a subclass.
#include "arx/db/legacy_upgrade.h"

#include <algorithm>
#include <map>

#include "arx/db/default_merge.h"
#include "arx/db/handle.h"
#include "arx/db/legacy_layout_table.h"
#include "arx/dxf/number_text.h"

namespace mdlx::db {
namespace {

using dxf::Group;
using Groups = std::vector<Group>;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return std::string(v);
}

const Group* find(const Groups& g, int code) {
    for (const Group& x : g) {
        if (x.code == code) return &x;
    }
    return nullptr;
}

int intOf(const Groups& g, int code) {
    const Group* x = find(g, code);
    long long v = 0;
    return x != nullptr && dxf::parseInteger(x->value, v) ? static_cast<int>(v) : 0;
}

bool hasMarkers(const Groups& g) {
    return find(g, 100) != nullptr;
}

// The handles of the model and paper space block records in drawings of later releases.
constexpr std::uint64_t kModelSpaceHandle = 0x1F;
constexpr std::uint64_t kPaperSpaceHandle = 0x1B;

std::string hexOf(const ObjectRecord* r) {
    return r == nullptr ? "0" : AcDbHandle(r->handle).hex();
}

// The name later releases give the model and paper space blocks of older files.
std::string spaceName(const std::string& name) {
    std::string u = upper(name);
    if (u == "$MODEL_SPACE" || u == "*MODEL_SPACE") return "*Model_Space";
    if (u == "$PAPER_SPACE" || u == "*PAPER_SPACE") return "*Paper_Space";
    return name;
}

class Upgrader {
public:
    explicit Upgrader(ObjectStore& store) : store_(store), r12_(store.version < "AC1012") {}
    void run();

private:
    Groups groups(const ObjectRecord* r) const { return dxf::decodeGroups(r->groups); }
    void put(ObjectRecord* r, const Groups& g) {
        r->groups = store_.arena().store(dxf::encodeGroups(g));
    }
    ObjectRecord* create(const Groups& g, bool handleIn105 = false, std::uint64_t preferred = 0);
    Section& ensureSection(const char* name);

    void upgradeTables();
    void upgradeBlockRecords();
    void recogniseModelSpace(Section& blocks);
    void upgradeEntities(Section& section, bool inBlocks);
    void upgradeObjects();
    void addOwner(Groups& g, const ObjectRecord* owner, bool replace = false);
    void restructureEntity(Groups& g, const ObjectRecord* owner, int parentFlags);

    ObjectStore& store_;
    bool r12_;
    std::map<std::string, ObjectRecord*> blockRecords_;  // by upper-case name
    ObjectRecord* blockRecordTable_ = nullptr;
};

ObjectRecord* Upgrader::create(const Groups& g, bool handleIn105, std::uint64_t preferred) {
    Groups full;
    full.push_back(g.front());
    const bool free = preferred != 0 && store_.find(preferred) == nullptr;
    std::uint64_t h = free ? preferred : store_.takeHandle();
    while (!free && store_.find(h) != nullptr) h = store_.takeHandle();  // a space took it
    full.push_back(Group{handleIn105 ? 105 : 5, AcDbHandle(h).hex()});
    full.insert(full.end(), g.begin() + 1, g.end());
    ObjectRecord* r = store_.add(dxf::encodeGroups(full), h, 0);
    store_.bindHandle(r);
    return r;
}

Section& Upgrader::ensureSection(const char* name) {
    static const char* const kOrder[] = {"HEADER",   "CLASSES", "TABLES",        "BLOCKS",
                                         "ENTITIES", "OBJECTS", "THUMBNAILIMAGE"};
    if (Section* s = store_.section(name)) return *s;
    int rank = 0;
    while (std::string(kOrder[rank]) != name) ++rank;
    auto& sections = store_.sections();
    auto at = sections.begin();
    for (; at != sections.end(); ++at) {
        int r = 0;
        while (r < 7 && at->name != kOrder[r]) ++r;
        if (r > rank) break;
    }
    Section s;
    s.name = name;
    return *sections.insert(at, std::move(s));
}

// An owner group right after the handle and the 102 groups, unless the object names one;
// with `replace`, the one it names is made `owner`.
void Upgrader::addOwner(Groups& g, const ObjectRecord* owner, bool replace) {
    std::size_t at = 1;
    int depth = 0;
    for (std::size_t i = 1; i < g.size(); ++i) {
        const Group& x = g[i];
        if (x.code == 102) {
            depth += (!x.value.empty() && x.value.front() == '{') ? 1 : -1;
            at = i + 1;
            continue;
        }
        if (depth > 0) continue;
        if (x.code == 330) {
            if (replace) g[i].value = hexOf(owner);
            return;
        }
        if (x.code == 5 || x.code == 105) {
            at = i + 1;
            continue;
        }
        if (x.code == 100) break;
    }
    g.insert(g.begin() + static_cast<long>(at), Group{330, hexOf(owner)});
}

// Sorts a release 12 entity's groups into AcDbEntity and its subclasses.
void Upgrader::restructureEntity(Groups& g, const ObjectRecord* owner, int parentFlags) {
    std::string type = trimmed(g.front().value);
    std::vector<SubclassPart> parts = entitySubclasses(type, intOf(g, 70), parentFlags);
    Groups head{g.front()};
    Groups common;
    Groups xdata;
    std::vector<Groups> body(parts.size());
    std::size_t restPart = 0;
    for (std::size_t p = 0; p < parts.size(); ++p)
        if (parts[p].codes.empty()) restPart = p;
    bool inXdata = false;
    for (std::size_t i = 1; i < g.size(); ++i) {
        const Group& x = g[i];
        if (x.code >= 1000) inXdata = true;
        if (inXdata) {
            xdata.push_back(x);
        } else if (x.code == 5) {
            head.push_back(x);
        } else if (x.code == 330) {
            continue;  // replaced by the owner we know
        } else if (isCommonEntityCode(x.code)) {
            common.push_back(x);
        } else if (parts.empty()) {
            body.resize(1);
            body[0].push_back(x);
        } else {
            int base = pointBaseCode(x.code);
            std::size_t to = restPart;
            for (std::size_t p = 0; p < parts.size(); ++p) {
                const std::vector<int>& c = parts[p].codes;
                if (std::find(c.begin(), c.end(), base) != c.end()) to = p;
            }
            body[to].push_back(x);
        }
    }
    std::stable_sort(common.begin(), common.end(), [](const Group& a, const Group& b) {
        return commonEntityRank(a.code) < commonEntityRank(b.code);
    });
    Groups out = head;
    out.push_back(Group{330, hexOf(owner)});
    out.push_back(Group{100, "AcDbEntity"});
    out.insert(out.end(), common.begin(), common.end());
    for (std::size_t p = 0; p < body.size(); ++p) {
        if (p < parts.size()) out.push_back(Group{100, parts[p].marker});
        out.insert(out.end(), body[p].begin(), body[p].end());
    }
    out.insert(out.end(), xdata.begin(), xdata.end());
    g = std::move(out);
}

// Table heads own nothing above them; records are owned by their table.
void Upgrader::upgradeTables() {
    Section& tables = *store_.section("TABLES");
    ObjectRecord* table = nullptr;
    for (ObjectRecord* r : tables.objects) {
        Groups g = groups(r);
        std::string type = trimmed(g.front().value);
        if (type == "ENDTAB") {
            table = nullptr;
            continue;
        }
        if (type == "TABLE") {
            table = r;
            if (!hasMarkers(g)) {
                Groups out{g.front()};
                Groups rest;
                if (const Group* name = find(g, 2)) out.push_back(*name);
                if (const Group* handle = find(g, 5)) out.push_back(*handle);
                for (std::size_t i = 1; i < g.size(); ++i) {
                    if (g[i].code != 2 && g[i].code != 5 && g[i].code != 330) rest.push_back(g[i]);
                }
                out.push_back(Group{330, "0"});
                out.push_back(Group{100, "AcDbSymbolTable"});
                out.insert(out.end(), rest.begin(), rest.end());
                if (find(g, 2) != nullptr && trimmed(find(g, 2)->value) == "DIMSTYLE")
                    out.push_back(Group{100, "AcDbDimStyleTable"});
                put(r, out);
            } else {
                addOwner(g, nullptr);
                put(r, g);
            }
            continue;
        }
        if (!hasMarkers(g)) {
            int hcode = type == "DIMSTYLE" ? 105 : 5;
            Groups out{g.front()};
            Groups rest;
            for (std::size_t i = 1; i < g.size(); ++i) {
                if (g[i].code == hcode && out.size() == 1)
                    out.push_back(g[i]);
                else if (g[i].code != 330)
                    rest.push_back(g[i]);
            }
            out.push_back(Group{330, hexOf(table)});
            out.push_back(Group{100, "AcDbSymbolTableRecord"});
            std::string_view marker = tableRecordMarker(type);
            if (!marker.empty()) out.push_back(Group{100, std::string(marker)});
            out.insert(out.end(), rest.begin(), rest.end());
            put(r, out);
        } else {
            addOwner(g, table);
            put(r, g);
        }
        r->owner = table;
    }
}

// Block records for every block; model and paper space under their later names.
void Upgrader::upgradeBlockRecords() {
    Section& tables = *store_.section("TABLES");
    Section& blocks = *store_.section("BLOCKS");
    // Existing records (files of releases 13 and 14, and some release 12 writers).
    ObjectRecord* endtab = nullptr;
    bool inTable = false;
    for (ObjectRecord* r : tables.objects) {
        Groups g = groups(r);
        std::string type = trimmed(g.front().value);
        if (type == "TABLE") {
            const Group* name = find(g, 2);
            inTable = name != nullptr && trimmed(name->value) == "BLOCK_RECORD";
            if (inTable) blockRecordTable_ = r;
        } else if (type == "ENDTAB") {
            if (inTable) endtab = r;
            inTable = false;
        } else if (inTable && type == "BLOCK_RECORD") {
            for (Group& x : g) {
                if (x.code == 2) {
                    x.value = spaceName(x.value);
                    blockRecords_.emplace(upper(x.value), r);
                    break;
                }
            }
            put(r, g);
        }
    }
    recogniseModelSpace(blocks);
    std::vector<ObjectRecord*> newRecords;
    if (blockRecordTable_ == nullptr) {
        blockRecordTable_ = create({{0, "TABLE"}});
        put(blockRecordTable_, {{0, "TABLE"},
                                {2, "BLOCK_RECORD"},
                                {5, hexOf(blockRecordTable_)},
                                {330, "0"},
                                {100, "AcDbSymbolTable"},
                                {70, "0"}});
        endtab = store_.add(dxf::encodeGroups({{0, "ENDTAB"}}), 0, 0);
    }
    auto recordFor = [&](const std::string& name) {
        auto it = blockRecords_.find(upper(name));
        if (it != blockRecords_.end()) return it->second;
        // The spaces take the handles later releases give them where the file leaves those
        // free, so that an entity's owner is the same object in a later save of the drawing.
        const std::string u = upper(name);
        const std::uint64_t preferred = u == "*MODEL_SPACE"   ? kModelSpaceHandle
                                        : u == "*PAPER_SPACE" ? kPaperSpaceHandle
                                                              : 0;
        ObjectRecord* r = create({{0, "BLOCK_RECORD"},
                                  {330, hexOf(blockRecordTable_)},
                                  {100, "AcDbSymbolTableRecord"},
                                  {100, "AcDbBlockTableRecord"},
                                  {2, name},
                                  {70, "0"},
                                  {280, "1"},
                                  {281, "0"}},
                                 false, preferred);
        r->owner = blockRecordTable_;
        blockRecords_.emplace(upper(name), r);
        newRecords.push_back(r);
        return r;
    };
    // Model and paper space come first, as later releases keep them.
    recordFor("*Model_Space");
    recordFor("*Paper_Space");
    std::vector<ObjectRecord*> spaceBlocks;
    bool haveModel = false;
    bool havePaper = false;
    for (ObjectRecord* r : blocks.objects) {
        Groups g = groups(r);
        if (trimmed(g.front().value) != "BLOCK") continue;
        for (Group& x : g) {
            if (x.code == 2 || x.code == 3) x.value = spaceName(x.value);
        }
        put(r, g);
        const Group* name = find(g, 2);
        std::string n = name == nullptr ? std::string() : trimmed(name->value);
        haveModel = haveModel || n == "*Model_Space";
        havePaper = havePaper || n == "*Paper_Space";
        if (!n.empty()) recordFor(n);
    }
    // Blocks of the spaces that the file did not write.
    for (const char* space : {"*Model_Space", "*Paper_Space"}) {
        if ((space[1] == 'M' && haveModel) || (space[1] == 'P' && havePaper)) continue;
        ObjectRecord* owner = recordFor(space);
        Groups begin{{0, "BLOCK"}, {330, hexOf(owner)}, {100, "AcDbEntity"}};
        Groups end{{0, "ENDBLK"}, {330, hexOf(owner)}, {100, "AcDbEntity"}};
        if (space[1] == 'P') {
            begin.push_back({67, "1"});
            end.push_back({67, "1"});
        }
        begin.insert(begin.end(), {{8, "0"},
                                   {100, "AcDbBlockBegin"},
                                   {2, space},
                                   {70, "0"},
                                   {10, "0.0"},
                                   {20, "0.0"},
                                   {30, "0.0"},
                                   {3, space},
                                   {1, ""}});
        end.insert(end.end(), {{8, "0"}, {100, "AcDbBlockEnd"}});
        spaceBlocks.push_back(create(begin));
        spaceBlocks.back()->owner = owner;
        spaceBlocks.push_back(create(end));
        spaceBlocks.back()->owner = owner;
    }
    blocks.objects.insert(blocks.objects.begin(), spaceBlocks.begin(), spaceBlocks.end());
    // Place new records before the table's end; a table the file left open (no ENDTAB)
    // gets its end after the last object of the section.
    auto& objects = tables.objects;
    bool tableListed =
        std::find(objects.begin(), objects.end(), blockRecordTable_) != objects.end();
    if (endtab == nullptr) endtab = store_.add(dxf::encodeGroups({{0, "ENDTAB"}}), 0, 0);
    auto at = std::find(objects.begin(), objects.end(), endtab);
    if (!tableListed) {
        objects.push_back(blockRecordTable_);
        objects.insert(objects.end(), newRecords.begin(), newRecords.end());
        objects.push_back(endtab);
    } else if (at == objects.end()) {
        objects.insert(objects.end(), newRecords.begin(), newRecords.end());
        objects.push_back(endtab);
    } else {
        objects.insert(at, newRecords.begin(), newRecords.end());
    }
}

// A file whose block records name no model space, but whose model space entities (those of
// the ENTITIES section outside paper space) name an anonymous record as their owner: that
// record is the model space under a name its writer got wrong, and takes the later name,
// with its block. The entities keep their owner, and a drawing saved again by a correct
// writer pairs with this one.
void Upgrader::recogniseModelSpace(Section& blocks) {
    if (blockRecords_.count("*MODEL_SPACE")) return;
    ObjectRecord* named = nullptr;
    for (ObjectRecord* r : store_.section("ENTITIES")->objects) {
        Groups g = groups(r);
        std::string type = trimmed(g.front().value);
        if (type == "VERTEX" || type == "ATTRIB" || type == "SEQEND" || intOf(g, 67) == 1) continue;
        named = r->owner;
        break;
    }
    std::string oldName;
    for (const auto& [name, record] : blockRecords_)
        if (record == named) oldName = name;
    if (named == nullptr || oldName.empty() || oldName[0] != '*' || oldName == "*PAPER_SPACE")
        return;
    auto rename = [](Groups g, std::initializer_list<int> codes) {
        for (Group& x : g)
            for (int code : codes)
                if (x.code == code) x.value = "*Model_Space";
        return g;
    };
    put(named, rename(groups(named), {2}));
    blockRecords_.erase(oldName);
    blockRecords_.emplace("*MODEL_SPACE", named);
    for (ObjectRecord* r : blocks.objects) {
        Groups g = groups(r);
        if (trimmed(g.front().value) == "BLOCK" && r->owner == named) put(r, rename(g, {2, 3}));
    }
}

// Owners (and, for release 12, subclasses) of the entities of a section.
void Upgrader::upgradeEntities(Section& section, bool inBlocks) {
    ObjectRecord* model = blockRecords_["*MODEL_SPACE"];
    ObjectRecord* paper = blockRecords_["*PAPER_SPACE"];
    ObjectRecord* block = inBlocks ? nullptr : model;
    ObjectRecord* parent = nullptr;  // the polyline or block reference of what follows
    int parentFlags = 0;
    for (ObjectRecord* r : section.objects) {
        Groups g = groups(r);
        std::string type = trimmed(g.front().value);
        ObjectRecord* owner = nullptr;
        bool bySection = false;  // the section decides, whatever the file says
        if (type == "BLOCK") {
            const Group* name = find(g, 2);
            auto it = blockRecords_.find(upper(name == nullptr ? "" : trimmed(name->value)));
            block = it == blockRecords_.end() ? nullptr : it->second;
            owner = block;
            parent = nullptr;
        } else if (type == "ENDBLK") {
            owner = block;
        } else if ((type == "VERTEX" || type == "ATTRIB" || type == "SEQEND") && parent) {
            owner = parent;
        } else if (!inBlocks) {
            // An entity of the ENTITIES section lies in model or paper space by its paper
            // space flag, even where a writer named some other block record its owner.
            owner = intOf(g, 67) == 1 ? paper : model;
            bySection = true;
        } else {
            owner = block;
        }
        const bool reowned = bySection && r->owner != nullptr && r->owner != owner;
        if (r->owner == nullptr || reowned) r->owner = owner;
        if (!hasMarkers(g)) {
            restructureEntity(g, r->owner, type == "VERTEX" ? parentFlags : 0);
        } else {
            addOwner(g, r->owner, reowned);
        }
        put(r, g);
        if (type == "POLYLINE" || (type == "INSERT" && intOf(g, 66) == 1)) {
            parent = r;
            parentFlags = intOf(g, 70);
        } else if (type == "SEQEND" || (type != "VERTEX" && type != "ATTRIB")) {
            parent = nullptr;
        }
        if (type == "ENDBLK") block = nullptr;
    }
}

// Objects of the OBJECTS section name the dictionary that lists them as their owner; the
// root dictionary has none.
void Upgrader::upgradeObjects() {
    Section& objects = *store_.section("OBJECTS");
    std::map<std::string, ObjectRecord*> listedBy;
    for (ObjectRecord* r : objects.objects) {
        Groups g = groups(r);
        if (trimmed(g.front().value) != "DICTIONARY" &&
            trimmed(g.front().value) != "ACDBDICTIONARYWDFLT")
            continue;
        for (const Group& x : g) {
            if (x.code == 350 || x.code == 360) listedBy.emplace(upper(trimmed(x.value)), r);
        }
    }
    for (ObjectRecord* r : objects.objects) {
        if (r->owner == nullptr) {
            auto it = listedBy.find(AcDbHandle(r->handle).hex());
            if (it != listedBy.end() && it->second != r) r->owner = it->second;
        }
        Groups g = groups(r);
        addOwner(g, r->owner);
        put(r, g);
    }
}

void Upgrader::run() {
    // Sections are made first: making one moves the others.
    for (const char* name : {"TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) ensureSection(name);
    upgradeTables();
    upgradeBlockRecords();
    upgradeEntities(*store_.section("BLOCKS"), true);
    upgradeEntities(*store_.section("ENTITIES"), false);
    upgradeObjects();
}

}  // namespace

bool upgradeLegacyLayout(ObjectStore& store, FileError& error) {
    Upgrader(store).run();
    addMissingDefaults(store);
    return true;
}

}  // namespace mdlx::db

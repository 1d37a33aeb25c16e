// Merging the new-drawing template into a store read from an old release.
#include "arx/db/default_merge.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "arx/db/default_drawing.h"
#include "arx/db/handle.h"
#include "arx/dxf/group_text.h"
#include "arx/dxf/group_types.h"
#include "core/text.h"

namespace mdlx::db {
namespace {

using dxf::Group;
using Groups = std::vector<Group>;

// A name or type as a key: compared without case and without the padding around it.
std::string nameKey(std::string_view name) {
    return upperAscii(dxf::trimmed(name));
}

std::string nameOf(const Groups& g, int code = 2) {
    for (const Group& x : g)
        if (x.code == code) return nameKey(x.value);
    return std::string();
}

// Keys that say which object of one drawing is which object of another: "TABLE:LAYER",
// "LAYER:0", "ENDTAB:LAYER", "/" for the root dictionary, "/ACAD_LAYOUT/MODEL" for an
// entry; with each dictionary entry's name as written.
struct Keys {
    std::map<std::string, ObjectRecord*> objects;
    std::map<std::string, std::string> entryNames;

    std::string keyOf(const ObjectRecord* r) const {
        for (const auto& [k, o] : objects)
            if (o == r) return k;
        return std::string();
    }
};

Keys keysOf(ObjectStore& store) {
    Keys keys;
    if (Section* tables = store.section("TABLES")) {
        std::string table;
        for (ObjectRecord* r : tables->objects) {
            Groups g = store.groups(*r);
            std::string type = nameKey(r->type());
            if (type == "TABLE") {
                table = nameOf(g);
                keys.objects.emplace("TABLE:" + table, r);
            } else if (type == "ENDTAB") {
                keys.objects.emplace("ENDTAB:" + table, r);
            } else {
                keys.objects.emplace(type + ":" + nameOf(g), r);
            }
        }
    }
    Section* objects = store.section("OBJECTS");
    if (objects == nullptr) return keys;
    ObjectRecord* root = nullptr;
    for (ObjectRecord* r : objects->objects) {
        if (r->type() == "DICTIONARY" && r->owner == nullptr) {
            root = r;
            break;
        }
    }
    if (root == nullptr) return keys;
    // Walk the dictionaries from the root, each entry keyed by its path.
    std::vector<std::pair<std::string, ObjectRecord*>> todo{{"/", root}};
    std::set<ObjectRecord*> seen;
    while (!todo.empty()) {
        auto [path, dict] = todo.back();
        todo.pop_back();
        if (!seen.insert(dict).second) continue;
        keys.objects.emplace(path, dict);
        Groups g = store.groups(*dict);
        std::string entry;
        for (const Group& x : g) {
            if (x.code == 3) entry = x.value;
            if ((x.code == 350 || x.code == 360) && !entry.empty()) {
                std::uint64_t h = 0;
                ObjectRecord* child = AcDbHandle::parse(x.value, h) ? store.find(h) : nullptr;
                if (child != nullptr) {
                    std::string childPath = (path == "/" ? "/" : path + "/") + nameKey(entry);
                    keys.entryNames.emplace(childPath, entry);
                    std::string_view t = child->type();
                    if (t == "DICTIONARY" || t == "ACDBDICTIONARYWDFLT") {
                        todo.push_back({childPath, child});
                    } else {
                        keys.objects.emplace(childPath, child);
                    }
                }
                entry.clear();
            }
        }
    }
    return keys;
}

class Merger {
public:
    explicit Merger(ObjectStore& store) : store_(store), template_(buildDefaultDrawing(nullptr)) {}
    void run();

private:
    std::string mapped(std::string_view hex) const {
        std::uint64_t h = 0;
        if (!AcDbHandle::parse(hex, h) || h == 0) return std::string(hex);
        auto it = map_.find(h);
        return it == map_.end() ? "0" : AcDbHandle(it->second).hex();
    }
    void place(const Keys& fileKeys);
    void linkLayouts();

    ObjectStore& store_;
    std::unique_ptr<ObjectStore> template_;
    std::map<std::uint64_t, std::uint64_t> map_;  // template handle -> handle in the store
    struct Copy {
        ObjectRecord* from;
        ObjectRecord* to;
        std::string key;
    };
    std::vector<Copy> copies_;
};

void Merger::run() {
    if (!template_) return;
    Keys fileKeys = keysOf(store_);
    Keys templateKeys = keysOf(*template_);
    for (const auto& [key, t] : templateKeys.objects) {
        auto it = fileKeys.objects.find(key);
        if (it != fileKeys.objects.end() && t->handle != 0) map_[t->handle] = it->second->handle;
    }
    // Copies in template order, so tables keep their records between head and end.
    for (const char* section : {"TABLES", "OBJECTS"}) {
        for (ObjectRecord* t : template_->section(section)->objects) {
            std::string key = templateKeys.keyOf(t);
            if (key.empty() || fileKeys.objects.count(key) != 0) continue;
            std::uint64_t h = t->handle == 0 ? 0 : store_.takeHandle();
            ObjectRecord* c = store_.add(t->groups, h, 0);
            if (h != 0) {
                store_.bindHandle(c);
                map_[t->handle] = h;
            }
            copies_.push_back({t, c, key});
        }
    }
    // Handles in the copies now name objects of the drawing.
    for (Copy& c : copies_) {
        Groups g = store_.groups(*c.to);
        for (Group& x : g) {
            if (dxf::groupType(x.code) == dxf::GroupType::kHandle) x.value = mapped(x.value);
        }
        c.to->groups = store_.arena().store(dxf::encodeGroups(g));
        if (c.from->owner != nullptr) c.to->owner = store_.find(map_[c.from->owner->handle]);
    }
    // Entries of the drawing's own dictionaries for the copies (ACAD_LAYOUT in a release
    // 13 root dictionary, say); copied dictionaries brought their entries along.
    for (const Copy& c : copies_) {
        if (c.key.empty() || c.key[0] != '/' || c.key == "/") continue;
        std::size_t slash = c.key.rfind('/');
        std::string parent = slash == 0 ? "/" : c.key.substr(0, slash);
        auto it = fileKeys.objects.find(parent);
        if (it == fileKeys.objects.end()) continue;
        Groups g = store_.groups(*it->second);
        // The entry joins the others, ahead of any extended data, which ends an object.
        auto xdata =
            std::find_if(g.begin(), g.end(), [](const Group& x) { return x.code >= 1000; });
        g.insert(xdata, {Group{3, templateKeys.entryNames[c.key]},
                         Group{350, AcDbHandle(c.to->handle).hex()}});
        it->second->groups = store_.arena().store(dxf::encodeGroups(g));
    }
    place(fileKeys);
    linkLayouts();
}

// Records go before the end of their table (a new table goes at the end of the section
// with its records and end); objects at the end of the OBJECTS section.
void Merger::place(const Keys& fileKeys) {
    Section* tables = store_.section("TABLES");
    Section* objects = store_.section("OBJECTS");
    for (const Copy& c : copies_) {
        if (c.key[0] == '/') {
            objects->objects.push_back(c.to);
            continue;
        }
        std::string table;
        if (c.from->owner != nullptr) table = nameOf(template_->groups(*c.from->owner));
        auto end = fileKeys.objects.find("ENDTAB:" + table);
        auto& list = tables->objects;
        auto at = end == fileKeys.objects.end() ? list.end()
                                                : std::find(list.begin(), list.end(), end->second);
        list.insert(at, c.to);
    }
}

// Model and paper space block records name their layouts.
void Merger::linkLayouts() {
    Keys keys = keysOf(store_);
    const std::pair<const char*, const char*> links[] = {
        {"BLOCK_RECORD:*MODEL_SPACE", "/ACAD_LAYOUT/MODEL"},
        {"BLOCK_RECORD:*PAPER_SPACE", "/ACAD_LAYOUT/LAYOUT1"}};
    for (const auto& [recordKey, layoutKey] : links) {
        auto record = keys.objects.find(recordKey);
        auto layout = keys.objects.find(layoutKey);
        if (record == keys.objects.end() || layout == keys.objects.end()) continue;
        Groups g = store_.groups(*record->second);
        bool linked = false;
        std::size_t at = g.size();
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i].code == 340) linked = true;
            if (g[i].code == 2) at = i + 1;
        }
        if (linked) continue;
        g.insert(g.begin() + static_cast<long>(at),
                 Group{340, AcDbHandle(layout->second->handle).hex()});
        record->second->groups = store_.arena().store(dxf::encodeGroups(g));
    }
}

}  // namespace

void addMissingDefaults(ObjectStore& store) {
    Merger(store).run();
}

}  // namespace mdlx::db

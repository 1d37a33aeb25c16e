// An entity's groups as the host holds the entity in memory: the same whichever release or
// program wrote the file.
//
// The store keeps every object's groups exactly as its file spelled them, and the writer puts
// them back tag for tag. The host, though, reads an object into memory, fills in what the file
// left out and builds the entity's data list from the object; two files that hold the same
// entity in different spellings give the same list. Everything that reports or compares an
// entity's data (acdbEntGet, acdbEntGetX, AcDbObject::xData) reads it through here.
//
// Contract: given an object's groups from its 0 group through its extended data, an entity (an
// object with an AcDbEntity section) comes out
//   - with the release-only spellings of the same data brought to one form
//     (release_spellings.h): proxy graphics (which the host regenerates on saving and never
//     lists) left out, modeller data as one text, MText columns and a multileader's version
//     as groups whatever release kept them in extended data;
//   - with each subclass section in the host's order and with its defaults as the host lists
//     them (entity_layouts.h): a default the host always lists is there even where the file
//     left it out, one it lists only when set is gone where the file spelled it;
//   - with the \U+XXXX escapes of its texts as the characters they name (text_escapes.h);
//   - otherwise unchanged: the head (type, handle, reactors, owner), groups the tables do not
//     name and the extended data of other applications keep their values and order.
// Any other object, and an entity of a file without subclass markers, comes out as it went in.
// Reading never changes the stored groups.
#pragma once

#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"

namespace mdlx::db {
class ObjectStore;
}

namespace mdlx::arx {

class CanonicalGroups {
public:
    // `groups` view texts the caller keeps alive as long as this object; `store` (may be null)
    // resolves the references the defaults depend on (the material that stands for ByLayer).
    CanonicalGroups(std::vector<dxf::GroupView> groups, const db::ObjectStore* store);
    CanonicalGroups(const CanonicalGroups&) = delete;
    CanonicalGroups& operator=(const CanonicalGroups&) = delete;

    const std::vector<dxf::GroupView>& groups() const { return groups_; }
    // Index of the first extended-data group (1001), or the size.
    std::size_t xdataStart() const;

    // Keeps `text` for as long as this object lives; for values made while canonicalising.
    std::string_view keep(std::string text);

private:
    std::vector<dxf::GroupView> groups_;
    std::forward_list<std::string> texts_;  // nodes never move; nothing made costs nothing
};

// The groups of a stored object as views, read from its run without decoding the texts.
std::vector<dxf::GroupView> groupViews(std::string_view run);
// The same over decoded groups (an object open in memory), or a copy of views.
std::vector<dxf::GroupView> groupViews(const std::vector<dxf::Group>& groups);
std::vector<dxf::GroupView> groupViews(const std::vector<dxf::GroupView>& groups);

// The groups of a run as views, in a buffer this thread reuses from one use to the next, so
// that reading an object opened again and again allocates nothing once the buffer has grown.
// A use begun while another is alive (a nested one) gets a buffer of its own. The views
// are valid while this object and the run are.
class RunViews {
public:
    explicit RunViews(std::string_view run);
    ~RunViews();
    RunViews(const RunViews&) = delete;
    RunViews& operator=(const RunViews&) = delete;

    const std::vector<dxf::GroupView>& get() const { return *views_; }

private:
    std::vector<dxf::GroupView>* views_;
    bool shared_;
    std::vector<dxf::GroupView> own_;
};

}  // namespace mdlx::arx

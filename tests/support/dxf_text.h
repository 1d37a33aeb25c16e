// A saved ASCII DXF drawing as its list of groups, for fixtures the database API cannot make
// (leaders, dimensions, solids, external-reference blocks, application classes, odd groups):
// find an object by handle, change or insert groups, add objects, and write it back.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mdlx::test {

struct DxfGroup {
    int code;
    std::string value;
};
using DxfGroups = std::vector<DxfGroup>;

class DxfText {
public:
    explicit DxfText(const std::string& nativePath);
    void save(const std::string& nativePath) const;

    const DxfGroups& groups() const { return groups_; }

    // The handle (upper-case hexadecimal) of the block table record named `name`.
    std::string blockRecordHandle(const std::string& name) const;
    // A handle no object has yet; the handle seed moves past it.
    std::string newHandle();

    // Index of the 0 group of the object with `handle` (its 5 or 105 group), or npos.
    std::size_t objectAt(const std::string& handle) const;
    // Index of the group ending the object that starts at `at` (the next 0 group).
    std::size_t objectEnd(std::size_t at) const;

    // Sets the value of the first group `code` of the object with `handle`; false when the
    // object has no such group.
    bool setValue(const std::string& handle, int code, const std::string& value);
    // Inserts `groups` into the object with `handle`, right after its first group `code`.
    bool insertAfter(const std::string& handle, int code, const DxfGroups& groups);
    // Inserts whole objects right before the object with `handle`.
    bool insertBefore(const std::string& handle, const DxfGroups& objects);
    // Appends whole objects at the end of section `section` (ENTITIES, BLOCKS, CLASSES...).
    bool appendToSection(const std::string& section, const DxfGroups& objects);
    // Appends a record at the end of the symbol table `table` (BLOCK_RECORD, LAYER...).
    bool appendToTable(const std::string& table, const DxfGroups& record);
    // The handle of the symbol table `table` itself.
    std::string tableHandle(const std::string& table) const;

    // The handles of the objects of the ENTITIES section (vertices and attributes included,
    // sequence ends left out) whose owner chain leads to model space.
    std::set<std::string> modelSpaceHandles() const;

private:
    std::size_t sectionEnd(const std::string& section) const;
    DxfGroups groups_;
    std::string eol_ = "\n";
};

// The hexadecimal text of a handle, as DXF files write it.
std::string hex(std::uint64_t handle);

// A group value without the spaces, tabs and carriage returns around it.
std::string trim(const std::string& s);

}  // namespace mdlx::test

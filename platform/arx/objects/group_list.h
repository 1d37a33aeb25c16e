// An object's DXF groups as an editable list, with typed reads and writes by group code.
//
// Typed accessors of the entity and table classes go through here. A value is looked up
// within a subclass section (the groups after a 100 marker up to the next marker), because
// the same code means different things in different sections of one object; a list without
// that marker (drawings of release 12 have none) is searched as a whole. Groups inside
// 102 "{...}" brackets (reactors, extension dictionaries) and the extended data (from the
// first 1001 group on) are never taken as the object's own values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_text.h"
#include "arx/ge/geometry.h"

namespace mdlx::arx {

// True while an object is being made to receive the groups of a stored record: its
// constructor's defaults are about to be replaced, so the setters skip writing them.
bool& bareConstruction();

class GroupList {
public:
    GroupList() = default;
    explicit GroupList(std::vector<dxf::Group> groups) : groups_(std::move(groups)) {}

    std::vector<dxf::Group>& items() { return groups_; }
    const std::vector<dxf::Group>& items() const { return groups_; }
    std::size_t size() const { return groups_.size(); }

    // The DXF type name (the 0 group), or "".
    std::string type() const;
    // Index of the first extended-data group (1001), or size().
    std::size_t xdataStart() const;
    bool hasMarker(std::string_view marker) const;

    // Index of `code` in the section of `marker` (any section when `marker` is empty, or
    // when the object has no such marker); -1 when absent.
    int find(int code, std::string_view marker = {}) const;

    bool has(int code, std::string_view marker = {}) const { return find(code, marker) >= 0; }
    std::string text(int code, std::string_view marker = {}, std::string_view dflt = {}) const;
    std::wstring wtext(int code, std::string_view marker = {}, const wchar_t* dflt = L"") const;
    double real(int code, std::string_view marker = {}, double dflt = 0.0) const;
    long long integer(int code, std::string_view marker = {}, long long dflt = 0) const;
    // A point from `code` and the two codes after it in steps of 10 (z 0 when absent).
    AcGePoint3d point(int code, std::string_view marker = {},
                      AcGePoint3d dflt = AcGePoint3d()) const;

    // Replaces the value of `code` in the section of `marker`, or adds the group at the end
    // of that section (of the object's own data when it has no such marker).
    void set(int code, std::string_view value, std::string_view marker = {});
    void setReal(int code, double value, std::string_view marker = {});
    void setInteger(int code, long long value, std::string_view marker = {});
    void setWText(int code, const wchar_t* value, std::string_view marker = {});
    void setPoint(int code, const AcGePoint3d& p, std::string_view marker = {});
    void remove(int code, std::string_view marker = {});
    void append(int code, std::string value) {
        if (!bareConstruction()) groups_.push_back({code, std::move(value)});
    }

private:
    // [begin, end) of the section of `marker` within the own data; false when absent.
    bool section(std::string_view marker, std::size_t& begin, std::size_t& end) const;

    std::vector<dxf::Group> groups_;
};

// Group values are read trimmed (see dxf/group_text.h).
using dxf::trimmed;

}  // namespace mdlx::arx

// Editing a few groups of an object's stored run without decoding it.
//
// A setter of one group (a colour, a flag) on an object that has not decoded its groups
// would otherwise decode every group into a text of its own and encode them all again when
// the object closes. A RunEdit holds the groups as views into the run, changes or removes
// single groups exactly as GroupList does (the same subclass sections, 102 brackets and
// extended data left alone, a new group at the end of its section), and writes the new run
// in one pass. Decoding, editing through GroupList and encoding give the same bytes.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"

namespace mdlx::arx {

class RunEdit {
public:
    // The groups of `run`, which must outlive the edit.
    explicit RunEdit(std::string_view run);

    // As GroupList::set and GroupList::remove.
    void set(int code, std::string_view value, std::string_view marker = {});
    void remove(int code, std::string_view marker = {});

    // The groups as they now are, as one run.
    std::string run() const;

private:
    int find(int code, std::string_view marker) const;
    bool section(std::string_view marker, std::size_t& begin, std::size_t& end) const;
    std::size_t xdataStart() const;

    std::vector<dxf::GroupView> groups_;
    std::deque<std::string> values_;  // texts set, which the views point into
};

}  // namespace mdlx::arx

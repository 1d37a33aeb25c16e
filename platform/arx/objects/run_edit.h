// Editing a group of an object's stored run without decoding it.
//
// A setter of one group (a colour) on an object that has not decoded its groups would
// otherwise decode every group into a text of its own and encode them all again when the
// object closes. setInRun reads the run once in place and writes the new run from byte
// ranges of the old one, changing only the groups it must, by GroupList's rules (the same
// subclass section, 102 brackets and extended data left alone, a new group at the end of
// its section): decoding, editing through GroupList and encoding give the same bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace mdlx::arx {

// The run `run` with the first `code` group of the section of `marker` set to `value` (or
// added at the end of that section when there is none) and the first group of each code of
// `drop` in that section removed: what GroupList::set(code, value, marker) and then
// GroupList::remove(c, marker) for each c of `drop` leave. `code` must not be in `drop`;
// none of them may be 0, 100, 102 or 1001. Written into `out`.
void setInRun(std::string_view run, int code, std::string_view value, std::string_view marker,
              std::initializer_list<int> drop, std::string& out);

}  // namespace mdlx::arx

// Line wrapping of multiline text at its reference width: words move to a new line when
// the line would grow wider than the box; a word wider than the box stands on its own line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mdlx::render {

// `line` broken at spaces into lines no wider than `width` by `measure` (where words allow).
std::vector<std::string> wrapLine(const std::string& line, double width,
                                  const std::function<double(const std::string&)>& measure);

}  // namespace mdlx::render

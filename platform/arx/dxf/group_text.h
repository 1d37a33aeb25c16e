// Group values as text: the padding writers put around them, and how a value is shown in an
// error message.
//
// Some writers pad values with spaces or tabs ("  LINE", "AcDbEntity "); whoever compares a
// value as a word (a type, a subclass marker, a name, a handle) reads it trimmed, while the
// stored group keeps the text as written. Values quoted in errors come from files nobody
// checked, so they are cut short and their control bytes made visible.
#pragma once

#include <string>
#include <string_view>

namespace mdlx::dxf {

// `v` without the spaces and tabs around it. Inline: most values have nothing to trim and
// the reader asks for every object's type.
inline std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    return v;
}

// `v` as an error message quotes it: at most 40 bytes (then "..."), control bytes as '?'.
std::string shown(std::string_view v);

}  // namespace mdlx::dxf

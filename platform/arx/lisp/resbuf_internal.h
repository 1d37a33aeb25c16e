// The platform's helpers for result buffers: what value a group code carries, deep copies,
// texts owned by a buffer, and list lengths.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "arx/lisp/resbuf.h"

namespace mdlx::arx {

// What value a DXF group code carries in a result buffer.
// None: a code that carries no value (RTLB, RTNIL, ...); Invalid: no such code.
enum class GroupValue { Text, Point, Real, Short, Long, Int64, Name, Binary, None, Invalid };
GroupValue groupValueOf(int code);

// A deep copy of a whole list (texts and binary chunks duplicated).
resbuf* copyList(const resbuf* list);

// A text owned by a result buffer (released by acutRelRb).
wchar_t* dupText(const wchar_t* text);
// The same from UTF-8 text (as drawings keep it).
wchar_t* dupText(std::string_view utf8);

// Releases a whole list as acutRelRb does, without its fault point.
void releaseList(resbuf* list);

// Number of buffers in a list.
int listLength(const resbuf* list);

}  // namespace mdlx::arx

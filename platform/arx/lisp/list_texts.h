// Texts of the result-buffer lists the host builds in bulk (entity data lists, extended data
// lists), widened into shared blocks instead of one heap allocation each.
//
// A comparison builds and releases two lists per entity pair, each with half a dozen texts;
// one allocation and one release per text cost more than widening the text. Here texts are
// cut from blocks of one reserved address range, one after the other, so a text costs a
// bump of a pointer and a release a range test and a count.
//
// Contract, the same as for a text of the heap: a block text belongs to the buffer that holds
// it; acutRelRb releases it with the list, acutDelString on its own (so a module may take a
// text out of a list, keep it after the list is gone, and release it later). A block lives
// until every text cut from it is released. What must not be done with any text of such a
// list is delete[]: the lists' texts are released by the host's calls only.
//
// Sanitizer builds take every text from the heap, so that they see each text's life.
// Like every result buffer, these texts belong to the host's one thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace mdlx::arx {

// The UTF-8 text `utf8` widened into a block (or onto the heap when no block can take it):
// a text for a result buffer, released with it.
wchar_t* listText(std::string_view utf8);

// Releases a text a result buffer owned, whether cut from a block or from the heap.
void releaseText(wchar_t* text);

// Whether `text` was cut from a block (for tests).
bool isBlockText(const wchar_t* text);

// Blocks holding at least one text not yet released (for tests and memory accounting).
std::size_t liveTextBlocks();

}  // namespace mdlx::arx

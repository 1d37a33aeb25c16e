// What the shared corpus holds by its MANIFEST: the least a corpus check must find. A check
// that meets fewer drawings than these (a corpus thinned out, moved or missing) fails rather
// than passing on what is left.
#pragma once

namespace mdlx::test::corpus {

constexpr int kAsciiDxf = 69;   // dxf/
constexpr int kBinaryDxf = 7;   // dxf-binary/
constexpr int kPairFiles = 26;  // the drawings of pairs/ (beside the pair list)
constexpr int kPairSteps = 38;  // consecutive old -> new pairs that pairs/PAIRS.tsv lists

}  // namespace mdlx::test::corpus

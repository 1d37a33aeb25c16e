// The stand-in font's measures, the same for every back end: the painter places text from
// them, so a line of text takes the same room in a PNG and in our SVG.
#pragma once

#include <string>

namespace mdlx::render {

// The font family every back end draws text in.
extern const char* const kStandInFont;
// Capital height of the stand-in font as a share of its size.
constexpr double kCapHeight = 0.72;

// The advance width of valid UTF-8 `utf8` at font size 1.
double standInAdvance(const std::string& utf8);

}  // namespace mdlx::render

// The colour palette of the host's display: the 255 indexed colours (ACI) as RGB, and the
// rule that draws index 7 in the colour that contrasts with the background.
#pragma once

#include <cstdint>

namespace mdlx::render {

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The RGB value 0xRRGGBB of colour index `index` (1..255); 0 for anything else.
std::uint32_t aciRgb(int index);
// The colour an index is drawn in on a light background: index 7 (white on a dark
// display) is drawn black; every other index as its table value.
Rgb aciOnLight(int index);
Rgb fromPacked(std::uint32_t rgb);
// `colour` made legible on a white background: a colour as light as yellow (colour 2), whose
// lines all but vanish on white, takes a darker shade of its hue; others are kept.
Rgb legibleOnWhite(const Rgb& colour);

}  // namespace mdlx::render

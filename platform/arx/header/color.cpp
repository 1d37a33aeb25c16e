// Colour methods, indexes and true colours.
#include "arx/header/color.h"

#include <climits>

namespace {

// Palette colours 1..9 exactly; others by their hue family (the nearest of the basic
// colours), enough to give a true colour without a stored index a plausible one.
int nearestIndex(std::uint32_t rgb) {
    static const std::uint32_t basic[] = {0,        0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                          0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    int best = 7;
    long bestDist = LONG_MAX;
    for (int i = 1; i <= 9; ++i) {
        long dr = long((rgb >> 16) & 0xFF) - long((basic[i] >> 16) & 0xFF);
        long dg = long((rgb >> 8) & 0xFF) - long((basic[i] >> 8) & 0xFF);
        long db = long(rgb & 0xFF) - long(basic[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

bool AcCmColor::setColorIndex(std::uint16_t index) {
    if (index > 256) return false;
    index_ = index;
    rgb_ = 0;
    method_ = index == 256 ? kByLayer : index == 0 ? kByBlock : kByACI;
    return true;
}

bool AcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    method_ = kByColor;
    rgb_ = (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue;
    index_ = static_cast<std::uint16_t>(nearestIndex(rgb_));
    return true;
}

AcCmColor AcCmColor::fromGroups(int index, long trueColor) {
    AcCmColor c;
    int i = index < 0 ? -index : index;
    c.setColorIndex(static_cast<std::uint16_t>(i > 256 ? 256 : i));
    if (trueColor >= 0) {
        std::uint16_t keep = c.index_;
        c.setRGB(static_cast<std::uint8_t>(trueColor >> 16),
                 static_cast<std::uint8_t>(trueColor >> 8), static_cast<std::uint8_t>(trueColor));
        if (keep >= 1 && keep <= 255) c.index_ = keep;
    }
    return c;
}

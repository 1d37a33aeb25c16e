// The one value of pi the renderer's angle arithmetic uses (drawings keep angles in degrees
// and radians; the renderer turns both into sweeps and points).
#pragma once

namespace mdlx::render {

constexpr double kPi = 3.14159265358979323846;

}  // namespace mdlx::render

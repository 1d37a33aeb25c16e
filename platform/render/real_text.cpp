// Reading numbers' texts as strtod does, plain decimals in line.
#include "render/real_text.h"

#include <cstdlib>

#include "arx/dxf/number_text.h"

namespace mdlx::render {

double realText(const std::string& text) {
    // A plain decimal converts to the correctly rounded value, which is what strtod gives.
    double value = 0;
    return dxf::parsePlainDecimal(text, value) ? value : std::strtod(text.c_str(), nullptr);
}

}  // namespace mdlx::render

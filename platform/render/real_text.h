// The value of a number's text as the C library reads it (strtod: the longest prefix that
// is a number, 0 when there is none), the plain decimals drawings are full of ("-12.5",
// "0.000001", "1250") read without the library's general parser.
#pragma once

#include <string>

namespace mdlx::render {

// Exactly std::strtod(text.c_str(), nullptr), for every text.
double realText(const std::string& text);

}  // namespace mdlx::render

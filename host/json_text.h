// A text as a JSON string literal, for the documents the host program writes (the JSON
// account of a comparison, the data of the results page).
#pragma once

#include <string>

namespace mdlx::hostapp {

// `text` (UTF-8) quoted and escaped as JSON. With `insideScript` the characters "<", ">" and
// "&" are escaped too, so the literal can stand inside an HTML <script> element without
// closing it.
std::string jsonString(const std::string& text, bool insideScript = false);

}  // namespace mdlx::hostapp

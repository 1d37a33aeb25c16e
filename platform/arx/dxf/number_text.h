// Numbers in DXF text: checking, parsing and formatting them so that they round-trip.
//
// Values read from a text file keep their own text; these functions decide whether that
// text is a number at all, give its value, and format numbers that we produce (values from
// binary files, changed values) in the shortest form that reads back to the same double.
#pragma once

#include <string>
#include <string_view>

#include "arx/dxf/group_types.h"

namespace mdlx::dxf {

// Integer text: optional spaces, an optional sign, digits, optional spaces. Some writers put
// reals where integers belong ("1.0"); those are accepted and truncated.
bool parseInteger(std::string_view text, long long& value);

// Real text: optional spaces, a decimal or exponent number (or nan/inf), optional spaces.
bool parseReal(std::string_view text, double& value);

// A plain decimal ("-12.5", "0.000001", "1250": no exponent, few enough digits to be exact)
// converted with the correctly rounded value; false, `value` untouched, for anything else.
bool parsePlainDecimal(std::string_view text, double& value);

// Whether `text` is a valid value of a group of type `type` in a text file.
bool isValidText(GroupType type, std::string_view text);

// Shortest text that reads back to exactly `value`; always shows it as a real ("1.0").
std::string formatReal(double value);

std::string formatInteger(long long value);

// Equality of two group texts as values of `type`: numbers by value, text by bytes.
bool sameValue(GroupType type, std::string_view a, std::string_view b);

}  // namespace mdlx::dxf

// The DXF escape of a character by its code point, \U+XXXX, brought to the character.
//
// Part of the canonical form of entity data (canonical_entity.h). A program writing a text in
// a code page that lacks a character (and some writers even where it has it, such as the
// degree sign) spells it \U+00B0; another writes the character itself in UTF-8. The host holds
// the character either way, so the entity's text groups and the strings of its extended data
// come out with the character. "\\" (an escaped backslash of paragraph text) is kept as it is,
// so "\\U+0041" stays a backslash followed by "U+0041"; an escape naming no character (a
// surrogate, zero) stays as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arx/dxf/group_blob.h"

namespace mdlx::arx {

class CanonicalGroups;

// Whether `text` holds an escape to decode.
bool holdsUnicodeEscape(std::string_view text);

// `text` with every \U+XXXX escape as the character in UTF-8.
std::string decodeUnicodeEscapes(std::string_view text);

// Decodes the escapes of every text group of `groups` (texts made are kept by `owner`).
void decodeTextEscapes(std::vector<dxf::GroupView>& groups, CanonicalGroups& owner);

}  // namespace mdlx::arx

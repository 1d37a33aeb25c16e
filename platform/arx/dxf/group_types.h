// The one table of DXF group-code value types.
//
// Every stage that needs to know what a group holds asks here: the binary tagger (how many
// bytes a value takes), the ASCII tagger (whether the text must be a number) and the writer
// (how a changed value is formatted), and the result buffers of entity data lists (what a
// buffer of a code carries). Codes the table does not know hold text.
#pragma once

#include <cstdint>

namespace mdlx::dxf {

enum class GroupType : std::uint8_t {
    kString,  // text
    kHandle,  // hexadecimal handle, kept as text
    kInt16,
    kInt32,
    kInt64,
    kBool,  // one byte in binary files, an integer in text files
    kDouble,
    kBinary,  // a chunk of bytes; hexadecimal digits in text files
};

GroupType groupType(int code);

// Whether the table lists `code` as one that groups of drawings use (text codes included).
bool isDefinedCode(int code);

// Whether the handle of a group of `code` names another object (330-369, 390-399,
// 480-481: pointers and ownership), rather than standing as plain text.
bool isReferenceCode(int code);

// Whether a real of `code` is a coordinate of a point (the x, y and z codes 10-37,
// 110-139, 210-239, 1010-1039), rather than a lone number.
bool isCoordinateCode(int code);

inline bool isIntegerType(GroupType t) {
    return t == GroupType::kInt16 || t == GroupType::kInt32 || t == GroupType::kInt64 ||
           t == GroupType::kBool;
}

// The x code of a point (10..18, 110..112, 210..213, 1010..1013); its y is code + 10 and its
// z code + 20.
bool isPointCode(int code);

}  // namespace mdlx::dxf

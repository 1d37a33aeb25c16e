// The group-code value-type table, built once as a flat array over the codes files use.
#include "arx/dxf/group_types.h"

#include <array>

namespace mdlx::dxf {
namespace {

constexpr int kTableSize = 1072;

// What else a code's groups are, besides their value type.
enum Trait : std::uint8_t {
    kDefined = 1,     // a code drawings use
    kReference = 2,   // a handle naming another object
    kCoordinate = 4,  // a real that is part of a point
};

struct Range {
    int first;
    int last;
    GroupType type;
    std::uint8_t traits;
};

constexpr std::uint8_t kRef = kDefined | kReference;
constexpr std::uint8_t kPoint = kDefined | kCoordinate;

// Codes not listed hold text and are not defined.
constexpr Range kRanges[] = {
    {0, 9, GroupType::kString, kDefined},       {5, 5, GroupType::kHandle, kDefined},
    {10, 37, GroupType::kDouble, kPoint},       {38, 59, GroupType::kDouble, kDefined},
    {60, 79, GroupType::kInt16, kDefined},      {90, 99, GroupType::kInt32, kDefined},
    {100, 102, GroupType::kString, kDefined},   {105, 105, GroupType::kHandle, kDefined},
    {110, 139, GroupType::kDouble, kPoint},     {140, 149, GroupType::kDouble, kDefined},
    {160, 169, GroupType::kInt64, kDefined},    {170, 179, GroupType::kInt16, kDefined},
    {210, 239, GroupType::kDouble, kPoint},     {270, 289, GroupType::kInt16, kDefined},
    {290, 299, GroupType::kBool, kDefined},     {300, 309, GroupType::kString, kDefined},
    {310, 319, GroupType::kBinary, kDefined},   {320, 329, GroupType::kHandle, kDefined},
    {330, 369, GroupType::kHandle, kRef},       {370, 389, GroupType::kInt16, kDefined},
    {390, 399, GroupType::kHandle, kRef},       {400, 409, GroupType::kInt16, kDefined},
    {410, 419, GroupType::kString, kDefined},   {420, 429, GroupType::kInt32, kDefined},
    {430, 439, GroupType::kString, kDefined},   {440, 459, GroupType::kInt32, kDefined},
    {460, 469, GroupType::kDouble, kDefined},   {470, 479, GroupType::kString, kDefined},
    {480, 481, GroupType::kHandle, kRef},       {999, 999, GroupType::kString, kDefined},
    {1000, 1009, GroupType::kString, kDefined}, {1004, 1004, GroupType::kBinary, kDefined},
    {1005, 1005, GroupType::kHandle, kDefined}, {1010, 1039, GroupType::kDouble, kPoint},
    {1040, 1059, GroupType::kDouble, kDefined}, {1060, 1070, GroupType::kInt16, kDefined},
    {1071, 1071, GroupType::kInt32, kDefined},
};

struct Table {
    std::array<GroupType, kTableSize> types;
    std::array<std::uint8_t, kTableSize> traits;
};

// Later ranges override earlier ones (a handle or binary code inside a text range).
Table buildTable() {
    Table table{};
    table.types.fill(GroupType::kString);
    for (const Range& r : kRanges) {
        for (int c = r.first; c <= r.last; ++c) {
            table.types[c] = r.type;
            table.traits[c] = r.traits;
        }
    }
    return table;
}

const Table kTable = buildTable();

bool has(int code, std::uint8_t trait) {
    return code >= 0 && code < kTableSize && (kTable.traits[code] & trait) != 0;
}

}  // namespace

GroupType groupType(int code) {
    if (code < 0 || code >= kTableSize) return GroupType::kString;
    return kTable.types[code];
}

bool isDefinedCode(int code) {
    return has(code, kDefined);
}

bool isReferenceCode(int code) {
    return has(code, kReference);
}

bool isCoordinateCode(int code) {
    return has(code, kCoordinate);
}

bool isPointCode(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) ||
           (code >= 210 && code <= 213) || (code >= 1010 && code <= 1013);
}

}  // namespace mdlx::dxf

// The group-code value-type table, built once as a flat array over the codes files use.
#include "arx/dxf/group_types.h"

#include <array>

namespace mdlx::dxf {
namespace {

constexpr int kTableSize = 1072;

struct Range {
    int first;
    int last;
    GroupType type;
};

// Codes not listed hold text.
constexpr Range kRanges[] = {
    {5, 5, GroupType::kHandle},       {10, 59, GroupType::kDouble},
    {60, 79, GroupType::kInt16},      {90, 99, GroupType::kInt32},
    {105, 105, GroupType::kHandle},   {110, 149, GroupType::kDouble},
    {160, 169, GroupType::kInt64},    {170, 179, GroupType::kInt16},
    {210, 239, GroupType::kDouble},   {270, 289, GroupType::kInt16},
    {290, 299, GroupType::kBool},     {310, 319, GroupType::kBinary},
    {320, 369, GroupType::kHandle},   {370, 389, GroupType::kInt16},
    {390, 399, GroupType::kHandle},   {400, 409, GroupType::kInt16},
    {420, 429, GroupType::kInt32},    {440, 459, GroupType::kInt32},
    {460, 469, GroupType::kDouble},   {480, 481, GroupType::kHandle},
    {1004, 1004, GroupType::kBinary}, {1005, 1005, GroupType::kHandle},
    {1010, 1059, GroupType::kDouble}, {1060, 1070, GroupType::kInt16},
    {1071, 1071, GroupType::kInt32},
};

std::array<GroupType, kTableSize> buildTable() {
    std::array<GroupType, kTableSize> table{};
    table.fill(GroupType::kString);
    for (const Range& r : kRanges) {
        for (int c = r.first; c <= r.last; ++c) table[c] = r.type;
    }
    return table;
}

const std::array<GroupType, kTableSize> kTable = buildTable();

}  // namespace

GroupType groupType(int code) {
    if (code < 0 || code >= kTableSize) return GroupType::kString;
    return kTable[code];
}

bool isPointCode(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) ||
           (code >= 210 && code <= 213) || (code >= 1010 && code <= 1013);
}

}  // namespace mdlx::dxf

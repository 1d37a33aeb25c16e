// Texts made safe for every back end: printable ASCII and valid UTF-8 as they are, a tab a
// space, other control characters dropped, and each byte that neither starts nor continues a
// valid sequence (overlong forms, surrogates, beyond U+10FFFF, cut short) a '?'.
#include <gtest/gtest.h>

#include <string>

#include "render/painter.h"

namespace mdlx::test::render {
namespace {

TEST(ValidUtf8, KeepsReplacesOrDrops) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"Room 12 (north) ~{}", "Room 12 (north) ~{}"},
        {"a\x7f"
         "b",
         "a\x7f"
         "b"},
        {"a\tb", "a b"},
        {"a\x01"
         "b\r\n",
         "ab"},
        {std::string("a\0b", 3), "ab"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"x\xc3", "x?"},
        {"\xc0\x80", "??"},
        {"\xed\xa0\x80", "???"},
        {"\xf4\x90\x80\x80", "????"},
        {"\xff"
         "a",
         "?a"},
        {"\xe2\x82", "??"},
    };
    for (const Case& c : cases) EXPECT_EQ(mdlx::render::validUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace mdlx::test::render

// AcDbHandle's text forms and order, and AcDbObjectId's value behaviour.
#include "arx/db/handle.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "arx/db/object_id.h"
#include "arx/db/object_record.h"

namespace mdlx::test {
namespace {

struct ParseCase {
    const char* text;
    bool ok;
    std::uint64_t value;
};

TEST(AcDbHandle, ParsesHexadecimalText) {
    // The cases cover hex of either case, surrounding spaces dropped, the full 64-bit maximum, and
    // rejection of empty text, non-hex letters, an inner space, seventeen digits that overflow 64
    // bits, and a sign.
    const ParseCase cases[] = {
        {"1F", true, 0x1F},
        {"1f", true, 0x1F},
        {"  2A ", true, 0x2A},
        {"FFFFFFFFFFFFFFFF", true, ~0ull},
        {"0", true, 0},
        {"", false, 0},
        {"XYZ", false, 0},
        {"1 2", false, 0},
        {"10000000000000000", false, 0},
        {"-1", false, 0},
    };
    for (const ParseCase& c : cases) {
        // v starts at 12345, so an accepted parse that forgot to write it would show; after a
        // rejected parse the test makes no claim about v.
        std::uint64_t v = 12345;
        EXPECT_EQ(AcDbHandle::parse(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        // The text constructor yields 0 wherever parse rejects the text.
        EXPECT_EQ(AcDbHandle(c.text).value(), c.ok ? c.value : 0u) << c.text;
    }
    EXPECT_EQ(AcDbHandle(L"a0").value(), 0xA0u);
    // A wide character that is not a hex digit gives a null handle.
    EXPECT_TRUE(AcDbHandle(L"\x4e2d").isNull());
}

TEST(AcDbHandle, TextFormsAndOrder) {
    AcDbHandle h(0x1A2Bu);
    EXPECT_EQ(h.hex(), "1A2B");
    wchar_t buf[8];
    // The size counts the terminator: 8 holds all four digits, while 3 leaves room for only two
    // digits and the terminating null.
    h.getIntoAsciiBuffer(buf, 8);
    EXPECT_EQ(std::wstring(buf), L"1A2B");
    h.getIntoAsciiBuffer(buf, 3);  // cut short, still terminated
    EXPECT_EQ(std::wstring(buf), L"1A");
    // The two-argument form takes the low 32 bits first, then the high: 0x12345678 low and 0x9
    // high make 0x912345678.
    EXPECT_EQ(AcDbHandle(0x12345678u, 0x9u).value(), 0x912345678ull);
    EXPECT_EQ(AcDbHandle(0x912345678ull).high(), 0x9u);
    AcDbHandle a(5), b(6);
    EXPECT_TRUE(a < b && b > a && a != b);
    EXPECT_EQ(++a, b);
    EXPECT_TRUE(AcDbHandle().isNull());
}

TEST(AcDbObjectId, ComparesAndHashesByObject) {
    db::ObjectRecord one, two;
    one.handle = 1;
    two.handle = 2;
    AcDbObjectId a(&one), a2(&one), b(&two), none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(a, a2);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a < b) != (b < a));
    // a and a2 name the same record, so the set keeps three ids: one record, the other, and the
    // null id.
    std::unordered_set<AcDbObjectId> set{a, a2, b, none};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(b.handle(), AcDbHandle(2));
    EXPECT_TRUE(a.isValid());
    // Setting the erased flag on the record is enough to make every id naming it erased and no
    // longer valid.
    one.flags |= db::ObjectRecord::kErased;
    EXPECT_TRUE(a.isErased());
    EXPECT_FALSE(a.isValid());
}

}  // namespace
}  // namespace mdlx::test

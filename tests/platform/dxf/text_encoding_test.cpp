// Text of drawings before 2007 is in their code page and is kept as UTF-8, as 2007 and later
// drawings (and what we write) have it; control characters of binary files take the caret
// form a text file gives them.
#include <gtest/gtest.h>

#include "arx/db/drawing_reader.h"
#include "arx/db/object_store.h"
#include "arx/dxf/byte_source.h"

namespace mdlx::test {
namespace {

struct EncodingCase {
    const char* name;
    const char* version;
    const char* codePage;
    std::string text;      // as the file holds it
    std::string expected;  // as the store keeps it
};

class TextEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncoding, TextIsKeptAsUtf8) {
    const EncodingCase& c = GetParam();
    std::string file = std::string("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + c.version +
                       "\n  9\n$DWGCODEPAGE\n  3\n" + c.codePage +
                       "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n2A\n  1\n" +
                       c.text + "\n  0\nENDSEC\n  0\nEOF\n";
    dxf::MemorySource source(file);
    db::FileError error;
    std::unique_ptr<db::ObjectStore> store = db::readDrawing(source, nullptr, error);
    ASSERT_NE(store, nullptr) << error.reason;
    std::string kept;
    for (const dxf::Group& g : store->groups(*store->find(0x2A)))
        if (g.code == 1) kept = g.value;
    EXPECT_EQ(kept, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextEncoding,
    ::testing::Values(
        EncodingCase{"Latin1", "AC1015", "ANSI_1252", "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
        EncodingCase{"Chinese", "AC1018", "ANSI_936", "\xD6\xD0", "\xE4\xB8\xAD"},
        EncodingCase{"Cyrillic", "AC1015", "ANSI_1251", "\xC4\xE0", "\xD0\x94\xD0\xB0"},
        EncodingCase{"Utf8From2007", "AC1021", "ANSI_1252", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        EncodingCase{"AsciiUntouched", "AC1009", "ANSI_1252", "plain", "plain"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncodingBinary, ControlCharactersTakeTheCaretForm) {
    std::string file("AutoCAD Binary DXF\r\n\x1a\0", 22);
    auto group = [&](int code, const std::string& text) {
        file += static_cast<char>(code & 0xFF);
        file += static_cast<char>(code >> 8);
        file += text;
        file += '\0';
    };
    group(0, "SECTION");
    group(2, "ENTITIES");
    group(0, "MTEXT");
    group(5, "2B");
    group(1, "two\nlines");
    group(0, "ENDSEC");
    group(0, "EOF");
    dxf::MemorySource source(file);
    db::FileError error;
    std::unique_ptr<db::ObjectStore> store = db::readDrawing(source, nullptr, error);
    ASSERT_NE(store, nullptr) << error.reason;
    std::vector<dxf::Group> groups = store->groups(*store->find(0x2B));
    ASSERT_EQ(groups.size(), 5u);  // 0, 5, the owner the upgrade gave it, 100, 1
    EXPECT_EQ(groups.back().value, "two^Jlines");
}

}  // namespace
}  // namespace mdlx::test

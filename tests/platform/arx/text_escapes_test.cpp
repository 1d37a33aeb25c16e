// \U+XXXX escapes in entity texts: decoded to the character, an escaped backslash and an
// escape that names no character kept as written.
#include "arx/objects/text_escapes.h"

#include <gtest/gtest.h>

#include "dbapi_support.h"
#include "support/entity_list.h"
#include "support/temp_dir.h"

namespace mdlx::arx {
namespace {

TEST(TextEscapes, DecodeToTheCharacter) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"108\\U+00B0", "108\xC2\xB0"},        // degree sign, as a CAD program writes it
        {"\\U+00b0x", "\xC2\xB0x"},            // lower-case digits
        {"a\\U+20AC b", "a\xE2\x82\xAC b"},    // three UTF-8 bytes
        {"\\U+0041\\U+0042", "AB"},            // one after another
        {"\\\\U+0041", "\\\\U+0041"},          // escaped backslash: no escape
        {"\\U+00", "\\U+00"},                  // too short
        {"\\U+00G0", "\\U+00G0"},              // not hexadecimal
        {"\\U+D800", "\\U+D800"},              // a surrogate names no character
        {"\\U+0000", "\\U+0000"},              // nor does zero
        {"plain \xC2\xB0", "plain \xC2\xB0"},  // UTF-8 already: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUnicodeEscapes(c.in), c.out) << c.in;
        EXPECT_EQ(holdsUnicodeEscape(c.in), std::string(c.in) != c.out) << c.in;
    }
}

class TextEscapesInLists : public mdlx::test::DbApiTest {};

// One text spelled with the escape and with the character itself lists alike, in the text
// and in extended data; the stored groups keep their spelling.
TEST_F(TextEscapesInLists, EscapedAndUtf8TextsListAlike) {
    mdlx::test::TempDir dir;
    auto drawing = [&](const std::string& name, const std::string& text) {
        std::string path = dir.file(name);
        mdlx::test::writeFile(
            path,
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n"
            "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n"
            "100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\n" +
                text + "\n100\nAcDbText\n1001\nACAD\n1000\n" + text + "\n  0\nENDSEC\n  0\nEOF\n");
        return mdlx::test::readDrawing(path);
    };
    auto escaped = drawing("escaped.dxf", "108\\U+00B0 \\\\U+0041");
    auto plain = drawing("plain.dxf", "108\xC2\xB0 \\\\U+0041");
    ASSERT_TRUE(escaped && plain);
    const std::string a = mdlx::test::entityList(*escaped, 0x2A);
    EXPECT_EQ(a, mdlx::test::entityList(*plain, 0x2A));
    EXPECT_NE(a.find("(1 108\xC2\xB0 \\\\U+0041)"), std::string::npos) << a;
    EXPECT_NE(a.find("(1000 108\xC2\xB0 \\\\U+0041)"), std::string::npos) << a;
}

}  // namespace
}  // namespace mdlx::arx

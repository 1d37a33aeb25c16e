// \U+XXXX escapes in entity texts: decoded to the character, an escaped backslash and an
// escape that names no character kept as written.
#include <gtest/gtest.h>

#include "arx/objects/text_escapes.h"

namespace mdlx::arx {
namespace {

TEST(TextEscapes, DecodeToTheCharacter) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"108\\U+00B0", "108\xC2\xB0"},                    // degree sign, as a CAD program writes it
        {"\\U+00b0x", "\xC2\xB0x"},                        // lower-case digits
        {"a\\U+20AC b", "a\xE2\x82\xAC b"},                // three UTF-8 bytes
        {"\\U+0041\\U+0042", "AB"},                         // one after another
        {"\\\\U+0041", "\\\\U+0041"},                       // escaped backslash: no escape
        {"\\U+00", "\\U+00"},                               // too short
        {"\\U+00G0", "\\U+00G0"},                           // not hexadecimal
        {"\\U+D800", "\\U+D800"},                           // a surrogate names no character
        {"\\U+0000", "\\U+0000"},                           // nor does zero
        {"plain \xC2\xB0", "plain \xC2\xB0"},               // UTF-8 already: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUnicodeEscapes(c.in), c.out) << c.in;
        EXPECT_EQ(holdsUnicodeEscape(c.in), std::string(c.in) != c.out) << c.in;
    }
}

}  // namespace
}  // namespace mdlx::arx

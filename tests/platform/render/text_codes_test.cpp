// The plain characters the renderer draws for the control codes of single-line text and the
// escapes of multiline text, encoded as UTF-8 by the one appender of the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/text_codes.h"

namespace mdlx::render {
namespace {

TEST(TextCodes, ControlCodesOfSingleLineText) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"45%%d", "45\xC2\xB0"},         {"%%p0.1", "\xC2\xB1" "0.1"},
        {"%%c20", "\xE2\x8C\x80" "20"},  {"100%%%", "100%"},
        {"%%065BC", "ABC"},              {"%%uunder%%u", "under"},
        {"50%", "50%"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainText(c.text), c.plain) << c.text;
}

TEST(TextCodes, UnicodeEscapesOfMultilineText) {
    // A surrogate cannot stand alone in UTF-8: it is drawn as the replacement character.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"caf\\U+00e9\\Pna\\U+00EFve", {"caf\xC3\xA9", "na\xC3\xAFve"}},
        {"\\U+2300 12", {"\xE2\x8C\x80 12"}},
        {"a\\U+D800b", {"a\xEF\xBF\xBD" "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(plainMTextLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace mdlx::render

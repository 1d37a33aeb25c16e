// The text helpers every floor shares: transcript quoting and ASCII upper case.
#include <gtest/gtest.h>

#include "core/text.h"

namespace {

TEST(Text, QuotedKeepsATranscriptLineOnOneLine) {
    EXPECT_EQ(mdlx::quoted(L""), L"\"\"");
    EXPECT_EQ(mdlx::quoted(L"plan.dwg"), L"\"plan.dwg\"");
    // Line ends and tabs are written as escapes; a carriage return too, so that a message
    // with Windows line ends does not break the transcript's line.
    EXPECT_EQ(mdlx::quoted(L"a\r\nb\tc"), L"\"a\\r\\nb\\tc\"");
    // Nothing else is escaped: a transcript is read, never parsed back.
    EXPECT_EQ(mdlx::quoted(L"C:\\dwg\\\"x\""), L"\"C:\\dwg\\\"x\"\"");
}

TEST(Text, UpperAsciiChangesOnlyAsciiLetters) {
    EXPECT_EQ(mdlx::upperAscii(std::string_view("layer 0_ab-z")), "LAYER 0_AB-Z");
    // Bytes of UTF-8 characters keep as they are, whatever the locale says of them.
    EXPECT_EQ(mdlx::upperAscii(std::string_view("\xc3\xa9t\xc3\xa9")), "\xc3\xa9T\xc3\xa9");
    EXPECT_EQ(mdlx::upperAscii(std::wstring(L"stra\u00dfe")), L"STRA\u00dfE");
}

}  // namespace

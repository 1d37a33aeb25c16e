// The Windows rules of the wide printf family: %s is wide, sizes of integers, exponents,
// counted buffers, and one byte per character on streams.
#include <cerrno>
#include <cstdint>

#include "core/text.h"
#include "platform/win/win_fixture.h"
#include "win/crt_stdio.h"

namespace mdlx::test {
namespace {

// Formats into a 512-unit buffer; a negative result becomes <failed>, so a failure shows up as a
// distinct mismatch.
template <typename... Args>
std::wstring fmt(const wchar_t* format, Args... args) {
    wchar_t buffer[512];
    int n = swprintf(buffer, 512, format, args...);
    return n < 0 ? L"<failed>" : std::wstring(buffer);
}

TEST(WideFormat, ConversionsFollowTheWindowsRules) {
    // In the wide functions %s and %c take wide arguments and %S and %hs take narrow ones. %hd
    // keeps the low 16 bits, 70000 - 65536 = 4464, and %hhd keeps 8 bits, 300 - 256 = 44. %05s
    // pads text with zeros, a null %s prints (null), exponents have at least two digits, and %p
    // prints 16 hex digits.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {fmt(L"%s|%ls|%ws", L"wide", L"l", L"w"), L"wide|l|w"},
        {fmt(L"%S|%hs", "narrow", "h"), L"narrow|h"},
        {fmt(L"%c%lc%hc%C", L'\u00e9', L'\u4e2d', 'n', 'C'), L"\u00e9\u4e2dnC"},
        {fmt(L"[%10s][%-6s][%.2s][%05s]", L"r", L"l", L"cut", L"z"),
         L"[         r][l     ][cu][0000z]"},
        {fmt(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
        {fmt(L"%10e", 1e-5), L"1.000000e-05"},
        {fmt(L"%e|%.2E|%12.3e", 12345.678, 0.5, -1e100), L"1.234568e+04|5.00E-01| -1.000e+100"},
        {fmt(L"%f|%.1f|%g|%g|%G", 1.5, 2.25, 0.0001, 1e-5, 1e20),
         L"1.500000|2.2|0.0001|1e-05|1E+20"},
        {fmt(L"[%5d][%-5d][%05d][%+d][% d]", 42, 42, 42, 42, 42),
         L"[   42][42   ][00042][+42][ 42]"},
        {fmt(L"%x|%X|%#x|%o|%u", 255, 255, 255, 8, 4294967295u), L"ff|FF|0xff|10|4294967295"},
        {fmt(L"%I64d|%lld|%I64X", 1LL << 40, -(1LL << 40), 0xABCDEF012345LL),
         L"1099511627776|-1099511627776|ABCDEF012345"},
        {fmt(L"%I32d|%ld|%lu", -5, -6, 7u), L"-5|-6|7"},
        {fmt(L"%Iu|%zu|%Id", std::size_t{1} << 33, std::size_t{9}, std::ptrdiff_t{-3}),
         L"8589934592|9|-3"},
        {fmt(L"%hd|%hu|%hhd", 70000, 70000, 300), L"4464|4464|44"},
        {fmt(L"[%*d][%-*d][%.*f]", 4, 1, 4, 2, 2, 3.14159), L"[   1][2   ][3.14]"},
        {fmt(L"100%%|%5.1f%%", 99.5), L"100%| 99.5%"},
        {fmt(L"%p", reinterpret_cast<void*>(0x1234)), L"0000000000001234"},
        {fmt(L"%s%d%s", L"File ", 62, L"\n"), L"File 62\n"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// The counted swprintf fails with -1 when the output and its terminator don't fit, and with a
// count of 0.
TEST(WideFormat, CountedBuffersFollowTheWindowsForms) {
    wchar_t buffer[8];
    EXPECT_EQ(swprintf(buffer, 8, L"%s", L"1234567"), 7);
    EXPECT_STREQ(buffer, L"1234567");
    // On overflow the buffer holds the first 7 units, terminated.
    EXPECT_EQ(swprintf(buffer, 8, L"%s", L"12345678"), -1);
    EXPECT_STREQ(buffer, L"1234567");
    EXPECT_EQ(swprintf(buffer, 0, L"x"), -1);

    wmemset(buffer, L'#', 8);
    // _snwprintf fills exactly count units without a terminator when the output is that long, and
    // returns -1 only when it is longer.
    EXPECT_EQ(_snwprintf(buffer, 4, L"%d", 1234), 4);
    EXPECT_EQ(std::wstring(buffer, 5), L"1234#");  // filled, not terminated
    EXPECT_EQ(_snwprintf(buffer, 4, L"%d", 12345), -1);
    EXPECT_EQ(_snwprintf(buffer, 8, L"%d", 12), 2);
    EXPECT_STREQ(buffer, L"12");
    // abc-12345 is 9 units; the terminator is not counted.
    EXPECT_EQ(_scwprintf(L"%s-%d", L"abc", 12345), 9);

    wchar_t wide[64];
    EXPECT_EQ(swprintf(wide, L"%svariables.txt", L"C:\\Tools\\"), 22);
    EXPECT_STREQ(wide, L"C:\\Tools\\variables.txt");
}

class WideStreamTest : public WinTest {};

// Writing puts one byte per character: units up to 0xFF keep their value, and higher ones become
// '?'. Text mode writes \n as \r\n, yet fwprintf returns 5 characters, not 6 bytes. Reading maps
// each byte back to one unit and turns \r\n into \n.
TEST_F(WideStreamTest, EveryCharacterIsOneByteAndTextModeAddsCarriageReturns) {
    FILE* f = _wfopen(L"C:\\report.txt", L"w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fwprintf(f, L"%s\n", L"a\u00e9\u4e2dz"), 5);
    EXPECT_EQ(fputwc(L'\u20ac', f), static_cast<wint_t>(L'\u20ac'));
    EXPECT_EQ(fputwc(L'\u00ff', f), static_cast<wint_t>(L'\u00ff'));
    EXPECT_GE(fputws(L"[\u0100]\n", f), 0);
    EXPECT_EQ(fwprintf(f, L"%S=%d\n", "n", 5), 4);
    std::fclose(f);
    // C:\report.txt lands on the host file given by onC.
    EXPECT_EQ(readFile(onC("report.txt")), "a\xE9?z\r\n?\xFF[?]\r\nn=5\r\n");

    f = _wfopen(L"C:\\report.txt", L"r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetwc(f), static_cast<wint_t>(L'a'));
    EXPECT_EQ(fgetwc(f), static_cast<wint_t>(L'\u00e9'));
    wchar_t line[32];
    ASSERT_NE(fgetws(line, 32, f), nullptr);
    EXPECT_STREQ(line, L"?z\n");
    // A count of 4 holds three characters and the terminator, so the line is split after [.
    ASSERT_NE(fgetws(line, 4, f), nullptr);
    EXPECT_STREQ(line, L"?\u00ff[");
    // Reads the rest of that line, ?]\n, before the last line.
    ASSERT_NE(fgetws(line, 32, f), nullptr);
    ASSERT_NE(fgetws(line, 32, f), nullptr);
    EXPECT_STREQ(line, L"n=5\n");
    EXPECT_EQ(fgetws(line, 32, f), nullptr);
    EXPECT_EQ(fgetwc(f), WEOF);
    std::fclose(f);
}

}  // namespace
}  // namespace mdlx::test

// The wide scanf family: conversions, widths, sets, the stored sizes, and streams read one
// byte per character.
#include <cstdint>

#include "platform/win/win_fixture.h"
#include "win/crt_stdio.h"

namespace mdlx::test {
namespace {

TEST(WideScan, NumbersAndTheirSizes) {
    int d = 0, i = 0, x = 0, n = 0;
    unsigned u = 0;
    float f = 0;
    double lf = 0, e = 0, g = 0;
    long long big = 0;
    // %i reads the 0x prefix as hex, so -0x1f is -31. %n stores 61, the units consumed up to the
    // end of the input, and is not counted in the result of 8.
    EXPECT_EQ(swscanf(L" 12 -0x1f ff 3.5 1.000000e-05 -2.5E3 4000000000 1099511627776",
                      L"%d %i %x %f %lf %lg %u %I64d%n", &d, &i, &x, &f, &lf, &g, &u, &big, &n),
              8);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(i, -31);
    EXPECT_EQ(x, 255);
    EXPECT_FLOAT_EQ(f, 3.5f);
    EXPECT_DOUBLE_EQ(lf, 1e-5);
    EXPECT_DOUBLE_EQ(g, -2500);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(big, 1LL << 40);
    EXPECT_EQ(n, 61);

    // l on an integer stores a Windows long: 32 bits, the neighbour untouched.
    std::int32_t pair[2] = {0, 77};
    EXPECT_EQ(swscanf(L"-9", L"%ld", &pair[0]), 1);
    EXPECT_EQ(pair[0], -9);
    EXPECT_EQ(pair[1], 77);
    // %le stores a double, like %lf and %lg.
    EXPECT_EQ(swscanf(L"0.0001", L"%le", &e), 1);
    EXPECT_DOUBLE_EQ(e, 0.0001);
}

// %c does not skip white space and stores no terminator. Empty or all-blank input gives EOF. A ]
// first in a set is a member. Input that ends or mismatches later gives the count so far.
TEST(WideScan, WidthsTextSetsAndResults) {
    struct Case {
        const wchar_t* input;
        const wchar_t* format;
        int result;
        const wchar_t* first;
        const wchar_t* second;
    };
    const Case cases[] = {
        {L"hello world", L"%ls %s", 2, L"hello", L"world"},
        {L"abcdef", L"%3s%s", 2, L"abc", L"def"},
        {L"key=value;", L"%[^=]=%[^;]", 2, L"key", L"value"},
        {L"abc123", L"%[a-c]%[0-9]", 2, L"abc", L"123"},
        {L"]x", L"%[]x]", 1, L"]x", L""},
        {L"ab", L"%c%c", 2, L"a", L"b"},
        {L"  x", L"%c", 1, L" ", L""},
        {L"xy", L"%2c", 1, L"xy", L""},
        {L"", L"%s", EOF, L"", L""},
        {L"   ", L"%s", EOF, L"", L""},
        {L"word", L"%s %s", 1, L"word", L""},
        {L"1,2", L"%[0-9].%s", 1, L"1", L""},
        {L"\u00e9t\u00e9 x", L"%s", 1, L"\u00e9t\u00e9", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input, c.input + wcslen(c.input)));
        // Zero-filled, so %c results, which get no terminator, still compare as strings.
        wchar_t first[32] = {}, second[32] = {};
        EXPECT_EQ(swscanf(c.input, c.format, first, second), c.result);
        EXPECT_STREQ(first, c.first);
        EXPECT_STREQ(second, c.second);
    }
    int a = -1, b = -1;
    // Width 2 splits 12345 into 12 and 345.
    EXPECT_EQ(swscanf(L"12345", L"%2d%d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 345);
    EXPECT_EQ(swscanf(L"x1", L"%d", &a), 0);
    EXPECT_EQ(swscanf(L"7 x", L"%d %d", &a, &b), 1);
    // The suppressed %*d is not counted; the input ends at the second %d, and since a conversion
    // completed the result is 0, not EOF.
    EXPECT_EQ(swscanf(L"5", L"%*d%d", &a), 0);  // a conversion completed
    char narrow[8] = {};
    wchar_t wc = 0;
    // %hs stores narrow text, and the unit above 0xFF becomes '?'.
    EXPECT_EQ(swscanf(L"ab\u0100 q", L"%hs %c", narrow, &wc), 2);
    EXPECT_STREQ(narrow, "ab?");
    EXPECT_EQ(wc, L'q');
}

class WideScanStreamTest : public WinTest {};

TEST_F(WideScanStreamTest, StreamsAreReadOneBytePerCharacter) {
    // E9 bytes are single characters, read back as é.
    writeFile(onC("vars.txt"), "OstelMirandolexVarfile2.0\r\nDIMSCALE 1\r\n\xE9t\xE9 2.5\r\n");
    FILE* f = _wfopen(L"C:\\vars.txt", L"r");
    ASSERT_NE(f, nullptr);
    wchar_t header[64], name[64];
    int flag = 0;
    double value = 0;
    // Width 63 leaves room for the terminator in the 64-unit header.
    EXPECT_EQ(fwscanf(f, L"%63ls", header), 1);
    EXPECT_STREQ(header, L"OstelMirandolexVarfile2.0");
    EXPECT_EQ(fwscanf(f, L"%ls %d", name, &flag), 2);
    EXPECT_STREQ(name, L"DIMSCALE");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(fwscanf(f, L"%ls %lf", name, &value), 2);
    EXPECT_STREQ(name, L"\u00e9t\u00e9");
    EXPECT_DOUBLE_EQ(value, 2.5);
    // No text is left after the last line, so the read gives EOF.
    EXPECT_EQ(fwscanf(f, L"%ls", name), EOF);
    std::fclose(f);
}

}  // namespace
}  // namespace mdlx::test

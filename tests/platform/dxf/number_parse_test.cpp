// Group value numbers read exactly as the C library reads them, for plain decimals (taken
// by a fast path) and for every other form (left to the general conversion).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "arx/dxf/number_text.h"

namespace {

std::uint64_t bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

void expectSameAsStrtod(const std::string& text) {
    double ours = 12345.0;
    ASSERT_TRUE(mdlx::dxf::parseReal(text, ours)) << text;
    EXPECT_EQ(bits(ours), bits(std::strtod(text.c_str(), nullptr))) << text;
}

TEST(NumberParse, FormsAndEdges) {
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.000",
                             "1",
                             "-1",
                             "12.5",
                             ".5",
                             "5.",
                             "007.250",
                             "0.1",
                             "0.2",
                             "0.3",
                             "123456789012345",
                             "1234567890123456",
                             "0.000000000000000000001",
                             "0.0000000000000000000000001",
                             "1e-5",
                             "1.000000e-05",
                             "-2.5E+10",
                             "9007199254740993",
                             "3.141592653589793",
                             "2.718281828459045235360287"})
        expectSameAsStrtod(text);
    double v;
    for (const char* bad : {"", ".", "-", "1.2.3", "12a", "--1", "1e", "0x10"})
        EXPECT_FALSE(mdlx::dxf::parseReal(bad, v)) << bad;
}

// Random decimals of every length and scale, as drawings hold them.
TEST(NumberParse, RandomDecimalsMatchTheCLibrary) {
    std::mt19937_64 rng(20261212);
    for (int n = 0; n < 200000; ++n) {
        int intDigits = static_cast<int>(rng() % 10);
        int fracDigits = static_cast<int>(rng() % 20);
        std::string text = (rng() % 3 == 0) ? "-" : "";
        for (int i = 0; i < intDigits; ++i) text += static_cast<char>('0' + rng() % 10);
        if (fracDigits > 0 || intDigits == 0) {
            text += '.';
            for (int i = 0; i < fracDigits || (intDigits == 0 && i == 0); ++i)
                text += static_cast<char>('0' + rng() % 10);
        }
        expectSameAsStrtod(text);
        if (HasFailure()) return;
    }
}

// The exact path takes plain decimals of at most 15 significant digits and a fraction of
// at most 22 places (zeros before the first significant digit count for nothing but its
// scale), with the value strtod gives; anything else it leaves alone, value untouched.
TEST(NumberParse, PlainDecimalsTakenOrLeft) {
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"5.", true},
        {".5", true},
        {"-.5", true},
        {"0000000000000000000012.5", true},
        {"123456789012345", true},
        {"1234567890123456", false},
        {"123456789012345.0", false},
        {"0.000000000000000000001", true},
        {"0.0000000000000000000001", true},
        {"0.00000000000000000000001", false},
        {"1.0000000000000000000000", false},
        {"000.000000000000000000000", true},
        {"0.123456789012345", true},
        {"0.1234567890123456", false},
        {"100000000000000", true},
        {"1000000000000000", false},
        {"10.00000000000000", false},
        {"", false},
        {"-", false},
        {".", false},
        {"-.", false},
        {"1.2.3", false},
        {"--1", false},
        {"+1", false},
        {" 1", false},
        {"1 ", false},
        {"1e5", false},
        {"12a", false},
        {"1.5\r", false},
        // Runs of eight digits and more, and what breaks them.
        {"12345678.1234567", true},
        {"12345678.12345678", false},
        {"1234567a9", false},
        {"12345678 ", false},
        {"-00000000123.5", true},
        {"0.0000000012345678", true},
        {"87654321", true},
        {"8765432.", true},
        {"98765432109876.5", true},
    };
    for (const Case& c : cases) {
        double v = 777.0;
        EXPECT_EQ(mdlx::dxf::parsePlainDecimal(c.text, v), c.taken) << c.text;
        if (c.taken)
            EXPECT_EQ(bits(v), bits(std::strtod(c.text, nullptr))) << c.text;
        else
            EXPECT_EQ(v, 777.0) << c.text;
    }
}

}  // namespace

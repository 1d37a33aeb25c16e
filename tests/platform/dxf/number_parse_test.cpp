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

}  // namespace

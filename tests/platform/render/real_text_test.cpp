// Numbers' texts read as the C library reads them, whichever path a text takes.
#include "render/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mdlx::test::render {
namespace {

// Bit for bit, so that -0 and 0 differ and a NaN equals itself.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RealText, EveryTextReadsAsStrtodReadsIt) {
    const char* const texts[] = {// plain decimals, read in line
                                 "0", "-0", "0.0", "-0.0", "12", "-12.5", "0.000001", "1250", "5.",
                                 ".5", "-.5", "123456789012345", "0.1", "0.3", "2.675",
                                 "-99999.99999", "000000000000001", "1.00000000000000",
                                 // the rest, read by strtod
                                 "1234567890123456", "0.1234567890123456789", "1e3", "1.5E-7", "+5",
                                 " 7", "7 ", "\t3", "12abc", "abc", "", "-", ".", "1.2.3", "--1",
                                 "+-5", "inf", "-nan", "0x1p3", "1e-400", "1e400", "7\r"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const double expected = std::strtod(t, nullptr);
        EXPECT_TRUE(sameBits(mdlx::render::realText(t), expected))
            << mdlx::render::realText(t) << " against " << expected;
    }
}

}  // namespace
}  // namespace mdlx::test::render

// The DWG suites' main: they need Node.js 20 and the converter's package, which a developer's
// machine may lack. Without them the suite says what is missing and exits 77, which CTest
// counts as skipped; with MDLX_REQUIRE_DWG=1 (continuous integration, which installs both)
// a missing converter fails the suite instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dwg/converter_check.h"

int main(int argc, char** argv) {
    std::string missing = mdlx::test::missingConverter();
    if (!missing.empty()) {
        const char* require = std::getenv("MDLX_REQUIRE_DWG");
        const bool required = require != nullptr && std::string(require) == "1";
        std::fprintf(stderr, "%s: %s\n", required ? "FAILED" : "SKIPPED", missing.c_str());
        return required ? 1 : 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

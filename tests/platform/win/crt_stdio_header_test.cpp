// The replacing macros of win/crt_stdio.h must leave the standard library usable: headers
// included after it still compile and the library's own wide formatting still works.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <regex>
#include <sstream>

#include "win/crt_stdio.h"

namespace {

TEST(CrtStdioHeader, StandardLibraryStillWorksAfterTheMacros) {
    EXPECT_EQ(std::to_wstring(42), L"42");
    std::wostringstream out;
    out << std::setw(4) << 7 << L"x";
    EXPECT_EQ(out.str(), L"   7x");
    wchar_t buffer[16];
    EXPECT_EQ(swprintf(buffer, 16, L"%s", L"macro"), 5);
    EXPECT_STREQ(buffer, L"macro");
}

}  // namespace

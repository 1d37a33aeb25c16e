// The text DXF writer: code and text lines as the host writes them, the caret form of line
// breaks inside a text, and texts of any length around its buffer.
#include "arx/dxf/writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mdlx::test {
namespace {

// What the writer puts out for `groups`, through a stream in memory.
std::string written(const std::vector<std::pair<int, std::string>>& groups) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    {
        dxf::DxfWriter w(out);
        for (const auto& [code, text] : groups) w.group(code, text);
        EXPECT_TRUE(w.flush());
    }
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    // Written to a string, for a writer that makes text ahead of writing it: the same.
    std::string made;
    {
        dxf::DxfWriter w(made);
        for (const auto& [code, text] : groups) w.group(code, text);
        w.raw("");
        EXPECT_TRUE(w.flush());
    }
    EXPECT_TRUE(made == text);
    return text;
}

TEST(DxfWriter, CodesAreRightAlignedAndLinesEndInCrLf) {
    const struct {
        int code;
        std::string text, expected;
    } cases[] = {
        {0, "LINE", "  0\r\nLINE\r\n"},
        {5, "1F", "  5\r\n1F\r\n"},
        {10, "1.5", " 10\r\n1.5\r\n"},
        {330, "0", "330\r\n0\r\n"},
        {1071, "7", "1071\r\n7\r\n"},
        {1, "", "  1\r\n\r\n"},
        {1, "two\nlines\r\nhere", "  1\r\ntwo^Jlines^M^Jhere\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(written({{c.code, c.text}}), c.expected) << c.code;
}

TEST(DxfWriter, TextsOfAnyLengthKeepTheirOrder) {
    // Texts shorter than, around and beyond the buffer, plain and with line breaks, among
    // short groups: the output is the same as group by group.
    const std::string small(60 * 1024, 's');
    const std::string mid(200 * 1024, 'm');
    const std::string big(300 * 1024, 'x');
    const std::string huge(3 * 1024 * 1024, 'y');
    const std::string broken = big + "\n" + big;
    std::vector<std::pair<int, std::string>> groups;
    std::string expected;
    for (int round = 0; round < 2; ++round) {  // crossing the buffer's end several times
        for (const std::string* text : {&small, &mid, &big, &small, &huge, &mid, &broken}) {
            groups.push_back({8, "LAYER" + std::to_string(round)});
            expected += "  8\r\nLAYER" + std::to_string(round) + "\r\n";
            groups.push_back({1, *text});
            std::string line = *text;
            for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n'))
                line.replace(at, 1, "^J");
            expected += "  1\r\n" + line + "\r\n";
        }
    }
    EXPECT_TRUE(written(groups) == expected);
}

}  // namespace
}  // namespace mdlx::test

// Reading the check an internal error of the calc module names.
#include "support/internal_checks.h"

#include <regex>

#include "core/text.h"

namespace mdlx::test {

// gtest calls this to show a Check in failure messages; a default Check prints as "no internal
// error -1".
void PrintTo(const Check& check, std::ostream* out) {
    *out << (check.unit.empty() ? "no internal error" : utf8(check.unit)) << " " << check.number;
}

// The whole printed result must match: its \n and \t are the escapes AutoLISP prints inside
// strings, and the version must be 7.30.
Check calcInternalError(const std::wstring& result) {
    static const std::wregex pattern(
        LR"(\(nil "" "Mirandolex encountered an internal error\.\\n\\nFile   \\t: ([A-Za-z_.\\]+)\\nVersion\\t: 7\.30\\nLine   \\t: (\d+)\\nPlease contact \S+ to get this error solved\."\))");
    std::wsmatch m;
    if (!std::regex_match(result, m, pattern)) return {};
    return {m[1].str(), std::stoi(m[2].str())};
}

// Searched anywhere in the box text, which holds real line feeds and tabs; the unit is everything
// up to the line end.
Check boxInternalError(const std::wstring& box) {
    static const std::wregex pattern(
        LR"(encountered an internal error\.\n\nFile   \t: ([^\n]+)\nVersion\t: 7\.30\nLine   \t: (\d+)\n)");
    std::wsmatch m;
    if (!std::regex_search(box, m, pattern)) return {};
    return {m[1].str(), std::stoi(m[2].str())};
}

}  // namespace mdlx::test

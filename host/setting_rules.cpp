// The preferences dialog's checks, for values typed on the terminal.
#include "host/setting_rules.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/text.h"
#include "win/paths.h"

namespace mdlx::cli {
namespace {

// The largest precision the dialog takes.
constexpr double kMaxPrecision = 1e10;

// One option group or check box: its value is a single digit from 0 to last; what is the text
// shown when a value is refused.
struct Choice {
    const char* name;
    int last;  // the values are 0..last
    const char* what;
};

// The option button groups and check boxes of the preferences and open-results dialogs.
const Choice kChoices[] = {
    {"OutputLocationType", 3,
     "0 (beside the old drawing), 1 (beside the new), 2 (the "
     "temporary folder) or 3 (OutputLocationDir)"},
    {"AutoDelFile", 2, "0 (keep), 1 (remove at exit) or 2 (remove at once)"},
    {"CompareXdata", 1, "0 or 1"},
    {"ReportUnchanged", 1, "0 or 1"},
    {"WarnManyDwgs", 1, "0 or 1"},
    {"ShowOld", 1, "0 or 1"},
    {"ShowNew", 1, "0 or 1"},
    {"ShowCombined", 1, "0 or 1"},
    {"ShowSumRep", 1, "0 or 1"},
    {"ShowTblRep", 1, "0 or 1"},
};

}  // namespace

// Settings are picked by name; a name matching none of the checks below passes unchanged.
bool normaliseSetting(const std::string& name, std::string* value, std::string* error) {
    if (name == "LastPrecision") {
        // strtod sets errno on a range error but never clears it, so errno is reset first.
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(value->c_str(), &end);
        // An empty value is refused before strtod's 0 could pass; *end refuses trailing text,
        // isfinite refuses "nan" and "inf", and "1e11" fails the upper bound. An accepted number
        // is kept as typed.
        if (value->empty() || *end || errno || !std::isfinite(v) || v < 0 || v > kMaxPrecision) {
            *error = "LastPrecision takes a number from 0 to 1e10, not '" + *value + "'";
            return false;
        }
        return true;
    }
    if (name == "OutputLocationDir") {
        // An empty folder is stored empty.
        if (value->empty()) return true;
        std::wstring folder = wide(*value);
        // Only a leading slash marks a native path; it is normalised ("/a/../b" becomes "/b")
        // before going through the drive table. Other text is taken as a Windows path as given.
        if ((*value)[0] == '/') {
            folder = win::toWindows(std::filesystem::path(*value).lexically_normal().string());
            if (folder.empty()) {
                *error = "OutputLocationDir: the folder " + *value + " lies on no drive";
                return false;
            }
        }
        // "C:\out" becomes "C:\out\".
        if (folder.back() != L'\\') folder += L'\\';
        *value = utf8(folder);
        return true;
    }
    for (const Choice& c : kChoices) {
        if (name != c.name) continue;
        // With last 2, "0", "1" and "2" pass; "3", "01" and "" fail.
        const bool digit = value->size() == 1 && (*value)[0] >= '0' && (*value)[0] <= '0' + c.last;
        if (!digit) {
            *error = name + " takes " + c.what + ", not '" + *value + "'";
            return false;
        }
        return true;
    }
    return true;
}

}  // namespace mdlx::cli

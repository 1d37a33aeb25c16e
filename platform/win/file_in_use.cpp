// The checker of files held open.
#include "win/file_in_use.h"

#include "win/paths.h"

namespace mdlx::win {
namespace {
InUseCheck checker = nullptr;
}  // namespace

void setInUseCheck(InUseCheck check) {
    checker = check;
}

bool fileInUse(const std::wstring& path) {
    if (checker == nullptr || path.empty()) return false;
    std::wstring full = fullPath(path);
    return !full.empty() && checker(full);
}

}  // namespace mdlx::win

// The host program's internal-error report for the settings store it compiles in.
#include "host/store_report.h"

#include "Shared/SH_registry.h"

namespace mdlx::hostapp {
namespace {
std::vector<std::pair<std::wstring, int>>& errors() {
    static std::vector<std::pair<std::wstring, int>> list;
    return list;
}
}  // namespace

const std::vector<std::pair<std::wstring, int>>& storeErrors() {
    return errors();
}
void clearStoreErrors() {
    errors().clear();
}

}  // namespace mdlx::hostapp

void SH_ReportInternalError(const wchar_t* unit, int code) {
    mdlx::hostapp::errors().emplace_back(unit, code);
}

// The plan of difference drawings read ahead while the result drawings are built.
#include "host/read_ahead_plan.h"

#include <unistd.h>

#include <vector>

#include "arx/db/read_ahead.h"
#include "win/paths.h"

namespace mdlx::hostapp {

// Codes follow overlay order, so with combined chosen alongside old or new, several files are
// planned twice; each becomes jobDir + MDLX_<code>.DWG, made native.
void readResultDrawingsAhead(const std::wstring& jobDir, bool old, bool neu, bool combined) {
    std::vector<const wchar_t*> codes;
    if (old) codes.insert(codes.end(), {L"OUN", L"OCH", L"ODL"});
    if (neu) codes.insert(codes.end(), {L"NUN", L"NCH", L"NAD"});
    if (combined) codes.insert(codes.end(), {L"NUN", L"OCH", L"NCH", L"ODL", L"NAD"});
    std::vector<std::string> plan;
    for (const wchar_t* code : codes) {
        std::string path = win::toNative(jobDir + L"MDLX_" + code + L".DWG");
        // Only files readable now are planned; an empty plan starts no read-ahead.
        if (::access(path.c_str(), R_OK) == 0) plan.push_back(std::move(path));
    }
    if (!plan.empty()) db::readAhead(plan);
}

void stopReadingAhead() {
    db::dropReadAhead();
}

}  // namespace mdlx::hostapp

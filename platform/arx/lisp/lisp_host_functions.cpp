// The host's own AutoLISP functions.
#include "arx/lisp/lisp_host_functions.h"

#include <map>

#include "core/fault.h"
#include "core/text.h"
#include "win/user.h"

namespace mdlx::arx::lisp {
namespace {

// Accepts only RTSHORT or RTLONG; for null or any other type it returns false and leaves *value
// untouched.
bool integerOf(const resbuf* rb, int* value) {
    if (!rb) return false;
    if (rb->restype == RTSHORT)
        *value = rb->resval.rint;
    else if (rb->restype == RTLONG)
        *value = rb->resval.rlong;
    else
        return false;
    return true;
}

bool colorDialog(const resbuf* args, resbuf** result, std::wstring* error) {
    // The fault point is checked before the arguments, so it fires even for a bad call.
    if (fault::shouldFail("acad_colordlg")) {
        *error = L"ACAD_COLORDLG: the colour dialog cannot be shown";
        return false;
    }
    int current = 0;
    // The first argument must be an integer colour index from 0 to 256.
    if (!integerOf(args, &current) || current < 0 || current > 256) {
        *error = L"ACAD_COLORDLG: bad argument (a colour index from 0 to 256)";
        return false;
    }
    // Without a flag, or with a non-nil one, BYBLOCK and BYLAYER are offered too.
    const resbuf* flag = args->rbnext;
    // Only an explicit nil second argument narrows the choice to 1..255.
    const bool byBlockAndLayer = !flag || flag->restype != RTNIL;
    std::optional<int> chosen =
        win::user().pickColor(current, byBlockAndLayer ? 0 : 1, byBlockAndLayer ? 256 : 255);
    // A cancelled dialog returns nil instead of an index.
    resbuf* rb = acutNewRb(chosen ? RTSHORT : RTNIL);
    if (!rb) {
        *error = L"ACAD_COLORDLG: out of memory";
        return false;
    }
    if (chosen) rb->resval.rint = static_cast<short>(*chosen);
    *result = rb;
    return true;
}

}  // namespace

const Function* hostFunction(const std::wstring& name) {
    static const std::map<std::wstring, Function> functions = {
        {L"ACAD_COLORDLG", Function{nullptr, -1, colorDialog}},
    };
    // Names match case-insensitively over ASCII; an unknown name gives null.
    auto it = functions.find(upperAscii(name));
    return it == functions.end() ? nullptr : &it->second;
}

}  // namespace mdlx::arx::lisp

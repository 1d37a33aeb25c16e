// acutPrintf, acedPrompt and acedAlert, kept in a transcript and passed to the host's listener.
#include "arx/editor/command_line.h"

#include <cstdarg>

#include "arx/lisp/lisp.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "win/crt_stdio.h"

namespace mdlx::arx::commandLine {
namespace {

// `printed` holds every print concatenated into one text, while `alerts` keeps each alert
// separately. The listener is optional.
struct State {
    std::wstring printed;
    std::vector<std::wstring> alerts;
    Listener listener;
};

// Function-local static, so it exists whenever any of the entry points below is first called.
State& state() {
    static State s;
    return s;
}

// On a host reset (order 30) the transcript and alerts are cleared; the listener is kept.
const bool registered = (host::registerReset(30,
                                             [](const host::Config&) {
                                                 state().printed.clear();
                                                 state().alerts.clear();
                                             }),
                         true);

}  // namespace

void setListener(Listener listener) {
    state().listener = std::move(listener);
}
const std::wstring& printed() {
    return state().printed;
}
const std::vector<std::wstring>& alerts() {
    return state().alerts;
}

void print(const std::wstring& text) {
    state().printed += text;
    // The text is appended to the transcript before the listener sees it, with isAlert false.
    if (state().listener) state().listener(text, false);
}

}  // namespace mdlx::arx::commandLine

int acutPrintf(const wchar_t* format, ...) {
    if (mdlx::fault::shouldFail("acutPrintf")) return RTERROR;
    if (!format) return RTERROR;
    std::wstring buffer(256, L'\0');
    // vswprintf returns a negative value when the text does not fit, so the buffer grows fourfold
    // and formatting is retried. Sizes go 256, 1024, 4096 and so on; after a failure at 67108864
    // characters the call gives RTERROR.
    for (;;) {
        va_list ap;
        va_start(ap, format);
        int n = vswprintf(&buffer[0], buffer.size(), format, ap);
        va_end(ap);
        if (n >= 0) {
            // A non-negative n is the length written, so the trailing zeros are trimmed away.
            buffer.resize(n);
            break;
        }
        if (buffer.size() > (1u << 24)) return RTERROR;
        buffer.resize(buffer.size() * 4);
    }
    mdlx::arx::commandLine::print(buffer);
    return RTNORM;
}

int acedAlert(const wchar_t* text) {
    if (mdlx::fault::shouldFail("acedAlert")) return RTERROR;
    auto& s = mdlx::arx::commandLine::state();
    // A null alert is recorded as empty text, so alerts() and the listener still see one entry.
    s.alerts.push_back(text ? text : L"");
    if (s.listener) s.listener(s.alerts.back(), true);
    return RTNORM;
}

int acedPrompt(const wchar_t* text) {
    if (mdlx::fault::shouldFail("acedPrompt")) return RTERROR;
    if (!text) return RTERROR;
    mdlx::arx::commandLine::print(text);
    return RTNORM;
}

// `mdlx compare OLD NEW`: the detailed comparison of two drawings, run as the driver runs
// it, with the job's progress on the terminal.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "arx/lisp.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/host_config.h"
#include "host/lisp_text.h"
#include "win/paths.h"

namespace mdlx::cli {
namespace {

// The Windows path of a file the user named on the command line.
std::wstring windowsPathOf(const std::string& file) {
    std::error_code ec;
    return win::toWindows(std::filesystem::absolute(file, ec).lexically_normal().string());
}

// The text of the n-th element (0-based) of a list value, or empty.
std::wstring listText(const resbuf* value, int n) {
    if (!value || value->restype != RTLB) return L"";
    const resbuf* rb = value->rbnext;
    for (int i = 0; rb && rb->restype != RTLE; rb = rb->rbnext, ++i)
        if (i == n) return rb->restype == RTSTR ? rb->resval.rstring : L"";
    return L"";
}

}  // namespace

int cmdCompare(const Options& opts, const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "mdlx compare: give the old and the new drawing\n");
        return 2;
    }
    hostapp::SessionConfig cfg;
    std::string error;
    if (!sessionConfig(opts, &cfg, &error)) {
        std::fprintf(stderr, "mdlx: %s\n", error.c_str());
        return 2;
    }
    hostapp::Session session(cfg);
    for (auto& e : session.loadErrors()) std::fprintf(stderr, "mdlx: %s\n", utf8(e).c_str());
    std::wstring oldPath = windowsPathOf(args[0]);
    std::wstring newPath = windowsPathOf(args[1]);
    resbuf* callArgs = acutBuildList(RTSTR, oldPath.c_str(), RTSTR, newPath.c_str(), 0);
    resbuf* value = nullptr;
    std::wstring callError;
    bool called = session.call(L"MDLX_CALC_NEW", callArgs, &value, &callError);
    acutRelRb(callArgs);
    if (!called) {
        std::fprintf(stderr, "mdlx compare: %s\n", utf8(callError).c_str());
        return 1;
    }
    bool ok = value && value->restype == RTLB && value->rbnext && value->rbnext->restype == RTT;
    std::wstring message = listText(value, 2);
    if (ok) {
        std::wstring dir = listText(value, 1);
        std::printf("Job directory: %s\n", win::toNative(dir).c_str());
        if (!message.empty()) std::printf("%s", utf8(message).c_str());
    } else {
        std::fprintf(stderr, "%s\n", utf8(message).c_str());
    }
    acutRelRb(value);
    return ok ? 0 : 1;
}

}  // namespace mdlx::cli

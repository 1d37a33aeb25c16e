// Time and memory of the whole detailed compare job on a drawing pair, measured side by side
// with dxflib merely parsing the same two files.
//
// Starts a host in-process with the real calc module (as the module tests do), runs
// (MDLX_CALC_NEW A B) once, from reading both drawings to the last difference drawing, with
// the job directory under OUTDIR, then lets dxflib parse both files with a reader that keeps
// nothing. Prints wall and CPU times and checks the targets on the wall times (the job may
// use both cores, so its CPU time can exceed its wall time): the job takes at most half of
// dxflib's parse time; the peak resident memory the job adds is at most 1.5 times the size
// of the two files. Exits 1 when a target is missed, 2 when the job does not succeed.
//
// With MDLX_BENCH_JOB_ONLY set in the environment, dxflib is left out (for profiling the
// job alone) and no target is checked.
//
// usage: mdlx_bench_compare A.dxf B.dxf OUTDIR
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "arx/lisp/resbuf.h"
#include "bench/bench_measure.h"
#include "bench/calc_host.h"
#include "core/text.h"
#include "host/lisp_text.h"
#include "host/session.h"
#include "win/paths.h"

using namespace mdlx::bench;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mdlx_bench_compare A.dxf B.dxf OUTDIR\n");
        return 2;
    }
    const std::string a = argv[1], b = argv[2], out = argv[3];
    const double sizeMb = fileMb(a) + fileMb(b);

    auto session = startCalcHost(out);
    if (!session) return 2;
    const double baseMb = residentMb();

    resbuf* args = acutBuildList(RTSTR, mdlx::win::toWindowsOrAsGiven(a).c_str(), RTSTR,
                                 mdlx::win::toWindowsOrAsGiven(b).c_str(), 0);
    resbuf* result = nullptr;
    std::wstring error;
    const double c0 = cpuSeconds();
    auto t0 = Clock::now();
    bool called = session->call(L"MDLX_CALC_NEW", args, &result, &error);
    auto t1 = Clock::now();
    const double c1 = cpuSeconds();
    const double jobPeakMb = peakMb() - baseMb;
    acutRelRb(args);
    std::wstring printed = called ? mdlx::hostapp::printLisp(result) : error;
    acutRelRb(result);
    if (!called || printed.rfind(L"(T ", 0) != 0) {
        std::fprintf(stderr, "the job failed: %s\n", mdlx::utf8(printed).c_str());
        return 2;
    }

    const bool jobOnly = std::getenv("MDLX_BENCH_JOB_ONLY") != nullptr;
    const double c2 = cpuSeconds();
    auto t2 = Clock::now();
    if (!jobOnly && !dxflibParse({a, b})) return 2;
    auto t3 = Clock::now();
    const double c3 = cpuSeconds();

    const double jobS = seconds(t0, t1), dxflibS = seconds(t2, t3);
    std::printf("files:            %.1f MB together (%s, %s)\n", sizeMb, a.c_str(), b.c_str());
    std::printf("result:           %s\n", mdlx::utf8(printed).c_str());
    std::printf("compare job:      %.3f s wall (%.0f MB/s), %.3f s CPU\n", jobS, sizeMb / jobS,
                c1 - c0);
    if (!jobOnly)
        std::printf("dxflib parse:     %.3f s wall (%.0f MB/s), %.3f s CPU\n", dxflibS,
                    sizeMb / dxflibS, c3 - c2);
    std::printf("memory:           %.1f MB peak above the start (files %.1f MB)\n", jobPeakMb,
                sizeMb);
    Checks check;
    if (jobOnly) return 0;
    check(jobS <= 0.5 * dxflibS, "job time / dxflib parse time", jobS / dxflibS, 0.5);
    check(jobPeakMb <= 1.5 * sizeMb, "peak memory / file size", jobPeakMb / sizeMb, 1.5);
    return check.passed() ? 0 : 1;
}

// Read and save throughput and memory of the drawing database on a drawing pair, measured
// side by side with dxflib merely parsing the same two files.
//
// Reads both drawings into two databases (both stay loaded), saves both, then lets dxflib
// parse both with a reader that keeps nothing. Prints the figures and checks the targets:
// reading both takes at most a quarter of dxflib's parse time; saving is at least as fast as
// reading; the peak memory while both are loaded is at most twice the size of the two files.
// Exits 1 when a target is missed.
//
// usage: mdlx_bench_read_save A.dxf B.dxf OUTDIR
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "arx/db/database.h"
#include "bench/bench_measure.h"
#include "core/text.h"
#include "win/paths.h"

using namespace mdlx::bench;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mdlx_bench_read_save A.dxf B.dxf OUTDIR\n");
        return 2;
    }
    const std::string a = argv[1], b = argv[2], out = argv[3];
    const double sizeMb = fileMb(a) + fileMb(b);
    const double baseMb = residentMb();

    auto t0 = Clock::now();
    double c0 = cpuSeconds();
    AcDbDatabase dbA(false, true), dbB(false, true);
    if (dbA.readDwgFile(mdlx::win::toWindowsOrAsGiven(a).c_str()) != Acad::eOk ||
        dbB.readDwgFile(mdlx::win::toWindowsOrAsGiven(b).c_str()) != Acad::eOk) {
        std::fprintf(stderr, "read failed: %s / %s\n", dbA.lastFileError().reason.c_str(),
                     dbB.lastFileError().reason.c_str());
        return 2;
    }
    auto t1 = Clock::now();
    double c1 = cpuSeconds();
    const double loadedPeakMb = peakMb() - baseMb;
    const double loadedMb = residentMb() - baseMb;

    auto t2 = Clock::now();
    double c2 = cpuSeconds();
    if (dbA.saveAs(mdlx::win::toWindowsOrAsGiven(out + "/saved_a.dxf").c_str()) != Acad::eOk ||
        dbB.saveAs(mdlx::win::toWindowsOrAsGiven(out + "/saved_b.dxf").c_str()) != Acad::eOk) {
        std::fprintf(stderr, "save failed: %s\n", dbA.lastFileError().reason.c_str());
        return 2;
    }
    auto t3 = Clock::now();
    double c3 = cpuSeconds();
    const double savedPeakMb = peakMb() - baseMb;

    auto t4 = Clock::now();
    double c4 = cpuSeconds();
    if (!dxflibParse({a, b})) return 2;
    auto t5 = Clock::now();
    double c5 = cpuSeconds();

    const double readS = c1 - c0, saveS = c3 - c2, dxflibS = c5 - c4;
    std::printf("files:            %.1f MB together (%s, %s)\n", sizeMb, a.c_str(), b.c_str());
    std::printf("objects:          %d + %d\n", dbA.approxNumObjects(), dbB.approxNumObjects());
    std::printf("read both:        %.3f s CPU (%.0f MB/s), %.3f s wall\n", readS, sizeMb / readS,
                seconds(t0, t1));
    std::printf("save both:        %.3f s CPU (%.0f MB/s), %.3f s wall\n", saveS, sizeMb / saveS,
                seconds(t2, t3));
    std::printf("dxflib parse:     %.3f s CPU (%.0f MB/s), %.3f s wall\n", dxflibS,
                sizeMb / dxflibS, seconds(t4, t5));
    std::printf(
        "memory loaded:    %.1f MB resident, %.1f MB peak while reading, %.1f MB peak "
        "after saving (files %.1f MB)\n",
        loadedMb, loadedPeakMb, savedPeakMb, sizeMb);
    Checks check;
    check(readS <= dxflibS / 4, "read time / dxflib parse time", readS / dxflibS, 0.25);
    check(saveS <= readS, "save time / read time", saveS / readS, 1.0);
    check(savedPeakMb <= 2 * sizeMb, "peak memory / file size", savedPeakMb / sizeMb, 2.0);
    return check.passed() ? 0 : 1;
}

// Read and save throughput and memory of the drawing database on a drawing pair, measured
// side by side with dxflib merely parsing the same two files.
//
// Reads both drawings into two databases (both stay loaded), saves both, then lets dxflib
// parse both with a reader that keeps nothing. Prints the figures and checks the targets on
// wall time (reading and saving large files use a second core, so their CPU time can exceed
// their wall time): reading both takes at most an eighth of dxflib's parse time; saving is
// at least as fast as reading; the peak memory while both are loaded is at most twice the
// size of the two files. Exits 1 when a target is missed. With MDLX_BENCH_READ_ONLY set in
// the environment it reads both drawings, prints the reading figures and stops (for
// profiling reading alone).
//
// usage: mdlx_bench_read_save A.dxf B.dxf OUTDIR
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "arx/db/database.h"
#include "arx/dxf/byte_source.h"
#include "arx/dxf/tagger.h"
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
    const double own0 = threadCpuSeconds();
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
    if (std::getenv("MDLX_BENCH_READ_ONLY") != nullptr) {
        std::printf(
            "read both:        %.3f s wall, %.3f s CPU (%.3f s on the calling thread); %.1f MB "
            "resident\n",
            seconds(t0, t1), c1 - c0, threadCpuSeconds() - own0, loadedMb);
        return 0;
    }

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

    // The bare tokenizer: both files split into groups that nobody keeps (what reading
    // could not go below on one thread).
    long groups = 0;
    for (const std::string& f : {a, b}) {
        int fd = ::open(f.c_str(), O_RDONLY);
        mdlx::dxf::FdSource source(fd);
        mdlx::dxf::Tagger tagger(source);
        mdlx::dxf::GroupView g;
        while (tagger.next(g)) ++groups;
        ::close(fd);
    }
    auto t6 = Clock::now();

    const double readCpu = c1 - c0, saveCpu = c3 - c2, dxflibCpu = c5 - c4;
    const double readS = seconds(t0, t1), saveS = seconds(t2, t3), dxflibS = seconds(t4, t5);
    std::printf("files:            %.1f MB together (%s, %s)\n", sizeMb, a.c_str(), b.c_str());
    std::printf("objects:          %d + %d\n", dbA.approxNumObjects(), dbB.approxNumObjects());
    std::printf("read both:        %.3f s wall (%.0f MB/s), %.3f s CPU\n", readS, sizeMb / readS,
                readCpu);
    std::printf("save both:        %.3f s wall (%.0f MB/s), %.3f s CPU\n", saveS, sizeMb / saveS,
                saveCpu);
    std::printf("dxflib parse:     %.3f s wall (%.0f MB/s), %.3f s CPU\n", dxflibS,
                sizeMb / dxflibS, dxflibCpu);
    std::printf("tokenizer alone:  %.3f s wall (%.0f MB/s), %ld groups\n", seconds(t5, t6),
                sizeMb / seconds(t5, t6), groups);
    std::printf(
        "memory loaded:    %.1f MB resident, %.1f MB peak while reading, %.1f MB peak "
        "after saving (files %.1f MB)\n",
        loadedMb, loadedPeakMb, savedPeakMb, sizeMb);
    Checks check;
    check(readS <= dxflibS / 8, "read time / dxflib parse time", readS / dxflibS, 0.125);
    check(saveS <= readS, "save time / read time", saveS / readS, 1.0);
    check(savedPeakMb <= 2 * sizeMb, "peak memory / file size", savedPeakMb / sizeMb, 2.0);
    return check.passed() ? 0 : 1;
}

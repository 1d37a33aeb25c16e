// Time and memory of drawing a result drawing as pictures: reads the drawing, then renders
// its model space to PNG and to SVG (our own writer, as `mdlx render` and the results folder
// write it), each timed alone, then both in one walk as the results folder makes them. Run
// in a process of its own beside the compare job (bench/run_render.sh), so that its peak
// memory is its own.
//
// usage: mdlx_bench_render DRAWING.dxf OUTDIR [WxH]
#include <cstdio>
#include <string>

#include "arx/db/database.h"
#include "bench/bench_measure.h"
#include "core/host_state.h"
#include "render/renderer.h"
#include "win/paths.h"

using namespace mdlx::bench;

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: mdlx_bench_render DRAWING.dxf OUTDIR [WxH]\n");
        return 2;
    }
    const std::string drawing = argv[1], out = argv[2];
    int width = 1600, height = 1200;
    if (argc == 4 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) return 2;
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
    const double baseMb = residentMb();
    AcDbDatabase db(false, true);
    auto t0 = Clock::now();
    double c0 = cpuSeconds();
    if (db.readDwgFile(mdlx::win::toWindowsOrAsGiven(drawing).c_str()) != Acad::eOk) {
        std::fprintf(stderr, "cannot read %s\n", drawing.c_str());
        return 2;
    }
    auto t1 = Clock::now();
    double c1 = cpuSeconds();
    auto png = mdlx::render::renderModelSpace(db, out + "/combined.png", mdlx::render::Format::Png,
                                              width, height);
    auto t2 = Clock::now();
    double c2 = cpuSeconds();
    auto svg = mdlx::render::renderModelSpace(db, out + "/combined.svg",
                                              mdlx::render::Format::StructuredSvg, width, height);
    auto t3 = Clock::now();
    double c3 = cpuSeconds();
    auto both = mdlx::render::renderModelSpaceTo(
        db,
        {{out + "/both.svg", mdlx::render::Format::StructuredSvg},
         {out + "/both.png", mdlx::render::Format::Png}},
        width, height);
    auto t4 = Clock::now();
    double c4 = cpuSeconds();
    if (!png.ok || !svg.ok || !both[0].ok || !both[1].ok) {
        std::fprintf(stderr, "cannot render: %s%s%s%s\n", png.error.c_str(), svg.error.c_str(),
                     both[0].error.c_str(), both[1].error.c_str());
        return 2;
    }
    long skipped = 0;
    for (const auto& [type, n] : png.skipped) skipped += n;
    std::printf("drawing:          %.1f MB (%s)\n", fileMb(drawing), drawing.c_str());
    std::printf("read:             %.3f s wall, %.3f s CPU\n", seconds(t0, t1), c1 - c0);
    std::printf("render PNG:       %.3f s wall, %.3f s CPU (%ld drawn, %ld skipped, %.1f MB)\n",
                seconds(t1, t2), c2 - c1, png.drawn, skipped, fileMb(out + "/combined.png"));
    std::printf("render SVG:       %.3f s wall, %.3f s CPU (%.1f MB)\n", seconds(t2, t3), c3 - c2,
                fileMb(out + "/combined.svg"));
    std::printf("SVG + PNG, 1 walk: %.3f s wall, %.3f s CPU\n", seconds(t3, t4), c4 - c3);
    std::printf("read + PNG:       %.3f s wall, %.3f s CPU;  read + SVG: %.3f s wall, %.3f s CPU\n",
                seconds(t0, t2), c2 - c0, seconds(t2, t3) + seconds(t0, t1), (c3 - c2) + (c1 - c0));
    std::printf("memory:           %.1f MB peak above the start\n", peakMb() - baseMb);
    return 0;
}

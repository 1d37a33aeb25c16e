// `mdlx render DRAWING OUT.{svg,png,pdf} [--size WxH] [--view]`: a picture of a drawing's
// model space as the host's display shows it, framed to the drawing's extents (or to its
// saved active view with --view). Entities the
// renderer cannot draw are left out and counted by type on standard output.
#include <cstdio>
#include <cstdlib>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "host/cli.h"
#include "host/commands.h"
#include "host/host_config.h"
#include "render/renderer.h"
#include "render/saved_view.h"
#include "win/paths.h"

namespace mdlx::cli {
namespace {

const char* const kRenderUsage =
    "usage: mdlx render DRAWING OUT.{svg,png,pdf} [--size WxH] [--view]\n";

bool parseSize(const std::string& text, int& width, int& height) {
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 20000 || h > 20000) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

int cmdRender(const Options& opts, const Args& args) {
    std::vector<std::string> files;
    int width = 1600, height = 1200;
    bool savedView = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--view") {
            savedView = true;
        } else if (args[i] == "--size") {
            if (i + 1 >= args.size() || !parseSize(args[i + 1], width, height)) {
                std::fprintf(stderr, "mdlx: --size takes WxH (1 to 20000 each)\n%s", kRenderUsage);
                return 2;
            }
            ++i;
        } else {
            files.push_back(args[i]);
        }
    }
    render::Format format;
    if (files.size() != 2) {
        std::fputs(kRenderUsage, stderr);
        return 2;
    }
    if (!render::formatOfPath(files[1], format)) {
        std::fprintf(stderr, "mdlx: %s: the picture must end in .svg, .png or .pdf\n",
                     files[1].c_str());
        return 2;
    }
    // SVG comes from our own writer, which streams to the file and keeps each entity's
    // handle, type and layer on its element.
    if (format == render::Format::Svg) format = render::Format::StructuredSvg;
    AcDbDatabase db(false, true);
    if (!readAlone(opts, files[0], db)) return 1;
    render::RenderOptions options;
    // The saved view when it is a plan view; the extents otherwise.
    if (savedView) options.framed = render::savedViewBox(db, options.min, options.max);
    render::RenderResult r = render::renderModelSpace(db, files[1], format, width, height, options);
    if (!r.ok) {
        std::fprintf(stderr, "mdlx: cannot write %s: %s\n", files[1].c_str(), r.error.c_str());
        return 1;
    }
    long skipped = 0;
    for (const auto& [type, count] : r.skipped) skipped += count;
    std::printf("drawn %ld, skipped %ld\n", r.drawn, skipped);
    for (const auto& [type, count] : r.skipped) std::printf("  skipped %s: %ld\n", type.c_str(), count);
    return 0;
}

}  // namespace mdlx::cli

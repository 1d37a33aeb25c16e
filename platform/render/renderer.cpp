// Rendering of model space: framing, the walk, and the output file.
#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "arx/db/database.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/view/extents.h"
#include "core/fault.h"
#include "render/cairo_canvas.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "render/svg_canvas.h"
#include "render/tee_canvas.h"
#include "render/text_metrics.h"

namespace mdlx::render {

// Takes the text after the last dot and lowercases it, so "plan.PNG" gives Png; a path with no dot
// fails, and "dir.v2/file" tests "v2/file" and fails too. No extension yields StructuredSvg.
bool formatOfPath(const std::string& path, Format& format) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "svg") format = Format::Svg;
    else if (ext == "png") format = Format::Png;
    else if (ext == "pdf") format = Format::Pdf;
    else return false;
    return true;
}

void defaultFrame(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max) {
    // When model space has no extents, the frame is the unit square, so the Painter never gets an
    // empty box.
    if (!arx::view::modelSpaceExtents(db, min, max)) {
        min = AcGePoint3d(0, 0, 0);
        max = AcGePoint3d(1, 1, 0);
    }
}

void pictureOf(const AcGePoint3d& min, const AcGePoint3d& max, int width, int height,
               const AcGePoint3d& p, double& x, double& y) {
    // A tee over no canvases draws nothing, but the Painter maps points exactly as the real walk
    // does, so this answer and the picture agree.
    TeeCanvas none({});
    Painter(none, width, height, min, max).toDevice(p, x, y);
}

void growFrameForTexts(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max) {
    arx::StoreIndex& index = arx::StoreIndex::of(db.store());
    db::ObjectRecord* ms = index.modelSpace();
    if (ms == nullptr) return;
    auto add = [&](double x, double y) {
        // A non-finite corner is dropped so that one bad text cannot turn the whole frame into NaN
        // or infinity.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        min.x = std::min(min.x, x);
        min.y = std::min(min.y, y);
        max.x = std::max(max.x, x);
        max.y = std::max(max.y, y);
    };
    // Only the direct children of model space are measured; texts inside blocks are not.
    for (db::ObjectRecord* r : index.childrenOf(*ms)) {
        if (r->erased() || r->type() != "TEXT") continue;
        arx::GroupList g(db.store().groups(*r));
        const double h = g.real(40, {}, 0.0);
        const std::string text = validUtf8(g.text(1));
        if (!(h > 0) || text.empty()) continue;
        const double w = standInAdvance(text) * h / kCapHeight * std::fabs(g.real(41, {}, 1.0));
        const AcGePoint3d p = g.point(10);
        const AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
        const bool plain = g.real(50, {}, 0.0) == 0 && g.integer(71, {}, 0) == 0 &&
                           g.integer(72, {}, 0) == 0 &&
                           g.integer(73, {}, 0) == 0 && n.x == 0 && n.y == 0 && n.z > 0;
        if (plain) {
            // Left on the baseline, as legends are written: its box exactly.
            add(p.x, p.y - 0.3 * h);
            add(p.x + w, p.y + h);
            continue;
        }
        // Turned or aligned otherwise: somewhere within its length of its points.
        if (n.x != 0 || n.y != 0 || !(n.z > 0)) continue;
        // A square of half side w + h around point 10 and, if present, point 11 covers any
        // rotation or alignment. With w = 50 and h = 10 at (100, 100), it adds (40, 40) to (160,
        // 160).
        for (const AcGePoint3d& q : {p, g.has(11) ? g.point(11) : p}) {
            add(q.x - w - h, q.y - w - h);
            add(q.x + w + h, q.y + w + h);
        }
    }
}

namespace {

// The walk over model space onto `canvas`; the counts go to `result`.
void drawModelSpace(AcDbDatabase& db, Canvas& canvas, int width, int height,
                    const RenderOptions& options, RenderResult& result) {
    AcGePoint3d min = options.min, max = options.max;
    // An explicit frame from the options is used as given; growFrameForTexts is not applied here.
    if (!options.framed) defaultFrame(db, min, max);
    Painter painter(canvas, width, height, min, max);
    painter.setLegible(options.legibleColours);
    // The background is painted before any entity so that it lies under everything on every
    // canvas.
    painter.background();
    arx::StoreIndex& index = arx::StoreIndex::of(db.store());
    Scene scene{db, index, painter, Layers(index), 0, {}, options.groupBlocks};
    if (db::ObjectRecord* ms = index.modelSpace())
        drawBlock(scene, *ms, Xform(), Inherited(), 0);
    result.drawn = scene.drawn;
    result.skipped = std::move(scene.skipped);
}

}  // namespace

// One render call's outputs and results. The outputs stay where they are from the start
// (the raster threads' last tasks write into them), so they are made once, never moved.
struct RenderQueue::Pending {
    // Each target's output: our SVG writer, or a cairo surface with its context.
    struct Output {
        std::unique_ptr<SvgCanvas> svg;
        cairo_surface_t* surface = nullptr;
        cairo_t* cr = nullptr;
        std::unique_ptr<CairoCanvas> cairo;
        std::string error;  // set by the canvas's last task
    };
    // Both vectors are sized once and never resized, so the reference to an Output captured by a
    // finishing task stays valid. Holding Pending by unique_ptr keeps it in place as pending_
    // grows.
    explicit Pending(std::size_t targets) : outputs(targets), results(targets) {}
    std::vector<Output> outputs;
    std::vector<RenderResult> results;
};

RenderQueue::RenderQueue() = default;

RenderQueue::~RenderQueue() {
    wait();
}

void RenderQueue::render(AcDbDatabase& db, const std::vector<RenderTarget>& targets, int width,
                         int height, const RenderOptions& options) {
    // Pushed first, so that wait returns a list for this call even when the size check below
    // fails.
    pending_.push_back(std::make_unique<Pending>(targets.size()));
    Pending& p = *pending_.back();
    std::vector<RenderResult>& results = p.results;
    // A raster or page that large is beyond cairo; our SVG writes numbers only.
    const bool onlyStructured =
        std::all_of(targets.begin(), targets.end(),
                    [](const RenderTarget& t) { return t.format == Format::StructuredSvg; });
    // A single raster or PDF target among structured SVGs brings the limit down to 20000.
    const int limit = onlyStructured ? 1000000 : 20000;
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        // No output is made; each result carries the error and is marked not ok in wait.
        for (RenderResult& r : results)
            r.error = "the picture size must be 1 to " + std::to_string(limit) + " on each side";
        return;
    }
    std::vector<Canvas*> canvases;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Pending::Output& o = p.outputs[i];
        if (targets[i].format == Format::StructuredSvg) {
            o.svg = std::make_unique<SvgCanvas>(width, height, options.displayWidth,
                                                options.displayHeight);
            results[i].error = o.svg->open(targets[i].path);
            // A target that cannot be opened keeps its error and is left out of the tee; the
            // others are still drawn.
            if (!results[i].error.empty()) {
                o.svg.reset();
                continue;
            }
            canvases.push_back(o.svg.get());
            continue;
        }
        o.surface = openSurface(targets[i].format, targets[i].path, width, height);
        if (cairo_surface_status(o.surface) != CAIRO_STATUS_SUCCESS) {
            results[i].error = cairo_status_to_string(cairo_surface_status(o.surface));
            cairo_surface_destroy(o.surface);
            o.surface = nullptr;
            continue;
        }
        o.cr = cairo_create(o.surface);
        o.cairo = std::make_unique<CairoCanvas>(o.cr, options.rasterThread);
        canvases.push_back(o.cairo.get());
    }
    RenderResult drawn;
    // When every target failed to open, the model space is not walked and the counts stay 0.
    if (!canvases.empty()) {
        TeeCanvas tee(canvases);
        drawModelSpace(db, tee, width, height, options, drawn);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Pending::Output& o = p.outputs[i];
        RenderResult& r = results[i];
        // Every target gets the same counts from the one walk, failed targets included.
        r.drawn = drawn.drawn;
        r.skipped = drawn.skipped;
        if (o.svg) {
            r.error = o.svg->finish();
        } else if (o.surface) {
            // The file is written after everything drawn, by the canvas's thread.
            const Format format = targets[i].format;
            // The fault point is asked here on the calling thread, in call order, and only its
            // answer goes to the raster thread.
            const bool failWrite = format == Format::Png && fault::shouldFail("png_write");
            // The task runs on the canvas's thread after its last drawing. It destroys the context
            // before writing the surface, and reports a drawing error only if writing succeeded.
            o.cairo->finish([&o, format, path = targets[i].path, failWrite](cairo_t* c) {
                const cairo_status_t drawStatus = cairo_status(c);
                cairo_destroy(c);
                o.error = finishSurface(o.surface, format, path, failWrite);
                if (o.error.empty() && drawStatus != CAIRO_STATUS_SUCCESS)
                    o.error = cairo_status_to_string(drawStatus);
            });
        }
    }
}

std::vector<std::vector<RenderResult>> RenderQueue::wait() {
    std::vector<std::vector<RenderResult>> all;
    all.reserve(pending_.size());
    for (std::unique_ptr<Pending>& p : pending_) {
        for (std::size_t i = 0; i < p->outputs.size(); ++i) {
            Pending::Output& o = p->outputs[i];
            if (o.cairo) {
                o.cairo.reset();  // waits for its last task
                // The error is read only after the reset, when the write task has finished setting
                // it.
                p->results[i].error = o.error;
            }
        }
        // ok is set only here, so results are meaningful only after wait.
        for (RenderResult& r : p->results) r.ok = r.error.empty();
        all.push_back(std::move(p->results));
    }
    pending_.clear();
    return all;
}

std::vector<RenderResult> renderModelSpaceTo(AcDbDatabase& db,
                                             const std::vector<RenderTarget>& targets,
                                             int width, int height,
                                             const RenderOptions& options) {
    RenderQueue queue;
    queue.render(db, targets, width, height, options);
    // The queue held just this call, so the first list is its results.
    return queue.wait().front();
}

RenderResult renderModelSpace(AcDbDatabase& db, const std::string& path, Format format,
                              int width, int height, const RenderOptions& options) {
    // One target, so the first result is the only one.
    return renderModelSpaceTo(db, {{path, format}}, width, height, options).front();
}

}  // namespace mdlx::render

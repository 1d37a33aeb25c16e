// Rendering of model space: framing, the walk, and the output file.
#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

#include "arx/db/database.h"
#include "arx/objects/store_index.h"
#include "arx/view/extents.h"
#include "core/fault.h"
#include "render/cairo_canvas.h"
#include "render/scene.h"
#include "render/surfaces.h"
#include "render/svg_canvas.h"

namespace mdlx::render {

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
    if (!arx::view::modelSpaceExtents(db, min, max)) {
        min = AcGePoint3d(0, 0, 0);
        max = AcGePoint3d(1, 1, 0);
    }
}

namespace {

// The walk over model space onto `canvas`; the counts go to `result`.
void drawModelSpace(AcDbDatabase& db, Canvas& canvas, int width, int height,
                    const RenderOptions& options, RenderResult& result) {
    AcGePoint3d min = options.min, max = options.max;
    if (!options.framed) defaultFrame(db, min, max);
    Painter painter(canvas, width, height, min, max);
    painter.background();
    arx::StoreIndex& index = arx::StoreIndex::of(db.store());
    Scene scene{db, index, painter, Layers(index), 0, {}, options.groupBlocks};
    if (db::ObjectRecord* ms = index.modelSpace())
        drawBlock(scene, *ms, Xform(), Inherited(), 0);
    result.drawn = scene.drawn;
    result.skipped = std::move(scene.skipped);
}

}  // namespace

RenderResult renderModelSpace(AcDbDatabase& db, const std::string& path, Format format,
                              int width, int height, const RenderOptions& options) {
    RenderResult result;
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
        result.error = "the picture size must be 1 to 20000 on each side";
        return result;
    }
    if (format == Format::StructuredSvg) {
        SvgCanvas canvas(width, height);
        drawModelSpace(db, canvas, width, height, options, result);
        result.error = fault::shouldFail("SvgCanvas::save") ? "cannot write the file"
                                                            : canvas.save(path);
        result.ok = result.error.empty();
        return result;
    }
    cairo_surface_t* surface = openSurface(format, path, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        result.error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return result;
    }
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr);
        drawModelSpace(db, canvas, width, height, options, result);
    }
    cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    result.error = finishSurface(surface, format, path);
    if (result.error.empty() && drawStatus != CAIRO_STATUS_SUCCESS)
        result.error = cairo_status_to_string(drawStatus);
    result.ok = result.error.empty();
    return result;
}

}  // namespace mdlx::render

// Rendering of model space: framing, the walk, and the output file.
#include "render/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

#include "arx/db/database.h"
#include "arx/objects/store_index.h"
#include "arx/view/extents.h"
#include "render/saved_view.h"
#include "render/scene.h"
#include "render/surfaces.h"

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

RenderResult renderModelSpace(AcDbDatabase& db, const std::string& path, Format format,
                              int width, int height, bool savedView) {
    RenderResult result;
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
        result.error = "the picture size must be 1 to 20000 on each side";
        return result;
    }
    AcGePoint3d min(0, 0, 0), max(1, 1, 0);
    bool framed = savedView && savedViewBox(db, min, max);
    if (!framed && !arx::view::modelSpaceExtents(db, min, max)) {
        min = AcGePoint3d(0, 0, 0);
        max = AcGePoint3d(1, 1, 0);
    }
    cairo_surface_t* surface = openSurface(format, path, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        result.error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return result;
    }
    cairo_t* cr = cairo_create(surface);
    Painter painter(cr, width, height, min, max);
    painter.background();
    arx::StoreIndex& index = arx::StoreIndex::of(db.store());
    Scene scene{db, index, painter, Layers(index), 0, {}};
    if (db::ObjectRecord* ms = index.modelSpace())
        drawBlock(scene, *ms, Xform(), Inherited(), 0);
    cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    result.error = finishSurface(surface, format, path);
    if (result.error.empty() && drawStatus != CAIRO_STATUS_SUCCESS)
        result.error = cairo_status_to_string(drawStatus);
    result.ok = result.error.empty();
    result.drawn = scene.drawn;
    result.skipped = std::move(scene.skipped);
    return result;
}

}  // namespace mdlx::render

// Pictures of a drawing: its model space as the host's display shows it in plan view,
// framed to the drawing's extents, written as SVG, PNG or PDF through one drawing path.
#pragma once

#include <map>
#include <string>

class AcDbDatabase;

namespace mdlx::render {

enum class Format { Svg, Png, Pdf };

// The format named by the extension of `path` (.svg, .png, .pdf, any case); false for
// another.
bool formatOfPath(const std::string& path, Format& format);

struct RenderResult {
    bool ok = false;
    std::string error;  // why the picture could not be written
    long drawn = 0;     // entities drawn (each copy of a block's entity counts)
    // Entities that could not be drawn, by DXF type (with a note for some).
    std::map<std::string, long> skipped;
};

// Draws the model space of `db` on a `width` x `height` picture (pixels for PNG, points
// for SVG and PDF) written to the native path `path` in `format`. An entity that cannot be
// drawn is counted, never a failure; only a picture that cannot be made or written is.
// With `savedView` the picture shows the drawing's saved active view instead of its extents
// (the extents still when the drawing has no plan view saved).
RenderResult renderModelSpace(AcDbDatabase& db, const std::string& path, Format format,
                              int width, int height, bool savedView = false);

}  // namespace mdlx::render

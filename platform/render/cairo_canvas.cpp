// Drawing on a cairo context in device units.
#include "render/cairo_canvas.h"

#include <cairo.h>

#include <cmath>

#include "render/text_metrics.h"

namespace mdlx::render {

CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cr) {
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void CairoCanvas::setColour(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

void CairoCanvas::path(const std::vector<DevicePoint>& pts) {
    cairo_new_path(cr_);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr_, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr_, pts[i].x, pts[i].y);
    }
}

void CairoCanvas::background(const Rgb& colour) {
    setColour(colour);
    cairo_paint(cr_);
}

void CairoCanvas::stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                         double width) {
    path(pts);
    if (closed) cairo_close_path(cr_);
    setColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void CairoCanvas::fill(const std::vector<DevicePoint>& pts, const Rgb& colour) {
    path(pts);
    cairo_close_path(cr_);
    setColour(colour);
    cairo_set_line_width(cr_, 1.0);
    // The outline too, so that a fill seen edge-on still shows.
    cairo_fill_preserve(cr_);
    cairo_stroke(cr_);
}

void CairoCanvas::dot(const DevicePoint& at, double radius, const Rgb& colour) {
    cairo_new_path(cr_);
    cairo_arc(cr_, at.x, at.y, radius, 0, 2 * M_PI);
    setColour(colour);
    cairo_fill(cr_);
}

void CairoCanvas::text(const TextFrame& f, double dx, double dy, double size, double,
                       const std::string& utf8, const Rgb& colour) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.xx, f.yx, f.xy, f.yy, f.x0, f.y0);
    cairo_save(cr_);
    cairo_transform(cr_, &m);
    cairo_select_font_face(cr_, kStandInFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    setColour(colour);
    cairo_move_to(cr_, dx, dy);
    cairo_show_text(cr_, utf8.c_str());
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

}  // namespace mdlx::render

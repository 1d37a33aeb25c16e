// Drawing on a cairo context in device units.
#include "render/cairo_canvas.h"

#include <cairo.h>

#include <cmath>

#include "render/text_metrics.h"

namespace mdlx::render {
namespace {

// Points gathered at most before they are stroked, and colours: a bound on the memory held
// and on cairo's path, large enough that the per-stroke cost no longer counts.
constexpr std::size_t kGatherPoints = 1 << 16;
constexpr std::size_t kGatherColours = 32;
// Points handed to the raster thread and not drawn yet, at most: a bound on the memory held
// while cairo is behind the walk.
constexpr std::size_t kPendingPoints = 1 << 20;
// Device units: larger letters are not drawn (CairoCanvas::text).
constexpr double kMaxLetterSize = 50000;

// A new path of closed `rings`, for a fill or a clip by the even-odd rule.
void ringsPath(cairo_t* c, const std::vector<std::vector<DevicePoint>>& rings) {
    cairo_new_path(c);
    for (const auto& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (i == 0)
                cairo_move_to(c, ring[i].x, ring[i].y);
            else
                cairo_line_to(c, ring[i].x, ring[i].y);
        }
        cairo_close_path(c);
    }
}

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, bool rasterThread) : cr_(cr) {
    gather_ = cairo_surface_get_type(cairo_get_target(cr_)) == CAIRO_SURFACE_TYPE_IMAGE;
    worker_ = std::make_unique<TaskThread>(gather_ && rasterThread, kPendingPoints);
    draw(
        [raster = gather_](cairo_t* c) {
            cairo_set_line_width(c, 1.0);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            // Pixels: cairo's quicker scan conversion. Its lines and edges of one pixel and
            // less look as the default's do (compared side by side at four times the size on
            // pictures of results), and it takes a fifth less time.
            if (raster) cairo_set_antialias(c, CAIRO_ANTIALIAS_FAST);
            // Pixels: bevelled corners. On lines of a pixel or two a corner cut straight
            // differs from a round one by less than a pixel at its outer edge, while a round
            // one costs cairo a fan of pen edges more at every vertex of every polyline, arc
            // and circle it scan-converts. Ends stay round: a line of no length (an entity
            // smaller than a pixel) shows as the round dot only a round end gives it.
            if (raster) cairo_set_line_join(c, CAIRO_LINE_JOIN_BEVEL);
        },
        0);
}

CairoCanvas::~CairoCanvas() {
    flush();
    worker_->drain();
}

void CairoCanvas::finish(std::function<void(cairo_t*)> last) {
    flush();
    draw(std::move(last), 0);
}

void CairoCanvas::draw(std::function<void(cairo_t*)> f, std::size_t weight) {
    cairo_t* cr = cr_;
    worker_->post([cr, f = std::move(f)] { f(cr); }, weight);
}

void CairoCanvas::strokeGathered(cairo_t* cr, const std::vector<Gathered>& batch) {
    for (const Gathered& g : batch) {
        cairo_new_path(cr);
        for (std::size_t k = 0; k < g.starts.size(); ++k) {
            bool closed = g.starts[k] < 0;
            std::size_t begin = static_cast<std::size_t>(closed ? -g.starts[k] - 1 : g.starts[k]);
            std::size_t end = g.points.size();
            if (k + 1 < g.starts.size())
                end = static_cast<std::size_t>(g.starts[k + 1] < 0 ? -g.starts[k + 1] - 1
                                                                   : g.starts[k + 1]);
            // Each stroke is a sub-path of its own: no join links it to the one before.
            cairo_move_to(cr, g.points[begin].x, g.points[begin].y);
            for (std::size_t i = begin + 1; i < end; ++i)
                cairo_line_to(cr, g.points[i].x, g.points[i].y);
            if (closed) cairo_close_path(cr);
        }
        setColour(cr, g.colour);
        cairo_set_line_width(cr, g.width);
        cairo_stroke(cr);
    }
}

void CairoCanvas::flush() {
    if (used_ == 0) return;
    auto batch = std::make_shared<std::vector<Gathered>>();
    batch->reserve(used_);
    for (std::size_t n = 0; n < used_; ++n) {
        Gathered& g = gathered_[n];
        batch->push_back(std::move(g));
        g.points.clear();
        g.starts.clear();
    }
    draw([batch](cairo_t* c) { strokeGathered(c, *batch); }, gatheredPoints_);
    used_ = 0;
    gatheredPoints_ = 0;
}

void CairoCanvas::setColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void CairoCanvas::path(cairo_t* cr, const std::vector<DevicePoint>& pts) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
}

void CairoCanvas::background(const Rgb& colour) {
    flush();
    draw(
        [colour](cairo_t* c) {
            setColour(c, colour);
            cairo_paint(c);
        },
        0);
}

void CairoCanvas::stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                         double width) {
    if (!gather_) {
        // Drawn inline (a vector surface has no raster thread), so the arguments may be
        // taken by reference.
        draw(
            [&](cairo_t* c) {
                path(c, pts);
                if (closed) cairo_close_path(c);
                setColour(c, colour);
                cairo_set_line_width(c, width);
                cairo_stroke(c);
            },
            pts.size());
        return;
    }
    if (pts.empty()) return;
    Gathered* into = nullptr;
    for (std::size_t n = 0; n < used_ && into == nullptr; ++n)
        if (gathered_[n].colour == colour && gathered_[n].width == width) into = &gathered_[n];
    if (gatheredPoints_ + pts.size() > kGatherPoints ||
        (into == nullptr && used_ == kGatherColours)) {
        flush();
        into = nullptr;
    }
    if (into == nullptr) {
        if (used_ == gathered_.size()) gathered_.emplace_back();
        into = &gathered_[used_++];
        into->colour = colour;
        into->width = width;
    }
    long start = static_cast<long>(into->points.size());
    into->starts.push_back(closed ? -start - 1 : start);
    into->points.insert(into->points.end(), pts.begin(), pts.end());
    gatheredPoints_ += pts.size();
}

void CairoCanvas::strokeDashed(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                               double width, const std::vector<double>& dashes) {
    flush();
    draw(
        [pts, closed, colour, width, dashes](cairo_t* c) {
            path(c, pts);
            if (closed) cairo_close_path(c);
            setColour(c, colour);
            cairo_set_line_width(c, width);
            cairo_set_dash(c, dashes.data(), static_cast<int>(dashes.size()), 0);
            cairo_stroke(c);
            cairo_set_dash(c, nullptr, 0, 0);
        },
        pts.size());
}

void CairoCanvas::fillRings(const std::vector<std::vector<DevicePoint>>& rings, const Rgb& colour) {
    flush();
    std::size_t points = 0;
    for (const auto& ring : rings) points += ring.size();
    draw(
        [rings, colour](cairo_t* c) {
            ringsPath(c, rings);
            setColour(c, colour);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        },
        points);
}

void CairoCanvas::fill(const std::vector<DevicePoint>& pts, const Rgb& colour) {
    flush();
    draw(
        [pts, colour](cairo_t* c) {
            path(c, pts);
            cairo_close_path(c);
            setColour(c, colour);
            cairo_set_line_width(c, 1.0);
            // The outline too, so that a fill seen edge-on still shows.
            cairo_fill_preserve(c);
            cairo_stroke(c);
        },
        pts.size());
}

void CairoCanvas::dot(const DevicePoint& at, double radius, const Rgb& colour) {
    flush();
    draw(
        [at, radius, colour](cairo_t* c) {
            cairo_new_path(c);
            cairo_arc(c, at.x, at.y, radius, 0, 2 * M_PI);
            setColour(c, colour);
            cairo_fill(c);
        },
        1);
}

void CairoCanvas::text(const TextFrame& f, double dx, double dy, double size, double,
                       const std::string& utf8, const Rgb& colour) {
    flush();
    // Letters larger than the largest picture (text far beyond a picture framed to part of
    // a drawing) would put the font engine, and with it the whole picture, in error.
    if (!(size * std::sqrt(std::fabs(f.xx * f.yy - f.xy * f.yx)) < kMaxLetterSize)) return;
    draw(
        [f, dx, dy, size, utf8, colour](cairo_t* c) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, f.xx, f.yx, f.xy, f.yy, f.x0, f.y0);
            cairo_save(c);
            cairo_transform(c, &m);
            cairo_select_font_face(c, kStandInFont, CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(c, size);
            setColour(c, colour);
            cairo_move_to(c, dx, dy);
            cairo_show_text(c, utf8.c_str());
            cairo_new_path(c);
            cairo_restore(c);
        },
        utf8.size());
}

void CairoCanvas::pushClip(const std::vector<std::vector<DevicePoint>>& rings) {
    flush();
    ++clips_;
    std::size_t points = 0;
    for (const auto& ring : rings) points += ring.size();
    draw(
        [rings](cairo_t* c) {
            cairo_save(c);
            ringsPath(c, rings);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        },
        points);
}

void CairoCanvas::popClip() {
    if (clips_ == 0) return;
    flush();
    --clips_;
    draw([](cairo_t* c) { cairo_restore(c); }, 0);
}

}  // namespace mdlx::render

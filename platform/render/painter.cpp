// Drawing on cairo in world coordinates.
#include "render/painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace mdlx::render {
namespace {

// Capital height of the stand-in font as a share of its size.
constexpr double kCapHeight = 0.72;
constexpr double kLineWidth = 1.0;
// The least step between the points of a path, in device units.
constexpr double kMinStep = 0.35;
// Text whose capitals would be lower than this (device units) shows as a line where it
// stands, as displays draw text too small to read.
constexpr double kMinTextHeight = 1.5;

bool finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

Painter::Painter(cairo_t* cr, double width, double height, const AcGePoint3d& min,
                 const AcGePoint3d& max)
    : cr_(cr), width_(width), height_(height) {
    double w = max.x - min.x, h = max.y - min.y;
    if (!(w > 0)) w = 0;
    if (!(h > 0)) h = 0;
    if (w == 0 && h == 0) w = h = 1;
    double usable = 0.96;
    scale_ = std::min(w > 0 ? width * usable / w : 1e300, h > 0 ? height * usable / h : 1e300);
    cx_ = (min.x + max.x) / 2;
    cy_ = (min.y + max.y) / 2;
    cairo_set_line_width(cr_, kLineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Painter::background() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
}

void Painter::toDevice(const AcGePoint3d& p, double& x, double& y) const {
    x = width_ / 2 + (p.x - cx_) * scale_;
    y = height_ / 2 - (p.y - cy_) * scale_;
}

void Painter::viewBounds(AcGePoint3d& min, AcGePoint3d& max) const {
    min = AcGePoint3d(cx_ - width_ / 2 / scale_, cy_ - height_ / 2 / scale_, 0);
    max = AcGePoint3d(cx_ + width_ / 2 / scale_, cy_ + height_ / 2 / scale_, 0);
}

void Painter::setColour(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

bool Painter::path(const std::vector<AcGePoint3d>& pts) {
    if (pts.empty()) return false;
    for (const auto& p : pts)
        if (!finite(p)) return false;
    cairo_new_path(cr_);
    // Points closer than a fraction of a pixel to the last one drawn add nothing to the
    // picture but work and file size: they are left out (the last point never is).
    double lastX = 0, lastY = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        double x, y;
        toDevice(pts[i], x, y);
        if (i == 0) {
            cairo_move_to(cr_, x, y);
        } else if (i + 1 == pts.size() || std::fabs(x - lastX) + std::fabs(y - lastY) >= kMinStep) {
            cairo_line_to(cr_, x, y);
        } else {
            continue;
        }
        lastX = x;
        lastY = y;
    }
    return true;
}

bool Painter::polyline(const std::vector<AcGePoint3d>& pts, bool closed, const Rgb& colour) {
    if (!path(pts)) return false;
    if (closed) cairo_close_path(cr_);
    setColour(colour);
    // Dashes shorter than a pixel in all would only grey the line: it is drawn whole.
    double period = 0;
    for (double d : stroke_.dashes) period += d;
    bool dashed = !stroke_.dashes.empty() && period * scale_ >= 2;
    if (!dashed && stroke_.width == kLineWidth) {
        cairo_stroke(cr_);
        return true;
    }
    cairo_save(cr_);
    cairo_set_line_width(cr_, stroke_.width > 0 ? stroke_.width : kLineWidth);
    if (dashed) {
        std::vector<double> device(stroke_.dashes);
        for (double& d : device) d *= scale_;
        cairo_set_dash(cr_, device.data(), static_cast<int>(device.size()), 0);
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
    return true;
}

bool Painter::fill(const std::vector<AcGePoint3d>& pts, const Rgb& colour) {
    if (!path(pts)) return false;
    cairo_close_path(cr_);
    setColour(colour);
    // The outline too, so that a fill seen edge-on still shows.
    cairo_fill_preserve(cr_);
    cairo_stroke(cr_);
    return true;
}

bool Painter::fillRings(const std::vector<std::vector<AcGePoint3d>>& rings, const Rgb& colour) {
    bool any = false;
    for (const auto& ring : rings)
        for (const auto& p : ring)
            if (!finite(p)) return false;
    cairo_new_path(cr_);
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            double x, y;
            toDevice(ring[i], x, y);
            if (i == 0)
                cairo_move_to(cr_, x, y);
            else
                cairo_line_to(cr_, x, y);
        }
        cairo_close_path(cr_);
        any = true;
    }
    if (!any) return false;
    setColour(colour);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    return true;
}

bool Painter::dot(const AcGePoint3d& p, const Rgb& colour) {
    if (!finite(p)) return false;
    double x, y;
    toDevice(p, x, y);
    cairo_new_path(cr_);
    cairo_arc(cr_, x, y, 1.5, 0, 2 * M_PI);
    setColour(colour);
    cairo_fill(cr_);
    return true;
}

double Painter::textWidth(const std::string& utf8, double height) {
    std::string s = validUtf8(utf8);
    if (!(height > 0) || !std::isfinite(height) || s.empty()) return 0;
    // Measured at a fixed size and scaled: extents at tiny sizes are rounded.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 100.0);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_restore(cr_);
    return ext.x_advance / 100.0 * height / kCapHeight;
}

bool Painter::text(const AcGePoint3d& origin, const AcGeVector3d& xdir, const AcGeVector3d& ydir,
                   const std::string& utf8, double height, TextAlign align, const Rgb& colour) {
    std::string s = validUtf8(utf8);
    if (s.empty()) return true;
    if (!finite(origin) || !(height > 0) || !std::isfinite(height)) return false;
    double ox, oy;
    toDevice(origin, ox, oy);
    // The text frame in device units: x along the text, y downwards on the page (cairo's
    // glyph space), i.e. against the text's up direction.
    cairo_matrix_t m;
    cairo_matrix_init(&m, xdir.x * scale_, -xdir.y * scale_, -ydir.x * scale_, ydir.y * scale_,
                      ox, oy);
    double det = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-18 || std::fabs(det) > 1e18) return false;
    double deviceHeight = height * scale_ * std::hypot(ydir.x, ydir.y);
    bool tiny = deviceHeight < kMinTextHeight;
    // Too small to read: its length is estimated from the number of characters instead of
    // measured with the font.
    double width = tiny ? 0.6 * height * static_cast<double>(s.size()) : textWidth(s, height);
    double dx = align.horizontal == 1 ? -width / 2 : align.horizontal == 2 ? -width : 0;
    double dy = align.vertical == 2 ? height / 2 : align.vertical == 3 ? height : 0;
    if (align.vertical == 1) dy = -0.3 * height;  // the descender below the baseline
    if (tiny) {
        // Along the middle of the lower-case letters, a third of the height up.
        cairo_save(cr_);
        cairo_transform(cr_, &m);
        cairo_new_path(cr_);
        cairo_move_to(cr_, dx, dy - height / 3);
        cairo_line_to(cr_, dx + width, dy - height / 3);
        cairo_restore(cr_);
        setColour(colour);
        cairo_stroke(cr_);
        return true;
    }
    cairo_save(cr_);
    cairo_transform(cr_, &m);
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, height / kCapHeight);
    setColour(colour);
    cairo_move_to(cr_, dx, dy);
    cairo_show_text(cr_, s.c_str());
    cairo_new_path(cr_);
    cairo_restore(cr_);
    return true;
}

std::string validUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= in.size() && c != 0;
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (ok && len == 2) ok = c >= 0xC2;
        if (ok && len == 3) {
            unsigned cp = ((c & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F);
            ok = cp >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok && len == 4) {
            unsigned cp = ((c & 0x07) << 18) | ((in[i + 1] & 0x3F) << 12);
            ok = cp >= 0x10000 && cp <= 0x10FFFF;
        }
        if (ok && c >= 0x20) {
            out.append(in, i, len);
            i += len;
        } else {
            if (c == '\t')
                out += ' ';
            else if (c >= 0x20)
                out += '?';  // control characters are dropped
            ++i;
        }
    }
    return out;
}

}  // namespace mdlx::render

// World geometry mapped to device units and checked before any back end sees it.
#include "render/painter.h"

#include <algorithm>
#include <cmath>

#include "render/text_metrics.h"

namespace mdlx::render {
namespace {

constexpr double kLineWidth = 1.0;
constexpr double kDotRadius = 1.5;
// The least step between the points of a path, in device units.
constexpr double kMinStep = 0.35;
// Text whose capitals would be lower than this (device units) shows as a line where it
// stands, as displays draw text too small to read.
constexpr double kMinTextHeight = 1.5;

bool finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

Painter::Painter(Canvas& canvas, double width, double height, const AcGePoint3d& min,
                 const AcGePoint3d& max)
    : canvas_(canvas), width_(width), height_(height) {
    double w = max.x - min.x, h = max.y - min.y;
    if (!(w > 0)) w = 0;
    if (!(h > 0)) h = 0;
    if (w == 0 && h == 0) w = h = 1;
    double usable = 0.96;
    scale_ = std::min(w > 0 ? width * usable / w : 1e300, h > 0 ? height * usable / h : 1e300);
    cx_ = (min.x + max.x) / 2;
    cy_ = (min.y + max.y) / 2;
}

void Painter::background() { canvas_.background(Rgb{1, 1, 1}); }

void Painter::toDevice(const AcGePoint3d& p, double& x, double& y) const {
    x = width_ / 2 + (p.x - cx_) * scale_;
    y = height_ / 2 - (p.y - cy_) * scale_;
}

bool Painter::path(const std::vector<AcGePoint3d>& pts) {
    if (pts.empty()) return false;
    device_.clear();
    for (const auto& p : pts) {
        if (!finite(p)) return false;
        DevicePoint d;
        toDevice(p, d.x, d.y);
        // Far outside the picture a point is only a direction: keep it finite for the back
        // ends (a world extent of 1e300 would overflow their arithmetic).
        if (!std::isfinite(d.x) || !std::isfinite(d.y)) return false;
        device_.push_back(d);
    }
    // Points closer than a fraction of a pixel to the last one kept add nothing to the
    // picture but work and file size: they are left out (the last point never is).
    std::size_t kept = 1;
    for (std::size_t i = 1; i < device_.size(); ++i) {
        const DevicePoint& last = device_[kept - 1];
        if (i + 1 == device_.size() ||
            std::fabs(device_[i].x - last.x) + std::fabs(device_[i].y - last.y) >= kMinStep)
            device_[kept++] = device_[i];
    }
    device_.resize(kept);
    return true;
}

void Painter::viewBounds(AcGePoint3d& min, AcGePoint3d& max) const {
    min = AcGePoint3d(cx_ - width_ / 2 / scale_, cy_ - height_ / 2 / scale_, 0);
    max = AcGePoint3d(cx_ + width_ / 2 / scale_, cy_ + height_ / 2 / scale_, 0);
}

bool Painter::fillRings(const std::vector<std::vector<AcGePoint3d>>& rings, const Rgb& colour) {
    std::vector<std::vector<DevicePoint>> device;
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        if (!path(ring)) return false;
        device.push_back(device_);
    }
    if (device.empty()) return false;
    canvas_.fillRings(device, shade(colour));
    return true;
}

bool Painter::polyline(const std::vector<AcGePoint3d>& pts, bool closed, const Rgb& colour) {
    if (!path(pts)) return false;
    double width = stroke_.width > 0 ? stroke_.width : kLineWidth;
    // Dashes shorter than two pixels in all would only grey the line: it is drawn whole.
    double period = 0;
    for (double d : stroke_.dashes) period += d;
    if (stroke_.dashes.empty() || !(period * scale_ >= 2)) {
        canvas_.stroke(device_, closed, shade(colour), width);
        return true;
    }
    std::vector<double> dashes(stroke_.dashes);
    for (double& d : dashes) d *= scale_;
    canvas_.strokeDashed(device_, closed, shade(colour), width, dashes);
    return true;
}

bool Painter::fill(const std::vector<AcGePoint3d>& pts, const Rgb& colour) {
    if (!path(pts)) return false;
    canvas_.fill(device_, shade(colour));
    return true;
}

bool Painter::pushClip(const std::vector<std::vector<AcGePoint3d>>& rings) {
    std::vector<std::vector<DevicePoint>> device;
    for (const auto& ring : rings) {
        if (!path(ring) || device_.size() < 3) return false;
        device.push_back(device_);
    }
    if (device.empty()) return false;
    canvas_.pushClip(device);
    return true;
}

bool Painter::dot(const AcGePoint3d& p, const Rgb& colour) {
    if (!finite(p)) return false;
    DevicePoint d;
    toDevice(p, d.x, d.y);
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return false;
    canvas_.dot(d, kDotRadius, shade(colour));
    return true;
}

double Painter::textWidth(const std::string& utf8, double height) {
    std::string s = validUtf8(utf8);
    if (!(height > 0) || !std::isfinite(height) || s.empty()) return 0;
    return standInAdvance(s) * height / kCapHeight;
}

bool Painter::text(const AcGePoint3d& origin, const AcGeVector3d& xdir, const AcGeVector3d& ydir,
                   const std::string& utf8, double height, TextAlign align, const Rgb& colour) {
    std::string s = validUtf8(utf8);
    if (s.empty()) return true;
    if (!finite(origin) || !(height > 0) || !std::isfinite(height)) return false;
    double ox, oy;
    toDevice(origin, ox, oy);
    // The text frame in device units: x along the text, y downwards on the page (glyph
    // space), i.e. against the text's up direction.
    TextFrame m{xdir.x * scale_, -xdir.y * scale_, -ydir.x * scale_, ydir.y * scale_, ox, oy};
    double det = m.xx * m.yy - m.xy * m.yx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-18 || std::fabs(det) > 1e18) return false;
    if (!std::isfinite(ox) || !std::isfinite(oy)) return false;
    bool tiny = height * scale_ * std::hypot(ydir.x, ydir.y) < kMinTextHeight;
    // Too small to read: its length is estimated from the number of characters instead of
    // measured.
    double width = tiny ? 0.6 * height * static_cast<double>(s.size()) : textWidth(s, height);
    double dx = align.horizontal == 1 ? -width / 2 : align.horizontal == 2 ? -width : 0;
    double dy = align.vertical == 2 ? height / 2 : align.vertical == 3 ? height : 0;
    if (align.vertical == 1) dy = -0.3 * height;  // the descender below the baseline
    if (tiny) {
        // Along the middle of the lower-case letters, a third of the height up.
        double y = dy - height / 3;
        auto at = [&](double gx) {
            return DevicePoint{m.xx * gx + m.xy * y + m.x0, m.yx * gx + m.yy * y + m.y0};
        };
        canvas_.stroke({at(dx), at(dx + width)}, false, shade(colour), kLineWidth);
        return true;
    }
    canvas_.text(m, dx, dy, height / kCapHeight, width, s, shade(colour));
    return true;
}

std::string validUtf8(const std::string& in) {
    // Nearly every text of a drawing is printable ASCII, which stays as it is: checked in one
    // pass before any byte is looked at for what it starts.
    if (std::all_of(in.begin(), in.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
        }))
        return in;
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

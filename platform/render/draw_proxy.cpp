// Proxy entities (ACAD_PROXY_ENTITY) through their proxy graphics: the little metafile the
// program that made the entity saved with it, so that readers without that program can
// show it. The graphics are a byte stream (group 92 or 160 gives its size, groups 310 its
// bytes): a count of records, each its size, its type and its data, little-endian.
// Circles, arcs, polylines, polygons, shells (as the edges of their faces) and text are
// drawn, with the colours and fill switches that come before them; records of other types
// (lightweight polylines, which are bit-packed, and transformations) are left out, and an
// entity with such records is counted under "ACAD_PROXY_ENTITY (partly)".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arx/objects/group_list.h"
#include "arx/view/view_geometry.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// Little-endian reads that stop, rather than run past the end, on a short stream.
class Bytes {
public:
    Bytes(const std::vector<unsigned char>& b, std::size_t begin, std::size_t end)
        : b_(b), pos_(begin), end_(std::min(end, b.size())) {}
    bool ok() const { return ok_; }
    std::int32_t i32() {
        std::int32_t v = 0;
        take(&v, 4);
        return v;
    }
    double f64() {
        double v = 0;
        take(&v, 8);
        return std::isfinite(v) ? v : (ok_ = false, 0.0);
    }
    AcGePoint3d point() {
        double x = f64(), y = f64(), z = f64();
        return AcGePoint3d(x, y, z);
    }
    AcGeVector3d vector() {
        double x = f64(), y = f64(), z = f64();
        return AcGeVector3d(x, y, z);
    }
    // A string of bytes ended by a zero byte, padded to four bytes.
    std::string bytes() {
        std::string s;
        std::size_t start = pos_;
        while (pos_ < end_ && b_[pos_] != 0) s += static_cast<char>(b_[pos_++]);
        ++pos_;
        pos_ = start + (pos_ - start + 3) / 4 * 4;
        if (pos_ > end_) ok_ = false;
        return s;
    }
    // A UTF-16 string ended by a zero unit, padded to four bytes, as UTF-8.
    std::string utf16() {
        std::string s;
        std::size_t start = pos_;
        while (pos_ + 1 < end_) {
            unsigned cp = b_[pos_] | (b_[pos_ + 1] << 8);
            pos_ += 2;
            if (cp == 0) break;
            if (cp < 0x80) {
                s += static_cast<char>(cp);
            } else if (cp < 0x800) {
                s += static_cast<char>(0xC0 | (cp >> 6));
                s += static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                s += '?';  // surrogates: the stand-in font shows none of those planes
            } else {
                s += static_cast<char>(0xE0 | (cp >> 12));
                s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        pos_ = start + (pos_ - start + 3) / 4 * 4;
        if (pos_ > end_) ok_ = false;
        return s;
    }

private:
    void take(void* out, std::size_t n) {
        if (!ok_ || pos_ + n > end_) {
            ok_ = false;
            return;
        }
        std::memcpy(out, &b_[pos_], n);  // the stream is little-endian, as this machine
        pos_ += n;
    }
    const std::vector<unsigned char>& b_;
    std::size_t pos_, end_;
    bool ok_ = true;
};

// The bytes of the proxy graphics: the 310 groups that follow the size group (92 or 160),
// up to that size.
std::vector<unsigned char> graphicsOf(const arx::GroupList& g) {
    std::vector<unsigned char> out;
    const auto& items = g.items();
    long long size = -1;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        int c = items[i].code;
        if (size < 0 && (c == 92 || c == 160)) {
            size = std::atoll(items[i].value.c_str());
        } else if (size >= 0 && c == 310) {
            const std::string& hex = items[i].value;
            for (std::size_t k = 0; k + 1 < hex.size() &&
                                    out.size() < static_cast<std::size_t>(size);
                 k += 2)
                out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(k, 2), nullptr, 16)));
        } else if (size >= 0 && c != 310) {
            break;
        }
    }
    return out;
}

// The circle through three points: false when they are on one line.
bool circleThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                   AcGePoint3d& centre, double& r) {
    double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (!(std::fabs(d) > 1e-300)) return false;
    double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    centre = AcGePoint3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                         (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z);
    r = std::hypot(a.x - centre.x, a.y - centre.y);
    return std::isfinite(r);
}

// The points of a circular arc around `centre` in the plane of `normal`, from the direction
// `start` through `sweep` radians.
std::vector<AcGePoint3d> arcIn(const AcGePoint3d& centre, double r, const AcGeVector3d& normal,
                               const AcGeVector3d& start, double sweep) {
    AcGeVector3d u = arx::view::normalized(start);
    if (!(u.length() > 0)) u = AcGeVector3d(1, 0, 0);
    AcGeVector3d v = arx::view::normalized(arx::view::cross(arx::view::normalized(normal), u));
    if (!(v.length() > 0)) v = AcGeVector3d(-u.y, u.x, 0);
    std::vector<AcGePoint3d> out;
    ellipsePoints(out, centre, AcGeVector3d(u.x * r, u.y * r, u.z * r),
                  AcGeVector3d(v.x * r, v.y * r, v.z * r), 0, sweep);
    return out;
}

struct Pen {
    Scene& s;
    const Xform& toWorld;
    Rgb colour;
    bool fill = false;
    bool any = false;
    void lines(std::vector<AcGePoint3d> pts, bool closed) {
        if (pts.size() < 2) return;
        for (auto& p : pts) p = toWorld.apply(p);
        if (fill && closed && pts.size() >= 3) any = s.painter.fill(pts, colour) || any;
        any = s.painter.polyline(pts, closed, colour) || any;
    }
    void text(const AcGePoint3d& at, const AcGeVector3d& normal, const AcGeVector3d& dir,
              const std::string& utf8, double height, double widthFactor) {
        AcGeVector3d x = arx::view::normalized(dir);
        if (!(x.length() > 0)) x = AcGeVector3d(1, 0, 0);
        AcGeVector3d y = arx::view::normalized(arx::view::cross(arx::view::normalized(normal), x));
        if (!(y.length() > 0)) y = AcGeVector3d(-x.y, x.x, 0);
        if (!(widthFactor > 0)) widthFactor = 1;
        AcGeVector3d xs(x.x * widthFactor, x.y * widthFactor, x.z * widthFactor);
        any = s.painter.text(toWorld.apply(at), toWorld.applyVector(xs), toWorld.applyVector(y),
                             utf8, height, TextAlign{}, colour) ||
              any;
    }
};

}  // namespace

bool drawProxy(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    std::vector<unsigned char> data = graphicsOf(g);
    if (data.size() < 8) return false;
    Bytes head(data, 0, data.size());
    head.i32();  // the size of the whole stream
    std::int32_t count = head.i32();
    Pen pen{s, toWorld, colour};
    bool leftOut = false;
    std::size_t pos = 8;
    for (std::int32_t n = 0; n < count && pos + 8 <= data.size(); ++n) {
        Bytes rec(data, pos, data.size());
        std::int32_t size = rec.i32(), type = rec.i32();
        if (size < 8 || pos + static_cast<std::size_t>(size) > data.size()) break;
        Bytes r(data, pos + 8, pos + static_cast<std::size_t>(size));
        pos += static_cast<std::size_t>(size);
        switch (type) {
            case 2: {  // circle: centre, radius, normal
                AcGePoint3d c = r.point();
                double rad = r.f64();
                AcGeVector3d nrm = r.vector();
                if (r.ok()) pen.lines(arcIn(c, rad, nrm, AcGeVector3d(1, 0, 0), 2 * kPi), true);
                break;
            }
            case 3: {  // circle through three points
                AcGePoint3d a = r.point(), b = r.point(), c = r.point(), centre;
                double rad;
                if (r.ok() && circleThrough(a, b, c, centre, rad))
                    pen.lines(arcIn(centre, rad, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 2 * kPi),
                              true);
                break;
            }
            case 4: {  // arc: centre, radius, normal, start direction, sweep, kind
                AcGePoint3d c = r.point();
                double rad = r.f64();
                AcGeVector3d nrm = r.vector(), start = r.vector();
                double sweep = r.f64();
                if (r.ok()) pen.lines(arcIn(c, rad, nrm, start, sweep), false);
                break;
            }
            case 5: {  // arc through three points
                AcGePoint3d a = r.point(), b = r.point(), c = r.point(), centre;
                double rad;
                if (!r.ok() || !circleThrough(a, b, c, centre, rad)) break;
                double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
                double a1 = std::atan2(c.y - centre.y, c.x - centre.x);
                double am = std::atan2(b.y - centre.y, b.x - centre.x);
                auto ccw = [](double from, double to) {
                    double d = std::fmod(to - from, 2 * kPi);
                    return d < 0 ? d + 2 * kPi : d;
                };
                double sweep = ccw(a0, a1);
                if (ccw(a0, am) > sweep) sweep -= 2 * kPi;  // through b the other way round
                std::vector<AcGePoint3d> pts{a};
                arcPoints(pts, centre.x, centre.y, centre.z, rad, a0, sweep);
                pen.lines(pts, false);
                break;
            }
            case 6:    // polyline
            case 7:    // polygon
            case 32: {  // polyline with a normal
                std::int32_t k = r.i32();
                std::vector<AcGePoint3d> pts;
                for (std::int32_t i = 0; i < k && r.ok(); ++i) pts.push_back(r.point());
                if (r.ok()) pen.lines(pts, type == 7);
                break;
            }
            case 9: {  // shell: vertices, then faces as a count and that many vertex numbers
                std::int32_t nv = r.i32();
                std::vector<AcGePoint3d> verts;
                for (std::int32_t i = 0; i < nv && r.ok(); ++i) verts.push_back(r.point());
                std::int32_t entries = r.i32();
                for (std::int32_t read = 0; read < entries && r.ok();) {
                    std::int32_t edges = std::abs(r.i32());
                    read += 1 + edges;
                    std::vector<AcGePoint3d> face;
                    for (std::int32_t e = 0; e < edges && r.ok(); ++e) {
                        std::int32_t at = r.i32();
                        if (at >= 0 && at < static_cast<std::int32_t>(verts.size()))
                            face.push_back(verts[static_cast<std::size_t>(at)]);
                    }
                    if (r.ok()) pen.lines(face, true);
                }
                break;
            }
            case 10:    // text: position, normal, direction, height, width factor, oblique, text
            case 36: {  // the same in UTF-16
                AcGePoint3d at = r.point();
                AcGeVector3d nrm = r.vector(), dir = r.vector();
                double h = r.f64(), wf = r.f64();
                r.f64();
                std::string t = type == 10 ? r.bytes() : r.utf16();
                if (r.ok()) pen.text(at, nrm, dir, t, h, wf);
                break;
            }
            case 11:    // text: position, normal, direction, text, two counts, height, width...
            case 38: {  // the same in UTF-16
                AcGePoint3d at = r.point();
                AcGeVector3d nrm = r.vector(), dir = r.vector();
                std::string t = type == 11 ? r.bytes() : r.utf16();
                r.i32();
                r.i32();
                double h = r.f64(), wf = r.f64();
                if (r.ok()) pen.text(at, nrm, dir, t, h, wf);
                break;
            }
            case 14: {  // colour index: by block (0) and by layer (256) keep the entity's
                std::int32_t index = r.i32();
                pen.colour = index >= 1 && index <= 255 ? aciOnLight(index) : colour;
                break;
            }
            case 22: {  // true colour: its method in the high byte, 0xC2 for RGB
                std::uint32_t v = static_cast<std::uint32_t>(r.i32());
                if ((v >> 24) == 0xC2) pen.colour = trueColourOnLight(v & 0xFFFFFF);
                break;
            }
            case 20:  // fill switch
                pen.fill = r.i32() != 0;
                break;
            // Attributes that change nothing in a plan picture of thin lines: extents, layer,
            // linetype, marker, lineweight, linetype scale, thickness, plot style, material,
            // mapper, and the unknown 51.
            case 1: case 16: case 18: case 19: case 23: case 24: case 25: case 26: case 34:
            case 35: case 51:
                break;
            default:
                leftOut = true;
                break;
        }
    }
    if (leftOut && pen.any) ++s.skipped["ACAD_PROXY_ENTITY (partly)"];
    return pen.any;
}

}  // namespace mdlx::render

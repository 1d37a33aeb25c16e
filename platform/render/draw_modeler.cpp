// Regions, 3D solids, bodies and surfaces: their shape is solid-modeller data that only a
// modeller can evaluate in full. Where a drawing holds that data as text (releases 13 to
// 2010 keep it in groups 1 and 3, each character turned by 159 - c), the edges whose
// curves are straight lines or circles and ellipses are drawn from it, as the wires of the
// shape; edges on other curves (splines, intersections) are left out and the entity is
// counted under "<type> (partly)". Later releases keep the data in a binary form outside the
// entity: such an entity is not drawn and is counted as skipped.
//
// The text is a list of records ended by "#": a name and fields, "$n" pointing at record n.
// An edge points at its start and end vertex, each vertex at a point, and the edge at its
// curve; a straight edge runs from vertex to vertex, an elliptical one along its ellipse,
// counter-clockwise about the ellipse's normal unless the edge is reversed. A body may
// point at a transform that places it.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "arx/objects/group_list.h"
#include "arx/view/view_geometry.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/scene.h"

namespace mdlx::render {
namespace {

// The decoded lines of the modeller text: group 1 starts a line, group 3 continues it.
std::vector<std::string> modelerLines(const arx::GroupList& g) {
    std::vector<std::string> lines;
    const auto& items = g.items();
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        int c = items[i].code;
        if (c != 1 && c != 3) continue;
        if (c == 1 || lines.empty()) lines.emplace_back();
        const std::string& v = items[i].value;
        for (std::size_t k = 0; k < v.size(); ++k) {
            unsigned char ch = static_cast<unsigned char>(v[k]);
            if (ch <= 32 || ch >= 159) {
                lines.back() += static_cast<char>(ch);
                continue;
            }
            char d = static_cast<char>(159 - ch);
            lines.back() += d;
            // An encoded '^' is written with a space after it.
            if (ch == '^' && k + 1 < v.size() && v[k + 1] == ' ') ++k;
        }
    }
    return lines;
}

struct Record {
    std::string name;
    std::vector<std::string> fields;
};

bool isPointer(const std::string& t) { return t.size() > 1 && t[0] == '$'; }
long pointerOf(const std::string& t) { return std::atol(t.c_str() + 1); }

bool isNumber(const std::string& t) {
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return !t.empty() && end == t.c_str() + t.size();
}

class Model {
public:
    explicit Model(const std::vector<std::string>& lines) {
        std::size_t first = 0;
        if (!lines.empty()) version_ = std::atol(lines[0].c_str());
        // The header: the version line, then (from release 2000) the product and the
        // tolerances; records start with a name.
        while (first < lines.size() &&
               (lines[first].empty() || !std::isalpha(static_cast<unsigned char>(lines[first][0]))))
            ++first;
        std::string text;
        for (std::size_t i = first; i < lines.size(); ++i) text += lines[i] + " ";
        std::istringstream in(text);
        Record r;
        for (std::string t; in >> t;) {
            if (t == "#") {
                if (!r.name.empty()) records_.push_back(std::move(r));
                r = Record();
            } else if (r.name.empty()) {
                if (t.rfind("End-of-", 0) == 0) break;
                // A record may open with its own number ("-12 edge ..."); numbering follows
                // the order anyway.
                if (!(t[0] == '-' && isNumber(t))) r.name = t;
            } else {
                r.fields.push_back(t);
            }
        }
    }
    bool empty() const { return records_.empty(); }
    const std::vector<Record>& records() const { return records_; }
    const Record* at(long i) const {
        return i >= 0 && static_cast<std::size_t>(i) < records_.size() ? &records_[i] : nullptr;
    }
    // The numbers of a record after its attribute pointer (and, from version 7, the two
    // fields that follow it).
    std::vector<double> numbers(const Record& r) const {
        std::vector<double> out;
        std::size_t skip = version_ >= 700 ? 3 : 1;
        for (std::size_t i = skip; i < r.fields.size(); ++i) {
            const std::string& t = r.fields[i];
            if (isPointer(t)) continue;
            if (!isNumber(t)) break;
            out.push_back(std::atof(t.c_str()));
        }
        return out;
    }
    // The point a vertex record stands at.
    bool vertexPoint(long i, AcGePoint3d& p) const {
        const Record* v = at(i);
        if (v == nullptr || v->name != "vertex") return false;
        for (const std::string& t : v->fields) {
            if (!isPointer(t)) continue;
            const Record* pt = at(pointerOf(t));
            if (pt == nullptr || pt->name != "point") continue;
            std::vector<double> xyz = numbers(*pt);
            if (xyz.size() < 3) return false;
            p = AcGePoint3d(xyz[0], xyz[1], xyz[2]);
            return true;
        }
        return false;
    }

private:
    long version_ = 0;
    std::vector<Record> records_;
};

AcGeVector3d sub(const AcGePoint3d& a, const AcGePoint3d& b) {
    return AcGeVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
double dot(const AcGeVector3d& a, const AcGeVector3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The points of the elliptical edge from `from` to `to` (whole when they meet) on the
// ellipse of numbers c(3) n(3) major(3) ratio.
bool ellipseEdge(const std::vector<double>& e, const AcGePoint3d& from, const AcGePoint3d& to,
                 bool whole, bool reversed, std::vector<AcGePoint3d>& out) {
    if (e.size() < 10) return false;
    AcGePoint3d c(e[0], e[1], e[2]);
    AcGeVector3d n = arx::view::normalized(AcGeVector3d(e[3], e[4], e[5]));
    AcGeVector3d major(e[6], e[7], e[8]);
    double ratio = e[9], a = major.length();
    if (!(a > 0) || !(n.length() > 0) || !(ratio > 0)) return false;
    AcGeVector3d v = arx::view::cross(n, major);
    AcGeVector3d minor(v.x * ratio, v.y * ratio, v.z * ratio);
    double b = minor.length();
    auto param = [&](const AcGePoint3d& p) {
        AcGeVector3d d = sub(p, c);
        return std::atan2(dot(d, minor) / (b * b), dot(d, major) / (a * a));
    };
    double t0 = param(reversed ? to : from), t1 = param(reversed ? from : to);
    double sweep = whole ? 2 * kPi : std::fmod(t1 - t0 + 4 * kPi, 2 * kPi);
    if (!whole && sweep < 1e-12) sweep = 2 * kPi;
    ellipsePoints(out, c, major, minor, t0, sweep);
    return true;
}

}  // namespace

bool drawModelerGeometry(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                         const Xform& toWorld, const Rgb& colour) {
    Model model(modelerLines(g));
    if (model.empty()) return false;  // binary modeller data, outside the entity
    // The placement of the body: a 3 x 3 matrix by rows, a translation and a scale.
    Xform place;
    for (const Record& r : model.records()) {
        if (r.name != "transform") continue;
        std::vector<double> t = model.numbers(r);
        if (t.size() < 13) break;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) place.m[i][j] = t[j * 3 + i] * t[12];
            place.m[i][3] = t[9 + i];
        }
        break;
    }
    Xform f = toWorld.then(place);
    bool any = false, leftOut = false;
    for (const Record& edge : model.records()) {
        if (edge.name != "edge") continue;
        std::vector<long> vertices;
        const Record* curve = nullptr;
        bool reversed = false;
        for (std::size_t i = 0; i < edge.fields.size(); ++i) {
            const std::string& t = edge.fields[i];
            if (!isPointer(t)) continue;
            const Record* r = model.at(pointerOf(t));
            if (r == nullptr) continue;
            if (r->name == "vertex" && vertices.size() < 2) vertices.push_back(pointerOf(t));
            std::size_t dash = r->name.rfind("-curve");
            if (curve == nullptr && dash != std::string::npos && dash + 6 == r->name.size()) {
                curve = r;
                if (i + 1 < edge.fields.size())
                    reversed = edge.fields[i + 1] == "reversed" || edge.fields[i + 1] == "1";
            }
        }
        AcGePoint3d a, b;
        if (curve == nullptr || vertices.size() < 2 || !model.vertexPoint(vertices[0], a) ||
            !model.vertexPoint(vertices[1], b)) {
            leftOut = true;
            continue;
        }
        std::vector<AcGePoint3d> pts;
        if (curve->name == "straight-curve") {
            pts = {a, b};
        } else if (curve->name != "ellipse-curve" ||
                   !ellipseEdge(model.numbers(*curve), a, b, vertices[0] == vertices[1], reversed,
                                pts)) {
            leftOut = true;
            continue;
        }
        for (auto& p : pts) p = f.apply(p);
        any = s.painter.polyline(pts, false, colour) || any;
    }
    if (any && leftOut) ++s.skipped[g.type() + " (partly)"];
    return any;
}

}  // namespace mdlx::render

// Feature control frames (TOLERANCE) as the host draws them: each line of the text ("^J"
// apart) a row of boxes, one per compartment ("%%v" apart) that holds something, with the
// geometric characteristic symbols ({\Fgdt;x}) drawn as their line figures and the values
// as text. The text height and the gap come from the frame's dimension style (group 3),
// else from the drawing's dimension settings; the insertion point is the left end of the
// middle of the first row.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/view/view_geometry.h"
#include "render/angles.h"
#include "render/curve_points.h"
#include "render/dimension_marks.h"
#include "render/scene.h"
#include "render/text_codes.h"

namespace mdlx::render {
namespace {

// A run of a compartment: a symbol of the symbol font, or text.
struct Run {
    bool symbol = false;
    std::string text;  // the symbol's letter, or plain text
};

// The runs of one compartment: "{\Fgdt;j}" and "\Fgdt;j" are symbols, the rest text.
std::vector<Run> runsOf(const std::string& cell) {
    std::vector<Run> runs;
    std::string text;
    auto flush = [&] {
        if (!text.empty()) runs.push_back({false, plainText(text)});
        text.clear();
    };
    for (std::size_t i = 0; i < cell.size();) {
        if (cell.compare(i, 6, "\\Fgdt;") == 0 || cell.compare(i, 6, "\\fgdt;") == 0) {
            flush();
            i += 6;
            while (i < cell.size() && cell[i] != '}') runs.push_back({true, std::string(1, cell[i++])});
            continue;
        }
        if (cell[i] == '{' || cell[i] == '}') {
            ++i;
            continue;
        }
        text += cell[i++];
    }
    flush();
    return runs;
}

std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size())
        parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

// Lines of a symbol in its cell [0, 1] x [-0.5, 0.5] (x along the text, y up).
using Figure = std::vector<std::vector<std::pair<double, double>>>;

std::vector<std::pair<double, double>> circle(double cx, double cy, double r) {
    std::vector<AcGePoint3d> pts{AcGePoint3d(cx + r, cy, 0)};
    arcPoints(pts, cx, cy, 0, r, 0, 2 * kPi);
    std::vector<std::pair<double, double>> out;
    for (const auto& p : pts) out.emplace_back(p.x, p.y);
    return out;
}

std::vector<std::pair<double, double>> arc(double cx, double cy, double r, double a0,
                                           double sweep) {
    std::vector<AcGePoint3d> pts{
        AcGePoint3d(cx + r * std::cos(a0), cy + r * std::sin(a0), 0)};
    arcPoints(pts, cx, cy, 0, r, a0, sweep);
    std::vector<std::pair<double, double>> out;
    for (const auto& p : pts) out.emplace_back(p.x, p.y);
    return out;
}

// The figure of symbol letter `c`; empty for a letter without one (drawn as the letter).
Figure figure(char c) {
    switch (c) {
        case 'a': return {{{0.15, -0.35}, {0.85, -0.35}}, {{0.15, -0.35}, {0.75, 0.35}}};  // angularity
        case 'b': return {{{0.15, -0.35}, {0.85, -0.35}}, {{0.5, -0.35}, {0.5, 0.4}}};  // perpendicularity
        case 'c': return {{{0.1, -0.25}, {0.65, -0.25}, {0.9, 0.25}, {0.35, 0.25}, {0.1, -0.25}}};  // flatness
        case 'd': {  // profile of a surface
            Figure f{arc(0.5, -0.2, 0.35, 0, kPi)};
            f.push_back({{0.15, -0.2}, {0.85, -0.2}});
            return f;
        }
        case 'e': return {circle(0.5, 0, 0.35)};  // circularity
        case 'f': return {{{0.15, -0.35}, {0.5, 0.35}}, {{0.5, -0.35}, {0.85, 0.35}}};  // parallelism
        case 'g': return {circle(0.5, 0, 0.25), {{0.1, -0.4}, {0.45, 0.4}}, {{0.55, -0.4}, {0.9, 0.4}}};  // cylindricity
        case 'h': return {{{0.2, -0.4}, {0.75, 0.35}}, {{0.75, 0.35}, {0.5, 0.3}}, {{0.75, 0.35}, {0.72, 0.1}}};  // circular runout
        case 'i': return {{{0.1, 0}, {0.9, 0}}, {{0.25, 0.2}, {0.75, 0.2}}, {{0.25, -0.2}, {0.75, -0.2}}};  // symmetry
        case 'j': return {circle(0.5, 0, 0.25), {{0.1, 0}, {0.9, 0}}, {{0.5, -0.4}, {0.5, 0.4}}};  // position
        case 'k': return {arc(0.5, -0.2, 0.35, 0, kPi)};  // profile of a line
        case 'n': return {circle(0.5, 0, 0.3), {{0.15, -0.4}, {0.85, 0.4}}};  // diameter
        case 'r': return {circle(0.5, 0, 0.35), circle(0.5, 0, 0.18)};  // concentricity
        case 't': return {{{0.1, -0.4}, {0.9, -0.4}}, {{0.2, -0.4}, {0.5, 0.35}}, {{0.5, -0.4}, {0.8, 0.35}},
                          {{0.5, 0.35}, {0.33, 0.28}}, {{0.8, 0.35}, {0.63, 0.28}}};  // total runout
        case 'u': return {{{0.1, 0}, {0.9, 0}}};  // straightness
        default: return {};
    }
}

// Circled letters: maximum and least material condition, regardless of feature size,
// projected tolerance zone.
char circledLetter(char c) {
    switch (c) {
        case 'm': return 'M';
        case 'l': return 'L';
        case 's': return 'S';
        case 'p': return 'P';
        default: return 0;
    }
}

}  // namespace

bool drawTolerance(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                   const Xform& toWorld, const Rgb& colour) {
    std::string content = g.text(1);
    if (content.empty()) return false;
    // The text height (140), gap (147) and scale (40) of its overrides or dimension style.
    double height = dimensionVariable(s, g, 140, s.db.dimtxt());
    double gap = dimensionVariable(s, g, 147, 0.09);
    double scale = dimensionVariable(s, g, 40, s.db.dimscale());
    if (!(scale > 0)) scale = 1;
    height *= scale;
    gap = std::fabs(gap) * scale;
    if (!(height > 0) || !std::isfinite(height)) return false;
    double pad = std::max(gap, height / 2), rowHeight = 2 * height;
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    AcGeVector3d normal = arx::view::normalized(AcGeVector3d(n.x, n.y, n.z));
    AcGePoint3d d = g.point(11, {}, AcGePoint3d(1, 0, 0));
    AcGeVector3d xw = arx::view::normalized(AcGeVector3d(d.x, d.y, d.z));
    AcGeVector3d yw = arx::view::normalized(arx::view::cross(normal, xw));
    if (!(xw.length() > 0) || !(yw.length() > 0)) return false;
    AcGePoint3d origin = g.point(10);
    // A point of the frame: `x` along it, `y` up from the middle of the first row.
    auto at = [&](double x, double y) {
        return toWorld.apply(AcGePoint3d(origin.x + xw.x * x + yw.x * y,
                                         origin.y + xw.y * x + yw.y * y,
                                         origin.z + xw.z * x + yw.z * y));
    };
    AcGeVector3d xdir = toWorld.applyVector(xw), ydir = toWorld.applyVector(yw);
    bool any = false;
    std::vector<std::string> rows = split(content, "^J");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double mid = -rowHeight * static_cast<double>(r);
        double top = mid + rowHeight / 2, bottom = mid - rowHeight / 2;
        double x = 0;
        for (const std::string& cell : split(rows[r], "%%v")) {
            std::vector<Run> runs = runsOf(cell);
            if (runs.empty()) continue;  // an empty compartment shows no box
            double x0 = x;
            x += pad;
            for (const Run& run : runs) {
                if (!run.symbol) {
                    any = s.painter.text(at(x, mid), xdir, ydir, run.text, height, TextAlign{0, 2},
                                         colour) || any;
                    x += s.painter.textWidth(run.text, height);
                    continue;
                }
                char c = run.text[0];
                Figure fig = figure(c);
                if (char letter = circledLetter(c)) {
                    fig = {circle(0.5, 0, 0.45)};
                    s.painter.text(at(x + 0.5 * height, mid), xdir, ydir, std::string(1, letter),
                                   height * 0.6, TextAlign{1, 2}, colour);
                }
                if (fig.empty()) {
                    s.painter.text(at(x, mid), xdir, ydir, run.text, height, TextAlign{0, 2}, colour);
                    x += s.painter.textWidth(run.text, height);
                    continue;
                }
                for (const auto& stroke : fig) {
                    std::vector<AcGePoint3d> pts;
                    for (const auto& [u, v] : stroke) pts.push_back(at(x + u * height, mid + v * height));
                    any = s.painter.polyline(pts, false, colour) || any;
                }
                x += height;
            }
            x += pad;
            any = s.painter.polyline({at(x0, bottom), at(x, bottom), at(x, top), at(x0, top)}, true,
                                     colour) || any;
        }
    }
    return any;
}

}  // namespace mdlx::render

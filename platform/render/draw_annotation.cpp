// Dimensions, tables, leaders and multileaders through what they draw: a dimension or a
// table is the anonymous block it names, shown as if it were referenced in place; a leader
// is its vertex path with an arrowhead; a multileader is its leader lines, landings and
// text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "render/angles.h"
#include "render/dimension_marks.h"
#include "render/scene.h"
#include "render/text_codes.h"

namespace mdlx::render {
namespace {

// Nesting left for the blocks inside a dimension's block (arrowheads and the like); a
// bound, since the walk does not know how deep the dimension itself sits.
constexpr int kAnnotationDepth = 24;

// A linear or aligned dimension that names no block (some writers leave it to the reader):
// drawn from its definition points as extension lines, the dimension line with its arrows,
// and the measurement. The other kinds are drawn from their points (draw_dimension_kinds.cpp).
bool drawLinearDimension(Scene& s, const arx::GroupList& g, const Xform& toWorld,
                         const Rgb& colour) {
    long long kind = g.integer(70, {}, 0) & 7;
    if (kind != 0 && kind != 1) return drawDimensionFromPoints(s, g, toWorld, colour);
    if (!g.has(13) || !g.has(14)) return false;
    AcGePoint3d p1 = g.point(13), p2 = g.point(14), on = g.point(10);
    double ux, uy;
    if (kind == 0) {
        double a = g.real(50) * kPi / 180;
        ux = std::cos(a);
        uy = std::sin(a);
    } else {
        double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        if (!(len > 0)) return false;
        ux = (p2.x - p1.x) / len;
        uy = (p2.y - p1.y) / len;
    }
    // The feet of the extension lines on the dimension line through `on`.
    auto foot = [&](const AcGePoint3d& p) {
        double t = (p.x - on.x) * ux + (p.y - on.y) * uy;
        return AcGePoint3d(on.x + ux * t, on.y + uy * t, on.z);
    };
    AcGePoint3d d1 = foot(p1), d2 = foot(p2);
    double measured = std::hypot(d2.x - d1.x, d2.y - d1.y);
    if (!std::isfinite(measured)) return false;
    auto w = [&](const AcGePoint3d& p) { return toWorld.apply(p); };
    s.painter.polyline({w(p1), w(d1)}, false, colour);
    s.painter.polyline({w(p2), w(d2)}, false, colour);
    s.painter.polyline({w(d1), w(d2)}, false, colour);
    double arrow = std::min(measured / 4, arrowSize(s, g));
    arrowhead(s, w(d1), w(d2), arrow * toWorld.applyVector(AcGeVector3d(1, 0, 0)).length(), colour);
    arrowhead(s, w(d2), w(d1), arrow * toWorld.applyVector(AcGeVector3d(1, 0, 0)).length(), colour);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", measured);
    AcGePoint3d mid =
        g.has(11) ? g.point(11) : AcGePoint3d((d1.x + d2.x) / 2, (d1.y + d2.y) / 2, d1.z);
    dimensionLabel(s, g, dimensionText(g, buf), mid, ux, uy, toWorld, colour);
    return true;
}

}  // namespace

bool arrowhead(Scene& s, const AcGePoint3d& tip, const AcGePoint3d& from, double size,
               const Rgb& colour) {
    double dx = tip.x - from.x, dy = tip.y - from.y, len = std::hypot(dx, dy);
    if (!(len > 0) || !(size > 0)) return false;
    dx /= len;
    dy /= len;
    double w = size / 6;
    AcGePoint3d base(tip.x - dx * size, tip.y - dy * size, tip.z);
    return s.painter.fill({tip, AcGePoint3d(base.x - dy * w, base.y + dx * w, tip.z),
                           AcGePoint3d(base.x + dy * w, base.y - dx * w, tip.z)},
                          colour);
}

double dimensionVariable(Scene& s, const arx::GroupList& g, int code, double fallback) {
    // The entity's own overrides: pairs of a 1070 naming the variable and its value, between
    // braces after "DSTYLE" in the ACAD application's extended data.
    const auto& items = g.items();
    bool acad = false;
    for (std::size_t i = g.xdataStart(); i < items.size(); ++i) {
        if (items[i].code == 1001) {
            acad = items[i].value == "ACAD";
            continue;
        }
        if (!acad || items[i].code != 1000 || items[i].value != "DSTYLE") continue;
        std::size_t j = i + 1;
        if (j < items.size() && items[j].code == 1002 && items[j].value == "{") ++j;
        for (; j + 1 < items.size() && items[j].code == 1070; j += 2)
            if (std::atoi(items[j].value.c_str()) == code) {
                double v = std::atof(items[j + 1].value.c_str());
                if (std::isfinite(v)) return v;
            }
        break;
    }
    if (db::ObjectRecord* table = s.index.table("DIMSTYLE"))
        if (db::ObjectRecord* style = s.index.tableRecord(*table, g.text(3))) {
            arx::GroupList st(s.db.store().groups(*style));
            double v = st.real(code, {}, fallback);
            if (std::isfinite(v)) return v;
        }
    return fallback;
}

namespace {

// The overall scale of a dimension's sizes (DIMSCALE); 0 or less counts as 1.
double dimensionScale(Scene& s, const arx::GroupList& g) {
    double scale = dimensionVariable(s, g, 40, s.db.dimscale());
    return scale > 0 ? scale : 1.0;
}

}  // namespace

double arrowSize(Scene& s, const arx::GroupList& g) {
    return dimensionVariable(s, g, 41, s.db.dimasz()) * dimensionScale(s, g);
}

std::string dimensionText(const arx::GroupList& g, const std::string& measured) {
    std::string text = g.text(1);
    std::size_t at = text.find("<>");
    if (text.empty())
        text = measured;
    else if (at != std::string::npos)
        text.replace(at, 2, measured);
    return text;
}

bool dimensionLabel(Scene& s, const arx::GroupList& g, const std::string& text,
                    const AcGePoint3d& at, double ux, double uy, const Xform& toWorld,
                    const Rgb& colour) {
    std::vector<std::string> lines = plainMTextLines(text);
    double height = dimensionVariable(s, g, 140, s.db.dimtxt()) * dimensionScale(s, g);
    if (!(height > 0) || lines.empty()) return false;
    if (ux < -1e-9 || (std::fabs(ux) <= 1e-9 && uy < 0)) {  // text reads left to right
        ux = -ux;
        uy = -uy;
    }
    return s.painter.text(toWorld.apply(at), toWorld.applyVector(AcGeVector3d(ux, uy, 0)),
                          toWorld.applyVector(AcGeVector3d(-uy, ux, 0)), lines[0], height,
                          TextAlign{1, 2}, colour);
}

bool drawDimension(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                   const Xform& toWorld, const Rgb& colour) {
    db::ObjectRecord* btr = g.has(2) ? s.index.blockRecord(g.text(2)) : nullptr;
    if (btr == nullptr) return drawLinearDimension(s, g, toWorld, colour);
    // The block's entities by block and on layer 0 take the dimension's colour and layer.
    drawBlock(s, *btr, toWorld, Inherited{colour, g.text(8, {}, "0")}, kAnnotationDepth);
    return true;
}

bool drawLeader(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                const Xform& toWorld, const Rgb& colour) {
    std::vector<AcGePoint3d> pts;
    const auto& items = g.items();
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i) {
        int c = items[i].code;
        double v = std::atof(items[i].value.c_str());
        if (c == 10)
            pts.emplace_back(v, 0, 0);
        else if (c == 20 && !pts.empty())
            pts.back().y = v;
        else if (c == 30 && !pts.empty())
            pts.back().z = v;
    }
    if (pts.size() < 2) return false;
    for (auto& p : pts) p = toWorld.apply(p);
    if (!s.painter.polyline(pts, false, colour)) return false;
    if (g.integer(71, {}, 1) != 0) {
        // The arrowhead: a sixth of the first segment, at most the annotation's height.
        double first = std::hypot(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
        double size = first / 6;
        double h = g.real(40, {}, 0.0);
        if (h > 0) size = std::min(size, h * toWorld.applyVector(AcGeVector3d(1, 0, 0)).length());
        arrowhead(s, pts[0], pts[1], size, colour);
    }
    return true;
}

bool drawMLeader(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
                 const Xform& toWorld, const Rgb& colour) {
    const auto& items = g.items();
    std::size_t end = g.xdataStart();
    bool drewAny = false;
    // Within the context data: the text, and per leader its landing point, dogleg and lines.
    std::string text;
    AcGePoint3d textAt, landing, dir;
    bool hasText = false;
    double textHeight = 0, arrow = 0, dogleg = 0;
    int nest = 0;  // 0 outside, 1 context, 2 leader, 3 leader line
    std::vector<AcGePoint3d> line;
    auto point = [&](std::size_t& i) {
        AcGePoint3d p(std::atof(items[i].value.c_str()), 0, 0);
        if (i + 1 < end && items[i + 1].code == items[i].code + 10)
            p.y = std::atof(items[++i].value.c_str());
        if (i + 1 < end && items[i + 1].code == items[i].code + 10)
            p.z = std::atof(items[++i].value.c_str());
        return p;
    };
    for (std::size_t i = 0; i < end; ++i) {
        int c = items[i].code;
        const std::string& v = items[i].value;
        if (c == 300 && v.rfind("CONTEXT_DATA", 0) == 0) {
            nest = 1;
        } else if (c == 302 && nest == 1) {
            nest = 2;
            dogleg = 0;
            dir = AcGePoint3d();
        } else if (c == 304 && nest == 2 && v.rfind("LEADER_LINE", 0) == 0) {
            nest = 3;
            line.clear();
        } else if (c == 305 && nest == 3) {
            nest = 2;
            if (line.empty()) continue;
            line.push_back(landing);
            std::vector<AcGePoint3d> world;
            for (const auto& p : line) world.push_back(toWorld.apply(p));
            drewAny = s.painter.polyline(world, false, colour) || drewAny;
            if (world.size() >= 2) arrowhead(s, world[0], world[1], arrow, colour);
        } else if (c == 303 && nest == 2) {
            nest = 1;
            if (dogleg > 0) {
                AcGePoint3d tip(landing.x + dir.x * dogleg, landing.y + dir.y * dogleg,
                                landing.z + dir.z * dogleg);
                drewAny = s.painter.polyline({toWorld.apply(landing), toWorld.apply(tip)}, false,
                                             colour) ||
                          drewAny;
            }
        } else if (c == 301 && nest == 1) {
            nest = 0;
        } else if (nest == 1) {
            if (c == 304) {
                text = v;
                hasText = true;
            } else if (c == 12) {
                textAt = point(i);
            } else if (c == 41) {
                textHeight = std::atof(v.c_str());
            } else if (c == 140) {
                arrow = std::atof(v.c_str());
            }
        } else if (nest == 2) {
            if (c == 10)
                landing = point(i);
            else if (c == 11)
                dir = point(i);
            else if (c == 40)
                dogleg = std::atof(v.c_str());
        } else if (nest == 3 && c == 10) {
            line.push_back(point(i));
        }
    }
    if (hasText && textHeight > 0) {
        // The text's top left corner sits at its location.
        AcGeVector3d xdir = toWorld.applyVector(AcGeVector3d(1, 0, 0));
        AcGeVector3d ydir = toWorld.applyVector(AcGeVector3d(0, 1, 0));
        double pitch = textHeight * 5.0 / 3.0;
        std::vector<std::string> lines = plainMTextLines(text);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            double down = textHeight + pitch * static_cast<double>(k);
            AcGePoint3d p = toWorld.apply(AcGePoint3d(textAt.x, textAt.y - down, textAt.z));
            drewAny =
                s.painter.text(p, xdir, ydir, lines[k], textHeight, TextAlign{}, colour) || drewAny;
        }
    }
    return drewAny;
}

}  // namespace mdlx::render

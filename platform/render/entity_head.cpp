// Reading an entity's showing groups and the box of its points straight from its run.
#include "render/entity_head.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arx/dxf/number_text.h"

namespace mdlx::render {
namespace {

bool isHeadCode(int code) {
    switch (code) {
        case 0:
        case 5:
        case 6:
        case 8:
        case 48:
        case 60:
        case 62:
        case 210:
        case 220:
        case 230:
        case 370:
        case 420:
            return true;
        default:
            return false;
    }
}

// `to` made a copy of `value`, keeping its memory: emptied and appended to, the plain copy
// into the room it has, which is cheaper than a general assignment (that allows for a value
// lying inside the string itself) for every group of every entity drawn.
void setValue(std::string& to, std::string_view value) {
    to.clear();
    to.append(value.data(), value.size());
}

enum class Kind { Other, Line, Circle, LwPolyline };

Kind kindOf(std::string_view type) {
    if (type == "LINE") return Kind::Line;
    if (type == "CIRCLE" || type == "ARC") return Kind::Circle;
    if (type == "LWPOLYLINE") return Kind::LwPolyline;
    return Kind::Other;
}

// The value of a coordinate; `ok` turns false for one that is not a finite number.
double number(std::string_view text, bool& ok) {
    double v = 0;
    if (!dxf::parseReal(text, v) || !std::isfinite(v)) ok = false;
    return v;
}

}  // namespace

void Box::add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        lo[i] = empty ? p[i] : std::min(lo[i], p[i]);
        hi[i] = empty ? p[i] : std::max(hi[i], p[i]);
    }
    empty = false;
}

void Box::grow(double r) {
    for (int i = 0; i < 3; ++i) {
        lo[i] -= r;
        hi[i] += r;
    }
}

bool scanHead(std::string_view run, std::string_view type, arx::GroupList& head, Box& box) {
    std::vector<dxf::Group>& items = head.items();
    std::size_t used = 0;
    auto keep = [&](int code, std::string_view value) {
        for (std::size_t i = 0; i < used; ++i)
            if (items[i].code == code) return;  // the first of a code is the one read
        if (used == items.size()) items.emplace_back();
        items[used].code = code;
        setValue(items[used].value, value);
        ++used;
    };
    const Kind kind = kindOf(type);
    box = Box();
    // Points of the kind: the coordinates of 10 and 11 (a line's ends, a centre, vertices).
    double x[2] = {0, 0}, y[2] = {0, 0}, z[2] = {0, 0};
    bool have[2] = {false, false};
    double radius = 0, elevation = 0, bulge = 0;
    bool valid = kind != Kind::Other;
    dxf::OwnGroupCursor cursor(run);
    dxf::GroupView g;
    while (cursor.next(g)) {
        if (isHeadCode(g.code)) keep(g.code, g.value);
        if (kind == Kind::Other) continue;
        switch (g.code) {
            case 10:
            case 11: {
                int k = g.code - 10;
                if (kind == Kind::LwPolyline && have[0]) box.add(x[0], y[0], 0);
                x[k] = number(g.value, valid);
                y[k] = z[k] = 0;
                have[k] = true;
                break;
            }
            case 20:
            case 21:
                y[g.code - 20] = number(g.value, valid);
                break;
            case 30:
            case 31:
                z[g.code - 30] = number(g.value, valid);
                break;
            case 38:
                elevation = number(g.value, valid);
                break;
            case 40:
                if (kind == Kind::Circle) radius = number(g.value, valid);
                break;
            case 42:
                if (kind == Kind::LwPolyline)
                    bulge = std::max(bulge, std::fabs(number(g.value, valid)));
                break;
            default:
                break;
        }
    }
    items.resize(used);
    if (!valid || !have[0]) return false;
    switch (kind) {
        case Kind::Line:
            if (!have[1]) return false;
            box.add(x[0], y[0], z[0]);
            box.add(x[1], y[1], z[1]);
            break;
        case Kind::Circle:
            if (!(radius > 0)) return false;
            box.add(x[0], y[0], z[0]);
            box.grow(radius);
            break;
        case Kind::LwPolyline: {
            box.add(x[0], y[0], 0);
            box.lo[2] = box.hi[2] = elevation;
            // A bulged segment strays from its chord's middle by at most half the chord times
            // the larger of 1 and its bulge; no chord is longer than the box's diagonal.
            if (bulge > 0) {
                double diagonal = std::hypot(box.hi[0] - box.lo[0], box.hi[1] - box.lo[1]);
                box.grow(diagonal / 2 * std::max(1.0, bulge));
            }
            break;
        }
        case Kind::Other:
            return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(box.lo[i]) || !std::isfinite(box.hi[i])) return false;
    return true;
}

void decodeInto(std::string_view run, arx::GroupList& list) {
    std::vector<dxf::Group>& items = list.items();
    std::size_t used = 0;
    dxf::GroupCursor cursor(run);
    dxf::GroupView g;
    while (cursor.next(g)) {
        if (used == items.size()) items.emplace_back();
        items[used].code = g.code;
        setValue(items[used].value, g.value);
        ++used;
    }
    items.resize(used);
}

}  // namespace mdlx::render

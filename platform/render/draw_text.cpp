// Single-line text (and attributes) and multiline text, in a stand-in font: placed by
// insertion point, height, rotation, width factor and alignment.
#include <cmath>

#include "arx/dxf/group_types.h"
#include "arx/objects/group_list.h"
#include "arx/view/view_geometry.h"
#include "render/angles.h"
#include "render/scene.h"
#include "render/text_codes.h"
#include "render/text_wrap.h"

namespace mdlx::render {
namespace {

// The groups of a multiline text without its embedded object: after "101 Embedded Object"
// later releases describe the text's columns again in the same codes (10, 11, 40, ...),
// which are not the text's own direction or size.
arx::GroupList ownGroups(const arx::GroupList& all) {
    const auto& items = all.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == 101)
            return arx::GroupList(std::vector<dxf::Group>(items.begin(), items.begin() + i));
    return all;
}

}  // namespace

bool drawText(Scene& s, const arx::GroupList& g, const std::vector<arx::GroupList>&,
              const Xform& toWorld, const Rgb& colour) {
    double height = g.real(40);
    if (!(height > 0)) return false;
    // Attributes keep their vertical alignment in 74, text in 73.
    bool attribute = g.type() == "ATTRIB" || g.type() == "ATTDEF";
    TextAlign align;
    long long h = g.integer(72, {}, 0);
    long long v = attribute ? g.integer(74, {}, 0) : g.integer(73, {}, 0);
    if (h == 4) {
        align = {1, 2};
    } else if (h == 1 || h == 2) {
        align.horizontal = static_cast<int>(h);
    }
    if (h != 4 && v >= 1 && v <= 3) align.vertical = static_cast<int>(v);
    // Aligned and fitted text (3, 5) is placed from its first point, left aligned.
    bool second = (align.horizontal != 0 || align.vertical != 0) && g.has(11);
    AcGePoint3d at = second ? g.point(11) : g.point(10);
    double rot = g.real(50) * kPi / 180;
    double wf = g.real(41, {}, 1.0);
    if (!(wf > 0)) wf = 1.0;
    Xform f = entityFrame(g, toWorld);
    // Backwards (71 bit 2) mirrors the text along its line, upside down (bit 4) across it; the
    // oblique angle (51) leans the letters' upright strokes towards the text's direction.
    const long long generation = g.integer(71, {}, 0);
    const double along = generation & 2 ? -1.0 : 1.0, across = generation & 4 ? -1.0 : 1.0;
    double lean = std::tan(g.real(51, {}, 0.0) * kPi / 180);
    if (!std::isfinite(lean) || std::fabs(lean) > 10) lean = 0;
    AcGeVector3d xdir =
        f.applyVector(AcGeVector3d(std::cos(rot) * wf * along, std::sin(rot) * wf * along, 0));
    AcGeVector3d ydir =
        f.applyVector(AcGeVector3d(-std::sin(rot) * across + std::cos(rot) * lean * along,
                                   std::cos(rot) * across + std::sin(rot) * lean * along, 0));
    return s.painter.text(f.apply(at), xdir, ydir, plainText(g.text(1)), height, align, colour);
}

bool drawMText(Scene& s, const arx::GroupList& all, const std::vector<arx::GroupList>&,
               const Xform& toWorld, const Rgb& colour) {
    const arx::GroupList g = ownGroups(all);
    double height = g.real(40);
    if (!(height > 0)) return false;
    std::string raw;
    for (std::size_t i = 0, end = g.xdataStart(); i < end; ++i)
        if (g.items()[i].code == 3) raw += g.items()[i].value;
    raw += g.text(1);
    std::vector<std::string> lines;
    // Paragraphs wrap at the reference width (41), when the text has one.
    double boxWidth = g.real(41, {}, 0.0);
    for (const std::string& paragraph : plainMTextLines(raw)) {
        std::vector<std::string> wrapped = wrapLine(paragraph, boxWidth, [&](const std::string& t) {
            return s.painter.textWidth(t, height);
        });
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    long long attach = g.integer(71, {}, 1);
    if (attach < 1 || attach > 9) attach = 1;
    TextAlign align;
    align.horizontal = static_cast<int>((attach - 1) % 3);
    int row = static_cast<int>((attach - 1) / 3);  // 0 top, 1 middle, 2 bottom
    AcGePoint3d n = g.point(210, {}, AcGePoint3d(0, 0, 1));
    AcGeVector3d normal = arx::view::normalized(AcGeVector3d(n.x, n.y, n.z));
    AcGeVector3d xw, yw;
    if (g.has(11)) {
        AcGePoint3d d = g.point(11);
        xw = arx::view::normalized(AcGeVector3d(d.x, d.y, d.z));
        yw = arx::view::normalized(arx::view::cross(normal, xw));
    } else {
        double rot = g.real(50);  // radians
        Xform o = Xform::ocs(normal);
        xw = o.applyVector(AcGeVector3d(std::cos(rot), std::sin(rot), 0));
        yw = o.applyVector(AcGeVector3d(-std::sin(rot), std::cos(rot), 0));
    }
    if (!(xw.length() > 0) || !(yw.length() > 0)) return false;
    AcGeVector3d xdir = toWorld.applyVector(xw), ydir = toWorld.applyVector(yw);
    AcGePoint3d at = toWorld.apply(g.point(10));
    double spacing = g.real(44, {}, 1.0);
    if (!(spacing > 0)) spacing = 1.0;
    double pitch = height * 5.0 / 3.0 * spacing;
    double total = height + pitch * static_cast<double>(lines.size() - 1);
    double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
    bool ok = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double baseline = top - height - pitch * static_cast<double>(i);
        AcGePoint3d p(at.x + ydir.x * baseline, at.y + ydir.y * baseline, at.z + ydir.z * baseline);
        ok = s.painter.text(p, xdir, ydir, lines[i], height, align, colour) && ok;
    }
    return ok;
}

}  // namespace mdlx::render

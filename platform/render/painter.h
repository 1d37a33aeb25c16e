// The one drawing path every output format goes through: world-coordinate geometry mapped
// through the view (the plan view of the world XY plane, framed to a box) to device units
// and handed to a canvas, the back end of one output format (render/canvas.h). Every back
// end gets the same device geometry.
//
// Input that a back end would refuse (points that are not finite, a degenerate text frame,
// text that is not UTF-8) is refused here instead, so that one bad entity can never put an
// output into an error state and spoil the rest of the picture: the calls answer false.
#pragma once

#include <string>
#include <vector>

#include "arx/ge/geometry.h"
#include "render/canvas.h"
#include "render/palette.h"

namespace mdlx::render {

// Where a text's insertion point lies on its box: horizontally 0 left, 1 centre, 2 right;
// vertically 0 baseline, 1 bottom, 2 middle, 3 top.
struct TextAlign {
    int horizontal = 0;
    int vertical = 0;
};

// How lines are stroked: a width in device units and a dash pattern in world units (dash,
// gap, dash, ... from the start of each line; empty for a continuous line).
struct Stroke {
    double width = 1.0;
    std::vector<double> dashes;
};

class Painter {
public:
    // Shows the world box [min, max] (x and y) centred in a `width` x `height` area with a
    // small margin, on a light background.
    Painter(Canvas& canvas, double width, double height, const AcGePoint3d& min,
            const AcGePoint3d& max);

    // The back end, for the structure calls (groups and entities).
    Canvas& canvas() { return canvas_; }

    void background();
    // Whether colours too light for the white background are drawn darker (legibleOnWhite).
    void setLegible(bool legible) { legible_ = legible; }
    // The stroke that the lines drawn from now on take (fills and text keep theirs).
    void setStroke(const Stroke& stroke) { stroke_ = stroke; }
    const Stroke& stroke() const { return stroke_; }
    bool polyline(const std::vector<AcGePoint3d>& pts, bool closed, const Rgb& colour);
    bool fill(const std::vector<AcGePoint3d>& pts, const Rgb& colour);
    bool dot(const AcGePoint3d& p, const Rgb& colour);
    // The area inside an odd number of the closed `rings` (so an island inside a hole
    // inside an outline is filled again), without an outline.
    bool fillRings(const std::vector<std::vector<AcGePoint3d>>& rings, const Rgb& colour);
    // One line of text whose baseline starts at `origin` (world), running along `xdir` with
    // `ydir` as up; both world vectors, one text unit long. `height` is the height of
    // capitals in text units. The box of the text is placed by `align` around `origin`.
    bool text(const AcGePoint3d& origin, const AcGeVector3d& xdir, const AcGeVector3d& ydir,
              const std::string& utf8, double height, TextAlign align, const Rgb& colour);
    // Until popClip, only what lies inside an odd number of the closed `rings` (world)
    // shows. False, with nothing pushed, when a ring has fewer than three usable points:
    // the caller then draws unclipped and pops nothing.
    bool pushClip(const std::vector<std::vector<AcGePoint3d>>& rings);
    void popClip() { canvas_.popClip(); }
    // The width of `utf8` at capital height `height`, in text units.
    double textWidth(const std::string& utf8, double height);

    // The size of the picture in device units.
    double width() const { return width_; }
    double height() const { return height_; }
    // Device units (pixels) to a world unit.
    double scale() const { return scale_; }
    // Device position of a world point (pixels from the top left).
    void toDevice(const AcGePoint3d& p, double& x, double& y) const;
    // The world box (x and y) the whole picture shows.
    void viewBounds(AcGePoint3d& min, AcGePoint3d& max) const;

private:
    bool path(const std::vector<AcGePoint3d>& pts);
    Rgb shade(const Rgb& colour) const { return legible_ ? legibleOnWhite(colour) : colour; }

    Canvas& canvas_;
    std::vector<DevicePoint> device_;  // the last path, in device units
    double width_, height_;
    double scale_ = 1, cx_ = 0, cy_ = 0;
    Stroke stroke_;
    bool legible_ = false;
};

// `utf8` with every byte that does not start or continue a valid UTF-8 sequence replaced
// by '?'.
std::string validUtf8(const std::string& utf8);

}  // namespace mdlx::render

// The back end of the one drawing path: what the painter hands to an output format, in
// device units (pixels from the top left). The painter has already framed, mapped and
// checked everything (finite points, a usable text frame, valid UTF-8), so a canvas only
// writes. Two back ends exist: cairo (PNG, PDF and plain SVG) and our own SVG writer, which
// also keeps the structure of the drawing (groups per markup kind, an element per entity
// carrying its handle) that cairo cannot express; cairo ignores the structure calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/palette.h"

namespace mdlx::render {

struct DevicePoint {
    double x = 0, y = 0;
};

// The frame of a line of text on the device: glyph space (x along the text, y down the
// page) mapped by x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct TextFrame {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// What the structured output records of an entity; the texts are the caller's, valid for the
// call to beginEntity only.
struct EntityTag {
    std::string_view handle;  // hexadecimal, as in the drawing
    std::string_view type;    // DXF type
    std::string_view layer;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void background(const Rgb& colour) = 0;
    // A chain of segments through `pts` (at least one), closed back to the first when asked,
    // `width` device units wide.
    virtual void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                        double width) = 0;
    // The same with a dash pattern: lengths in device units, dash, gap, dash, ... from the
    // start of the chain (an even count).
    virtual void strokeDashed(const std::vector<DevicePoint>& pts, bool closed,
                              const Rgb& colour, double width,
                              const std::vector<double>& dashes) = 0;
    // The area inside `pts` filled, and its outline stroked one unit wide.
    virtual void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) = 0;
    // The area inside an odd number of the closed `rings` (holes and islands by the
    // even-odd rule), without an outline.
    virtual void fillRings(const std::vector<std::vector<DevicePoint>>& rings,
                           const Rgb& colour) = 0;
    virtual void dot(const DevicePoint& at, double radius, const Rgb& colour) = 0;
    // `utf8` in the stand-in font of size `size` (glyph units), starting at (dx, dy) of
    // `frame`; `advance` is its width in glyph units as the painter measured it.
    virtual void text(const TextFrame& frame, double dx, double dy, double size, double advance,
                      const std::string& utf8, const Rgb& colour) = 0;

    // From pushClip until its popClip, only what lies inside an odd number of the closed
    // `rings` (each of three points or more; a ring inside another is a hole) shows; clips
    // nest, each inside the one before. A canvas without clipping draws everything.
    virtual void pushClip(const std::vector<std::vector<DevicePoint>>& rings) { (void)rings; }
    virtual void popClip() {}

    // Structure: a named group (a markup kind) and an entity, nested as the drawing nests
    // them (a block reference holds the entities of its block). Every begin has its end.
    virtual void beginGroup(const std::string& name) { (void)name; }
    virtual void endGroup() {}
    virtual void beginEntity(const EntityTag& tag) { (void)tag; }
    virtual void endEntity() {}
};

// Opens a group on construction and closes it at the end of the scope.
class CanvasGroup {
public:
    CanvasGroup(Canvas& canvas, const std::string& name) : canvas_(canvas) {
        canvas_.beginGroup(name);
    }
    ~CanvasGroup() { canvas_.endGroup(); }
    CanvasGroup(const CanvasGroup&) = delete;
    CanvasGroup& operator=(const CanvasGroup&) = delete;

private:
    Canvas& canvas_;
};

// The same for an entity.
class CanvasEntity {
public:
    CanvasEntity(Canvas& canvas, const EntityTag& tag) : canvas_(canvas) {
        canvas_.beginEntity(tag);
    }
    ~CanvasEntity() { canvas_.endEntity(); }
    CanvasEntity(const CanvasEntity&) = delete;
    CanvasEntity& operator=(const CanvasEntity&) = delete;

private:
    Canvas& canvas_;
};

}  // namespace mdlx::render

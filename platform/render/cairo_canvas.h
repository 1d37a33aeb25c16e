// The cairo back end of the drawing path: PNG, PDF and plain SVG. Cairo keeps no structure
// of the drawing, so groups and entities are ignored.
#pragma once

#include "render/canvas.h"

typedef struct _cairo cairo_t;

namespace mdlx::render {

class CairoCanvas : public Canvas {
public:
    // Draws on `cr`, which the caller keeps and destroys.
    explicit CairoCanvas(cairo_t* cr);

    void background(const Rgb& colour) override;
    void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                double width) override;
    void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) override;
    void dot(const DevicePoint& at, double radius, const Rgb& colour) override;
    void text(const TextFrame& frame, double dx, double dy, double size, double advance,
              const std::string& utf8, const Rgb& colour) override;

private:
    void path(const std::vector<DevicePoint>& pts);
    void setColour(const Rgb& c);

    cairo_t* cr_;
};

}  // namespace mdlx::render

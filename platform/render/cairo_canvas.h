// The cairo back end of the drawing path: PNG, PDF and plain SVG. Cairo keeps no structure
// of the drawing, so groups and entities are ignored.
//
// On a raster surface (PNG), plain strokes are gathered by colour and width and stroked
// together, one path per colour: each stroke has a fixed cost in cairo (setting up the
// stroker and the rasteriser) that a drawing of hundreds of thousands of short lines would
// otherwise pay once per line. Only lines change places among themselves that way (where
// lines of two colours cross, either may lie on top); anything else drawn (fills, dots,
// text) and the end of the canvas stroke what was gathered first, so fills still cover
// what was drawn before them and lie under what comes after. Vector surfaces keep one path
// per stroke, as the entities drew them. Anything else drawn, and the end of the canvas, strokes
// what was gathered first, so the order of the picture is kept.
//
// On a raster surface cairo's work (scan conversion above all) is handed, in order, to a
// thread of its own (task_thread.h), so that it runs beside the walk over the drawing; the
// calls cairo receives, and so the pixels, are the same as when it runs inline. Pixels are
// scan-converted with cairo's quicker antialiasing, which looks the same on lines of a pixel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/task_thread.h"

typedef struct _cairo cairo_t;

namespace mdlx::render {

class CairoCanvas : public Canvas {
public:
    // Draws on `cr`, which the caller keeps and destroys; on a raster surface with
    // `rasterThread`, through a thread of its own.
    explicit CairoCanvas(cairo_t* cr, bool rasterThread = true);
    // Strokes what is still gathered, and returns once cairo has done everything asked.
    ~CairoCanvas() override;
    // Ends the drawing: strokes what is still gathered, then has `last` run on the context
    // after everything drawn (on the raster thread, if there is one) and returns without
    // waiting for it; the destructor waits. Nothing may be drawn afterwards.
    void finish(std::function<void(cairo_t*)> last);
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void background(const Rgb& colour) override;
    void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                double width) override;
    void strokeDashed(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                      double width, const std::vector<double>& dashes) override;
    void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) override;
    void fillRings(const std::vector<std::vector<DevicePoint>>& rings,
                   const Rgb& colour) override;
    void dot(const DevicePoint& at, double radius, const Rgb& colour) override;
    void text(const TextFrame& frame, double dx, double dy, double size, double advance,
              const std::string& utf8, const Rgb& colour) override;
    // The clip is cairo's own, kept on its state stack; what was gathered before it is
    // stroked first, outside it.
    void pushClip(const std::vector<std::vector<DevicePoint>>& rings) override;
    void popClip() override;

private:
    // Strokes of one colour and width waiting to be drawn: their points, and where each
    // stroke starts in them (negated, less one, for a closed stroke).
    struct Gathered {
        Rgb colour;
        double width = 1;
        std::vector<DevicePoint> points;
        std::vector<long> starts;
    };

    static void path(cairo_t* cr, const std::vector<DevicePoint>& pts);
    static void setColour(cairo_t* cr, const Rgb& c);
    static void strokeGathered(cairo_t* cr, const std::vector<Gathered>& batch);
    // Has `draw` run on the context, in order with everything else drawn; `weight` is about
    // the points it draws.
    void draw(std::function<void(cairo_t*)> draw, std::size_t weight);
    // Strokes the gathered path, if any.
    void flush();

    cairo_t* cr_;
    std::unique_ptr<TaskThread> worker_;
    bool gather_ = false;  // strokes are gathered (a raster surface)
    std::vector<Gathered> gathered_;  // the first `used_` are in use (memory is kept)
    std::size_t used_ = 0;
    std::size_t gatheredPoints_ = 0;
    int clips_ = 0;  // pushed and not yet popped
};

}  // namespace mdlx::render

// Pictures of a drawing: its model space as the host's display shows it in plan view,
// framed to the drawing's extents, written as SVG, PNG or PDF through one drawing path.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::render {

// Svg is cairo's plain SVG; StructuredSvg our own, which keeps groups and handles.
enum class Format { Svg, Png, Pdf, StructuredSvg };

// The format named by the extension of `path` (.svg, .png, .pdf, any case); false for
// another.
bool formatOfPath(const std::string& path, Format& format);

struct RenderResult {
    bool ok = false;
    std::string error;  // why the picture could not be written
    long drawn = 0;     // entities drawn (each copy of a block's entity counts)
    // Entities that could not be drawn, by DXF type (with a note for some).
    std::map<std::string, long> skipped;
};

// What a picture shows beyond the defaults.
struct RenderOptions {
    // The world box framed (x and y); by default the drawing's extents.
    bool framed = false;
    AcGePoint3d min, max;
    // Blocks whose references in model space are drawn as named groups of the structured
    // SVG (the markup blocks of a result drawing), each group named after its block.
    std::vector<std::string> groupBlocks;
    // Colours too light to see on the white background (yellow) drawn in a darker shade of
    // their hue (render/palette.h legibleOnWhite): for pictures of results, whose markup
    // colours must show; a drawing's own picture keeps its colours.
    bool legibleColours = false;
    // The size the structured SVG shows at (its width and height), when not the picture's
    // own: a picture drawn larger than it is shown keeps detail to zoom into.
    int displayWidth = 0, displayHeight = 0;
    // A PNG is scan-converted on a thread of its own beside the walk (the pixels are the
    // same either way).
    bool rasterThread = true;
};

// Draws the model space of `db` on a `width` x `height` picture (pixels for PNG, points
// for SVG and PDF; at most 20000 a side, a structured SVG 1000000) written to the native path `path` in `format`. An entity that cannot be
// drawn is counted, never a failure; only a picture that cannot be made or written is.
RenderResult renderModelSpace(AcDbDatabase& db, const std::string& path, Format format,
                              int width, int height, const RenderOptions& options = {});

// One picture of several drawn in one walk.
struct RenderTarget {
    std::string path;  // native
    Format format = Format::Png;
};

// Draws the model space of `db` once into every target (all `width` x `height`, framed
// alike), each written to its own file: one result per target, in their order. A target
// that cannot be made or written fails alone.
std::vector<RenderResult> renderModelSpaceTo(AcDbDatabase& db,
                                             const std::vector<RenderTarget>& targets,
                                             int width, int height,
                                             const RenderOptions& options = {});

// Pictures of several drawings made one after another, each raster picture finished beside
// the caller: once a drawing is walked, its pixels are scan-converted and its PNG compressed
// and written on that picture's raster thread while the caller goes on to the next drawing.
// The files are those renderModelSpaceTo writes, byte for byte.
class RenderQueue {
public:
    RenderQueue();
    // Waits for what is still being written.
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // As renderModelSpaceTo, returning once the drawing has been walked; the results come
    // from wait(). The drawing may change once this returns.
    void render(AcDbDatabase& db, const std::vector<RenderTarget>& targets, int width, int height,
                const RenderOptions& options = {});
    // Returns once every picture asked for is written: the results of each render call, in
    // their order. The queue is empty afterwards.
    std::vector<std::vector<RenderResult>> wait();

    struct Pending;

private:
    std::vector<std::unique_ptr<Pending>> pending_;
};

// The world box of model space that a picture frames by default: the drawing's extents,
// or the unit square of an empty drawing.
void defaultFrame(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max);

// Where the world point `p` lands, in pixels from the top left corner, on a `width` x
// `height` picture that frames the world box [min, max] as the pictures do.
void pictureOf(const AcGePoint3d& min, const AcGePoint3d& max, int width, int height,
               const AcGePoint3d& p, double& x, double& y);

// Grows the box [min, max] to hold the texts (TEXT) of model space itself as the pictures
// draw them: the drawing's extents estimate a text's width from its length, and the
// stand-in font can run wider, so text at the edge of a drawing (a legend) would be cut.
void growFrameForTexts(AcDbDatabase& db, AcGePoint3d& min, AcGePoint3d& max);

}  // namespace mdlx::render

// Helpers of the renderer tests: small drawings written as release 12 DXF text, and the
// pictures read back as PNG pixels and as SVG stroke paths.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "render/renderer.h"

namespace mdlx::test::render {

// A drawing of layers, block definitions and model space entities, each given as its DXF
// groups ("0\nLINE\n8\n0\n..."); `frame` adds a 100 x 100 square from the origin on layer 0
// in colour 8 so that the picture's framing is known.
struct Fixture {
    std::string header;    // header variables ("9\n$LTSCALE\n40\n2\n")
    std::string ltypes;    // LTYPE records
    std::string vports;    // VPORT records
    std::string layers;    // LAYER records
    std::string dimstyles; // DIMSTYLE records
    std::string blocks;    // BLOCK ... ENDBLK
    std::string entities;  // model space
    bool frame = true;
    std::string text() const;
};

// Groups from code/value pairs: groups({{0, "LINE"}, {8, "0"}}).
std::string groups(std::initializer_list<std::pair<int, std::string>> items);

// A rendered picture: in a scratch folder, removed at the end of the test.
struct Picture {
    mdlx::render::RenderResult result;
    std::string path;
};

// Renders `dxf` (the text of a drawing) at `size` x `size` to a file of `format`.
// With `savedView`, framed to the drawing's saved active view.
Picture renderText(const std::string& dxf, mdlx::render::Format format, int size = 200,
                   bool savedView = false);

// The device position of the world point (x, y) with the 100 x 100 frame on a `size` picture.
void device(double x, double y, int size, double& dx, double& dy);

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned> argb;
    // The RGB (0xRRGGBB) at (x, y).
    unsigned at(int x, int y) const;
    // Whether any pixel within `radius` of (x, y) is near `rgb` (each channel within 60).
    bool near(double x, double y, unsigned rgb, int radius = 1) const;
    // How many pixels in the box are neither white nor near white.
    int inked(int x0, int y0, int x1, int y1) const;
};
Pixels readPng(const std::string& path);

// A stroked or filled path of an SVG the renderer wrote: its colour and its points.
struct SvgPath {
    unsigned rgb = 0;
    bool filled = false;
    std::vector<std::pair<double, double>> points;
};
std::vector<SvgPath> readSvgPaths(const std::string& path);

// Probing a picture of a fixture at kSize x kSize by world coordinates.
constexpr unsigned kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
constexpr int kSize = 200;

// `v` as the shortest decimal text.
std::string num(double v);
// A point's groups: x and y under `code` and `code`+10.
std::string pt(int code, double x, double y);
// Whether ink near `rgb` lies within `radius` pixels of the world point (x, y).
bool inkAt(const Pixels& px, double x, double y, unsigned rgb, int radius = 1);
// The fixture drawn as a kSize PNG, read back; its counts in `result` when given.
Pixels render(const Fixture& f, mdlx::render::RenderResult* result = nullptr);

// Where ink of `rgb` is expected (true) or not (false) in world coordinates.
struct Probe {
    double x, y;
    bool ink;
    const char* what;
};
void expectProbes(const Pixels& px, unsigned rgb, std::initializer_list<Probe> probes);

}  // namespace mdlx::test::render

// Our own SVG writer: the back end that keeps the drawing's structure. Each group is a <g>
// with class "markup" and the group's name in data-kind; each entity that draws anything is
// a <g> with data-handle, data-type and data-layer around what it draws (an entity that
// draws nothing leaves no element). Strokes and fills are paths, dots circles, text <text>
// stretched to the width the painter measured, so its box is that of the other back ends.
// The picture is kept in memory and written by save().
#pragma once

#include <string>
#include <vector>

#include "render/canvas.h"

namespace mdlx::render {

class SvgCanvas : public Canvas {
public:
    // A `width` x `height` picture (user units = device units).
    SvgCanvas(int width, int height);

    void background(const Rgb& colour) override;
    void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                double width) override;
    void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) override;
    void dot(const DevicePoint& at, double radius, const Rgb& colour) override;
    void text(const TextFrame& frame, double dx, double dy, double size, double advance,
              const std::string& utf8, const Rgb& colour) override;
    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void beginEntity(const EntityTag& tag) override;
    void endEntity() override;

    // The whole document (the open groups and entities closed).
    std::string document() const;
    // Writes the document to the native path `path`; "" when written, else the reason.
    std::string save(const std::string& path) const;

private:
    std::string head() const;  // the XML declaration and the opening <svg>
    std::string tail() const;  // what closes the open elements and the document
    void pathData(const std::vector<DevicePoint>& pts, bool closed);

    int width_, height_;
    std::string body_;
    // For each open entity: where its element starts and where its content starts.
    struct Open {
        std::size_t start, content;
    };
    std::vector<Open> entities_;
    int groups_ = 0;
};

// `text` with the characters XML gives a meaning to written as references.
std::string xmlEscape(const std::string& text);

}  // namespace mdlx::render

// Our own SVG writer: the back end that keeps the drawing's structure. Each group is a <g>
// with class "markup" and the group's name in data-kind; each entity that draws anything is
// a <g> with data-handle, data-type and data-layer around what it draws (an entity that
// draws nothing leaves no element). Strokes and fills are paths, dots circles, text <text>
// stretched to the width the painter measured, so its box is that of the other back ends.
// The picture streams to its file as it is drawn (a large drawing's SVG is never held
// whole in memory); an entity's element is written when it first draws something.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "render/canvas.h"

namespace mdlx::render {

class SvgCanvas : public Canvas {
public:
    // A `width` x `height` picture (user units = device units), shown `displayWidth` x
    // `displayHeight` large (by default as large as it is).
    SvgCanvas(int width, int height, int displayWidth = 0, int displayHeight = 0);
    ~SvgCanvas() override;
    SvgCanvas(const SvgCanvas&) = delete;
    SvgCanvas& operator=(const SvgCanvas&) = delete;

    // Starts the picture in the native path `path`: "" when the file is open, else the
    // reason (the canvas then writes nothing).
    std::string open(const std::string& path);
    // Closes the open elements and the file: "" when the whole picture was written, else
    // the reason.
    std::string finish();

    void background(const Rgb& colour) override;
    void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                double width) override;
    void strokeDashed(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                      double width, const std::vector<double>& dashes) override;
    void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) override;
    void fillRings(const std::vector<std::vector<DevicePoint>>& rings, const Rgb& colour) override;
    void dot(const DevicePoint& at, double radius, const Rgb& colour) override;
    void text(const TextFrame& frame, double dx, double dy, double size, double advance,
              const std::string& utf8, const Rgb& colour) override;
    // A clip is a <clipPath> and a <g> drawn through it, written like an entity's element:
    // only when something inside it draws.
    void pushClip(const std::vector<std::vector<DevicePoint>>& rings) override;
    void popClip() override;
    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void beginEntity(const EntityTag& tag) override;
    void endEntity() override;

private:
    std::string head() const;  // the XML declaration and the opening <svg>
    // Before an element is drawn: the opening tags of the entities around it that are not
    // written yet.
    void content();
    void pathData(const std::vector<DevicePoint>& pts, bool closed);
    // A path element with its points, stroke colour and width, left open for more attributes.
    void strokedPath(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                     double width);
    // Hands what is buffered to the file once there is enough of it (all with `all`).
    void drain(bool all = false);

    int width_, height_, displayWidth_, displayHeight_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;  // a write failed; the error is in error_
    int error_ = 0;
    std::string body_;  // written, not yet handed to the file
    // The open entities' and clips' opening tags, the first `open_` of `entities_` (the
    // strings after them keep their memory for the next ones); those from `written_` on are
    // not in the file yet.
    std::vector<std::string> entities_;
    std::size_t open_ = 0;
    std::size_t written_ = 0;
    // Opens a tag slot for the next entity or clip: its text, emptied.
    std::string& pushTag();
    int groups_ = 0;
    long clipIds_ = 0;  // clip paths written: the next one's number
};

// `text` with the characters XML gives a meaning to written as references.
std::string xmlEscape(const std::string& text);

}  // namespace mdlx::render

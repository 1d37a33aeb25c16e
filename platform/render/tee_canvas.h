// A canvas that hands everything on to several others: one walk over a drawing makes every
// picture asked for (the SVG and the PNG of a result drawing) from the same device geometry.
#pragma once

#include <vector>

#include "render/canvas.h"

namespace mdlx::render {

class TeeCanvas : public Canvas {
public:
    // The canvases stay the caller's and must outlive this one.
    explicit TeeCanvas(std::vector<Canvas*> outputs) : outputs_(std::move(outputs)) {}

    void background(const Rgb& colour) override {
        for (Canvas* c : outputs_) c->background(colour);
    }
    void stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                double width) override {
        for (Canvas* c : outputs_) c->stroke(pts, closed, colour, width);
    }
    void strokeDashed(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                      double width, const std::vector<double>& dashes) override {
        for (Canvas* c : outputs_) c->strokeDashed(pts, closed, colour, width, dashes);
    }
    void fill(const std::vector<DevicePoint>& pts, const Rgb& colour) override {
        for (Canvas* c : outputs_) c->fill(pts, colour);
    }
    void fillRings(const std::vector<std::vector<DevicePoint>>& rings,
                   const Rgb& colour) override {
        for (Canvas* c : outputs_) c->fillRings(rings, colour);
    }
    void dot(const DevicePoint& at, double radius, const Rgb& colour) override {
        for (Canvas* c : outputs_) c->dot(at, radius, colour);
    }
    void text(const TextFrame& frame, double dx, double dy, double size, double advance,
              const std::string& utf8, const Rgb& colour) override {
        for (Canvas* c : outputs_) c->text(frame, dx, dy, size, advance, utf8, colour);
    }
    void pushClip(const std::vector<std::vector<DevicePoint>>& rings) override {
        for (Canvas* c : outputs_) c->pushClip(rings);
    }
    void popClip() override {
        for (Canvas* c : outputs_) c->popClip();
    }
    void beginGroup(const std::string& name) override {
        for (Canvas* c : outputs_) c->beginGroup(name);
    }
    void endGroup() override {
        for (Canvas* c : outputs_) c->endGroup();
    }
    void beginEntity(const EntityTag& tag) override {
        for (Canvas* c : outputs_) c->beginEntity(tag);
    }
    void endEntity() override {
        for (Canvas* c : outputs_) c->endEntity();
    }

private:
    std::vector<Canvas*> outputs_;
};

}  // namespace mdlx::render

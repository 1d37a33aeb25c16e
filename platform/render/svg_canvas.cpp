// Writing SVG text: numbers with two decimals at most (a hundredth of a device unit), colours
// as #rrggbb, and the elements of entities that drew nothing taken back out.
#include "render/svg_canvas.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fault.h"
#include "render/text_metrics.h"

namespace mdlx::render {
namespace {

void appendNumber(std::string& out, double v) {
    char buf[48];
    long long hundredths = std::llround(v * 100);
    if (hundredths == 0) {
        out += '0';
        return;
    }
    int n = std::snprintf(buf, sizeof buf, "%s%lld", hundredths < 0 ? "-" : "",
                          std::llabs(hundredths) / 100);
    out.append(buf, n);
    long long frac = std::llabs(hundredths) % 100;
    if (frac != 0) {
        n = frac % 10 == 0 ? std::snprintf(buf, sizeof buf, ".%lld", frac / 10)
                           : std::snprintf(buf, sizeof buf, ".%02lld", frac);
        out.append(buf, n);
    }
}

void appendColour(std::string& out, const Rgb& c) {
    auto channel = [](double v) {
        long x = std::lround(v * 255);
        return static_cast<unsigned>(x < 0 ? 0 : x > 255 ? 255 : x);
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    out += buf;
}

}  // namespace

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

void SvgCanvas::background(const Rgb& colour) {
    body_ += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"";
    appendColour(body_, colour);
    body_ += "\"/>\n";
}

void SvgCanvas::pathData(const std::vector<DevicePoint>& pts, bool closed) {
    body_ += "<path d=\"";
    for (std::size_t i = 0; i < pts.size(); ++i) {
        body_ += i == 0 ? 'M' : 'L';
        appendNumber(body_, pts[i].x);
        body_ += ' ';
        appendNumber(body_, pts[i].y);
    }
    // A single point still shows, as a dot of the stroke's round cap.
    if (pts.size() == 1) body_ += 'z';
    if (closed) body_ += 'Z';
    body_ += '"';
}

void SvgCanvas::stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                       double width) {
    pathData(pts, closed);
    body_ += " stroke=\"";
    appendColour(body_, colour);
    body_ += '"';
    if (width != 1.0) {
        body_ += " stroke-width=\"";
        appendNumber(body_, width);
        body_ += '"';
    }
    body_ += "/>\n";
}

void SvgCanvas::fill(const std::vector<DevicePoint>& pts, const Rgb& colour) {
    pathData(pts, true);
    body_ += " fill=\"";
    appendColour(body_, colour);
    body_ += "\" stroke=\"";
    appendColour(body_, colour);
    body_ += "\"/>\n";
}

void SvgCanvas::dot(const DevicePoint& at, double radius, const Rgb& colour) {
    body_ += "<circle cx=\"";
    appendNumber(body_, at.x);
    body_ += "\" cy=\"";
    appendNumber(body_, at.y);
    body_ += "\" r=\"";
    appendNumber(body_, radius);
    body_ += "\" fill=\"";
    appendColour(body_, colour);
    body_ += "\"/>\n";
}

void SvgCanvas::text(const TextFrame& f, double dx, double dy, double size, double advance,
                     const std::string& utf8, const Rgb& colour) {
    // The matrix keeps more digits than coordinates: it scales a font of size `size`.
    char buf[256];
    std::snprintf(buf, sizeof buf, "<text transform=\"matrix(%.6g %.6g %.6g %.6g %.6g %.6g)\"",
                  f.xx, f.yx, f.xy, f.yy, f.x0, f.y0);
    body_ += buf;
    std::snprintf(buf, sizeof buf, " x=\"%.6g\" y=\"%.6g\" font-size=\"%.6g\"", dx, dy, size);
    body_ += buf;
    if (advance > 0) {
        std::snprintf(buf, sizeof buf, " textLength=\"%.6g\" lengthAdjust=\"spacingAndGlyphs\"",
                      advance);
        body_ += buf;
    }
    body_ += " fill=\"";
    appendColour(body_, colour);
    body_ += "\" stroke=\"none\" xml:space=\"preserve\">";
    body_ += xmlEscape(utf8);
    body_ += "</text>\n";
}

void SvgCanvas::beginGroup(const std::string& name) {
    body_ += "<g class=\"markup\" data-kind=\"" + xmlEscape(name) + "\">\n";
    ++groups_;
}

void SvgCanvas::endGroup() {
    if (groups_ == 0) return;
    --groups_;
    body_ += "</g>\n";
}

void SvgCanvas::beginEntity(const EntityTag& tag) {
    Open open{body_.size(), 0};
    body_ += "<g data-handle=\"" + xmlEscape(tag.handle) + "\" data-type=\"" +
             xmlEscape(tag.type) + "\" data-layer=\"" + xmlEscape(tag.layer) + "\">\n";
    open.content = body_.size();
    entities_.push_back(open);
}

void SvgCanvas::endEntity() {
    if (entities_.empty()) return;
    Open open = entities_.back();
    entities_.pop_back();
    if (body_.size() == open.content)
        body_.resize(open.start);
    else
        body_ += "</g>\n";
}

std::string SvgCanvas::head() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" fill=\"none\" stroke-width=\"1\" "
                  "stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"%s\">\n",
                  width_, height_, width_, height_, kStandInFont);
    return buf;
}

std::string SvgCanvas::tail() const {
    std::string t;
    for (std::size_t i = 0; i < entities_.size(); ++i) t += "</g>\n";
    for (int i = 0; i < groups_; ++i) t += "</g>\n";
    return t + "</svg>\n";
}

std::string SvgCanvas::document() const { return head() + body_ + tail(); }

std::string SvgCanvas::save(const std::string& path) const {
    if (fault::shouldFail("SvgCanvas::save")) return std::strerror(ENOSPC);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return std::strerror(errno);
    // Written in parts: the body can be large, and a whole copy of it is not needed.
    const std::string h = head(), t = tail();
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size() &&
         std::fwrite(body_.data(), 1, body_.size(), f) == body_.size() &&
         std::fwrite(t.data(), 1, t.size(), f) == t.size();
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    return ok ? std::string() : std::strerror(err);
}

}  // namespace mdlx::render

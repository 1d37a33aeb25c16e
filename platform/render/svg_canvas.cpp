// Writing SVG text: numbers with two decimals at most (a hundredth of a device unit), colours
// as #rrggbb, and the elements of entities that drew nothing taken back out.
#include "render/svg_canvas.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/fault.h"
#include "render/text_metrics.h"

namespace mdlx::render {
namespace {

// Buffered bytes handed to the file at a time.
constexpr std::size_t kDrainBytes = 1 << 20;
// The largest font size written; one browser draws none above 10000.
constexpr double kMaxFontSize = 1000;

// `t` rounded to the nearest integer, halves away from zero: std::llround's value, without
// its call for the magnitudes every coordinate has (below 2^52 the integer part and the
// fraction of `t` are exact, so the comparisons with a half are).
long long roundedHundredths(double t) {
    if (!(std::fabs(t) < 4503599627370496.0)) return std::llround(t);
    long long i = static_cast<long long>(t);  // toward zero
    const double fraction = t - static_cast<double>(i);
    if (fraction >= 0.5)
        ++i;
    else if (fraction <= -0.5)
        --i;
    return i;
}

// Writes `v` with two decimals at most at `p` (room for 24 characters); answers the end.
char* formatNumber(char* p, double v) {
    long long hundredths = roundedHundredths(v * 100);
    if (hundredths == 0) {
        *p++ = '0';
        return p;
    }
    if (hundredths < 0) *p++ = '-';
    unsigned long long a = hundredths < 0 ? 0ull - static_cast<unsigned long long>(hundredths)
                                          : static_cast<unsigned long long>(hundredths);
    p = std::to_chars(p, p + 21, a / 100).ptr;
    unsigned frac = static_cast<unsigned>(a % 100);
    if (frac != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + frac / 10);
        if (frac % 10 != 0) *p++ = static_cast<char>('0' + frac % 10);
    }
    return p;
}

void appendNumber(std::string& out, double v) {
    char buf[32];
    out.append(buf, static_cast<std::size_t>(formatNumber(buf, v) - buf));
}

// A point of path data, "Mx y" or "Lx y", appended to `out` at once.
void appendPoint(std::string& out, char command, const DevicePoint& pt) {
    char buf[64];
    char* p = buf;
    *p++ = command;
    p = formatNumber(p, pt.x);
    *p++ = ' ';
    p = formatNumber(p, pt.y);
    out.append(buf, static_cast<std::size_t>(p - buf));
}

void appendColour(std::string& out, const Rgb& c) {
    auto channel = [](double v) {
        long x = std::lround(v * 255);
        return static_cast<unsigned>(x < 0 ? 0 : x > 255 ? 255 : x);
    };
    static const char kHex[] = "0123456789abcdef";
    const unsigned rgb[3] = {channel(c.r), channel(c.g), channel(c.b)};
    char buf[7] = {'#'};
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = kHex[rgb[i] >> 4];
        buf[2 + 2 * i] = kHex[rgb[i] & 15];
    }
    out.append(buf, sizeof buf);
}

// `text` appended to `out` as XML character data or an attribute value: the runs between
// the characters XML reserves in one piece each.
void appendEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            default:
                continue;
        }
        out.append(text.data() + from, i - from);
        out += entity;
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

// Path data of closed `rings` ("M x yL x y...Z" each), appended to `out`.
void appendRings(std::string& out, const std::vector<std::vector<DevicePoint>>& rings) {
    for (const auto& ring : rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) appendPoint(out, i == 0 ? 'M' : 'L', ring[i]);
        out += 'Z';
    }
}

}  // namespace

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

SvgCanvas::SvgCanvas(int width, int height, int displayWidth, int displayHeight)
    : width_(width),
      height_(height),
      displayWidth_(displayWidth > 0 ? displayWidth : width),
      displayHeight_(displayHeight > 0 ? displayHeight : height) {}

SvgCanvas::~SvgCanvas() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string SvgCanvas::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return std::strerror(errno);
    body_ = head();
    return {};
}

void SvgCanvas::drain(bool all) {
    if (body_.size() < kDrainBytes && !all) return;
    if (file_ != nullptr && !failed_ && !body_.empty() &&
        std::fwrite(body_.data(), 1, body_.size(), file_) != body_.size()) {
        failed_ = true;
        error_ = errno;
    }
    body_.clear();
}

void SvgCanvas::content() {
    drain();
    for (; written_ < open_; ++written_) body_ += entities_[written_];
}

std::string SvgCanvas::finish() {
    for (std::size_t i = 0; i < written_; ++i) body_ += "</g>\n";
    open_ = 0;
    written_ = 0;
    for (; groups_ > 0; --groups_) body_ += "</g>\n";
    body_ += "</svg>\n";
    drain(true);
    if (file_ == nullptr) return std::strerror(EBADF);
    int err = failed_ ? error_ : 0;
    if (std::fclose(file_) != 0 && err == 0) err = errno ? errno : EIO;
    file_ = nullptr;
    if (err == 0 && fault::shouldFail("SvgCanvas::save")) err = ENOSPC;
    return err == 0 ? std::string() : std::strerror(err);
}

void SvgCanvas::background(const Rgb& colour) {
    body_ += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"";
    appendColour(body_, colour);
    body_ += "\"/>\n";
}

void SvgCanvas::pathData(const std::vector<DevicePoint>& pts, bool closed) {
    content();
    body_ += "<path d=\"";
    for (std::size_t i = 0; i < pts.size(); ++i) appendPoint(body_, i == 0 ? 'M' : 'L', pts[i]);
    // A single point still shows, as a dot of the stroke's round cap.
    if (pts.size() == 1) body_ += 'z';
    if (closed) body_ += 'Z';
    body_ += '"';
}

void SvgCanvas::strokedPath(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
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
}

void SvgCanvas::stroke(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                       double width) {
    strokedPath(pts, closed, colour, width);
    body_ += "/>\n";
}

void SvgCanvas::strokeDashed(const std::vector<DevicePoint>& pts, bool closed, const Rgb& colour,
                             double width, const std::vector<double>& dashes) {
    strokedPath(pts, closed, colour, width);
    body_ += " stroke-dasharray=\"";
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (i > 0) body_ += ' ';
        appendNumber(body_, dashes[i]);
    }
    body_ += "\"/>\n";
}

void SvgCanvas::fillRings(const std::vector<std::vector<DevicePoint>>& rings, const Rgb& colour) {
    content();
    body_ += "<path d=\"";
    appendRings(body_, rings);
    body_ += "\" fill-rule=\"evenodd\" fill=\"";
    appendColour(body_, colour);
    body_ += "\"/>\n";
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
    content();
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

void SvgCanvas::text(const TextFrame& frame, double dx, double dy, double size, double advance,
                     const std::string& utf8, const Rgb& colour) {
    // The matrix keeps more digits than coordinates: it scales a font of size `size`.
    content();
    TextFrame f = frame;
    // Browsers draw no font larger than some thousands of units (text 250000 units high
    // in a drawing's own units vanishes): a large size moves into the matrix.
    if (size > kMaxFontSize) {
        const double k = size / kMaxFontSize;
        size = kMaxFontSize;
        dx /= k;
        dy /= k;
        advance /= k;
        f = TextFrame{f.xx * k, f.yx * k, f.xy * k, f.yy * k, f.x0, f.y0};
    }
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
    // Groups hold entities: those open around them show up first.
    content();
    body_ += "<g class=\"markup\" data-kind=\"" + xmlEscape(name) + "\">\n";
    ++groups_;
}

void SvgCanvas::endGroup() {
    if (groups_ == 0) return;
    --groups_;
    body_ += "</g>\n";
}

std::string& SvgCanvas::pushTag() {
    if (open_ == entities_.size()) entities_.emplace_back();
    std::string& tag = entities_[open_++];
    tag.clear();
    return tag;
}

void SvgCanvas::beginEntity(const EntityTag& tag) {
    std::string& open = pushTag();
    open += "<g data-handle=\"";
    appendEscaped(open, tag.handle);
    open += "\" data-type=\"";
    appendEscaped(open, tag.type);
    open += "\" data-layer=\"";
    appendEscaped(open, tag.layer);
    open += "\">\n";
}

void SvgCanvas::pushClip(const std::vector<std::vector<DevicePoint>>& rings) {
    const std::string id = "clip" + std::to_string(++clipIds_);
    std::string& open = pushTag();
    open += "<clipPath id=\"" + id + "\"><path clip-rule=\"evenodd\" d=\"";
    appendRings(open, rings);
    open += "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
}

void SvgCanvas::popClip() { endEntity(); }

void SvgCanvas::endEntity() {
    if (open_ == 0) return;
    --open_;
    // An entity that drew nothing leaves no element.
    if (written_ > open_) {
        written_ = open_;
        body_ += "</g>\n";
    }
}

std::string SvgCanvas::head() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\" fill=\"none\" stroke-width=\"1\" "
                  "stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"%s\">\n",
                  displayWidth_, displayHeight_, width_, height_, kStandInFont);
    return buf;
}

}  // namespace mdlx::render

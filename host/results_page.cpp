// Putting the page together: the pictures read back from the folder and inlined, the data
// the script works from as JSON, the reports as preformatted text.
#include "host/results_page.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fault.h"
#include "host/json_text.h"
#include "render/palette.h"
#include "render/svg_canvas.h"

namespace mdlx::hostapp {
namespace {

namespace fs = std::filesystem;

// Copies the SVG file `path` from its <svg> element on to `out`, in pieces; false when the
// file cannot be read or holds no <svg> element near its start.
bool copySvg(const fs::path& path, std::ofstream& out) {
    // Only the first 1 MiB is searched for "<svg", so anything before the element (an XML
    // declaration, a comment, a doctype) is skipped. A file whose <svg> starts after that counts
    // as having none, and nothing is written for it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string chunk(1 << 20, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t start = chunk.find("<svg");
    if (start == std::string::npos) return false;
    out.write(chunk.data() + start, static_cast<std::streamsize>(chunk.size() - start));
    // The rest of the file is copied unchanged in 1 MiB reads. gcount gives the short length of
    // the last read, so each write uses it rather than the buffer size.
    while (in) {
        chunk.resize(1 << 20);
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        out.write(chunk.data(), in.gcount());
    }
    // The loop ends once a read sets failbit, and eof is also set when that read reached the end
    // of the file. So true means the whole file was copied, and false means a read error.
    return in.eof();
}

// Reads the whole file as bytes, with no line-end or encoding change; false only when the file
// cannot be opened.
bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Whether `text` is well-formed UTF-8 (lead and continuation bytes only; enough to tell it
// from a one-byte code page).
bool isUtf8(const std::string& text) {
    // The lead byte fixes the sequence length: 110xxxxx gives two, 1110xxxx three, 11110xxx four,
    // and a stray continuation byte or 11111xxx gives 0 and fails. A Latin-1 "é" (0xE9) reads as a
    // three-byte lead, so the text fails unless the next two bytes are 10xxxxxx; the UTF-8 "é", C3
    // A9, passes.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        // A sequence cut off by the end of the text fails as well.
        if (len == 0 || i + len > text.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// A report as the page shows it: line ends of the file's CR LF made plain, and a report
// written one byte a character (not UTF-8) read as Latin-1.
std::string plainLines(const std::string& text) {
    // The choice is made once for the whole text. One invalid byte anywhere makes every byte at or
    // above 0x80 be read as Latin-1.
    const bool utf8 = isUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Every CR is dropped, not only one that comes before an LF.
        if (c == '\r') continue;
        if (utf8 || u < 0x80) {
            out += c;
        } else {
            // A Latin-1 byte is its own code point, written as two UTF-8 bytes: 0xE9 gives 0xC0|3
            // = C3 and 0x80|0x29 = A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Each channel is scaled by 255 and rounded to nearest, so 0.5 becomes 128, written "80". The
// script colours its legend swatches with these values, so they match the pictures.
std::string colourOf(int index) {
    // As the pictures draw it.
    render::Rgb c = render::legibleOnWhite(render::aciOnLight(index));
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5),
                  static_cast<int>(c.g * 255 + 0.5), static_cast<int>(c.b * 255 + 0.5));
    return buf;
}

// The data the script works from.
std::string pageData(const PageInput& in) {
    // The script reads data.width, data.height, data.home, data.pictures, data.colours and
    // data.differences with the fields picture, kind, handle, type and layer. The keys written
    // here must keep those names.
    const Pictures& p = in.pictures;
    std::string d =
        "{\"width\":" + std::to_string(p.width) + ",\"height\":" + std::to_string(p.height);
    // With no home box the key is left out entirely, and the script then opens on the whole
    // picture. Three decimals are kept.
    if (p.home) {
        char box[128];
        std::snprintf(box, sizeof box, ",\"home\":[%.3f,%.3f,%.3f,%.3f]", p.homeX, p.homeY,
                      p.homeWidth, p.homeHeight);
        d += box;
    }
    d += ",\"pictures\":[";
    for (std::size_t i = 0; i < p.svgs.size(); ++i)
        d += (i ? "," : "") + jsonString(p.svgs[i], true);
    d += "],\"colours\":{";
    for (std::size_t i = 0; i < in.colours.size(); ++i)
        d += (i ? "," : "") + jsonString(in.colours[i].first, true) + ":" +
             jsonString(colourOf(in.colours[i].second), true);
    d += "},\"differences\":[";
    // Each difference after the first starts a new line; that is whitespace to a JSON parser and
    // changes nothing the script reads.
    for (std::size_t i = 0; i < p.differences.size(); ++i) {
        const Difference& x = p.differences[i];
        d += (i ? ",\n" : "") + std::string("{\"picture\":") + jsonString(x.picture, true) +
             ",\"kind\":" + jsonString(x.kind, true) + ",\"handle\":" + jsonString(x.handle, true) +
             ",\"type\":" + jsonString(x.type, true) + ",\"layer\":" + jsonString(x.layer, true) +
             "}";
    }
    d += "]}";
    return d;
}

}  // namespace

// error must not be null, since both failure paths assign through it.
bool writeResultsPage(const std::string& folder, const PageInput& in, std::string* error) {
    const fs::path dir(folder);
    const std::string title = in.oldName + " vs " + in.newName;
    const fs::path path = dir / "index.html";
    std::ofstream out;
    // When the fault hook asks this step to fail, the stream stays closed and the same path as a
    // real open failure is taken.
    if (!fault::shouldFail("writeResultsPage")) out.open(path, std::ios::binary);
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    // The page goes out in parts; the pictures, which can be large, straight from their files.
    std::string html;
    auto flush = [&] {
        out.write(html.data(), static_cast<std::streamsize>(html.size()));
        html.clear();
    };
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            render::xmlEscape(title) + " - comparison results</title>\n<style>\n";
    html += kPageStyle;
    html += "</style>\n</head>\n<body>\n<header>\n<h1>" + render::xmlEscape(in.oldName) +
            " <span class=\"vs\">compared with</span> " + render::xmlEscape(in.newName) + "</h1>\n";
    html +=
        "<div id=\"toolbar\" role=\"toolbar\">"
        "<span class=\"modes\" role=\"group\" aria-label=\"Pictures\">"
        "<button type=\"button\" data-mode=\"combined\">Combined</button>"
        "<button type=\"button\" data-mode=\"side\">Old | New</button>"
        "<button type=\"button\" data-mode=\"overlay\">Old over new</button></span>"
        "<span role=\"group\" aria-label=\"Zoom\">"
        "<button type=\"button\" id=\"zoom-in\" title=\"Zoom in (+)\">+</button>"
        "<button type=\"button\" id=\"zoom-out\" title=\"Zoom out (-)\">&#8722;</button>"
        "<button type=\"button\" id=\"zoom-fit\" title=\"The drawing (0)\">Fit</button>"
        "<button type=\"button\" id=\"zoom-extents\" title=\"Everything, as far as the "
        "farthest entity (e)\">Extents</button></span>"
        "<label><input type=\"checkbox\" id=\"safe-colours\"> Colour-blind-safe colours</label>"
        "<span class=\"hint\">Drag to pan, wheel to zoom; keys: arrows, + - 0 e, n p</span>"
        "</div>\n</header>\n<div id=\"main\">\n<aside id=\"side\">\n"
        "<section id=\"legend\"><h2>Legend and visibility</h2><div id=\"kinds\"></div></section>\n"
        "<section id=\"differences\"><h2>Differences <span id=\"count\"></span></h2>"
        "<div class=\"steps\"><button type=\"button\" id=\"prev\" title=\"Previous (p)\">Previous"
        "</button><button type=\"button\" id=\"next\" title=\"Next (n)\">Next</button>"
        "<span id=\"position\"></span></div><div id=\"list\"></div></section>\n";
    // Warnings of the job and the problems with the pictures.
    std::vector<std::string> notes = in.notes;
    // Failed pictures are added to a copy of the notes, so the input stays unchanged.
    for (const std::string& f : in.pictures.failures)
        notes.push_back("Could not make the picture " + f + ".");
    html += "<section id=\"warnings\"><h2>Warnings</h2>";
    // "None." appears only when there are neither warnings nor notes. Warnings go into a pre block
    // as plainLines returns them.
    if (in.warnings.empty() && notes.empty()) html += "<p class=\"none\">None.</p>";
    if (!in.warnings.empty())
        html += "<pre>" + render::xmlEscape(plainLines(in.warnings)) + "</pre>";
    if (!notes.empty()) {
        html += "<ul class=\"problems\">";
        for (const std::string& n : notes) html += "<li>" + render::xmlEscape(n) + "</li>";
        html += "</ul>";
    }
    html += "</section>\n<section id=\"files\"><h2>Files</h2><ul>";
    // The fixed result files are linked only when they exist in the folder. The picture files come
    // from the writer's list and are escaped, since their names come from the input.
    for (const char* f :
         {"old.dxf", "new.dxf", "combined.dxf", "basic.dxf", "summary.txt", "tables.txt"})
        if (fs::exists(dir / f))
            html += std::string("<li><a href=\"") + f + "\">" + f + "</a></li>";
    for (const std::string& f : in.pictures.written)
        html +=
            "<li><a href=\"" + render::xmlEscape(f) + "\">" + render::xmlEscape(f) + "</a></li>";
    html += "</ul></section>\n</aside>\n<div id=\"views\">\n";
    // Each pane: the picture it is named after, its label, and the picture it shows.
    const std::string panes[3][3] = {{"combined", in.combinedLabel, in.combinedPicture},
                                     {"old", "Old drawing", "old"},
                                     {"new", "New drawing", "new"}};
    // Too large to hold them all: the combined picture alone, when there is one.
    std::uintmax_t inlineSize = 0;
    bool haveCombined = false;
    // Sums the sizes of all listed pictures; a file whose size cannot be read adds nothing.
    // haveCombined records whether the combined picture is among them.
    for (const std::string& s : in.pictures.svgs) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(dir / (s + ".svg"), ec);
        if (!ec) inlineSize += size;
        haveCombined = haveCombined || s == in.combinedPicture;
    }
    // For example, with the default 64 MiB budget and three 30 MiB pictures the sum is 90 MiB.
    // Only the combined pane then inlines its picture, and the old and new panes show a link.
    // Without a combined picture, all pictures are inlined whatever their size.
    const bool combinedOnly = haveCombined && inlineSize > in.inlineBudget;
    for (const auto& [name, label, picture] : panes) {
        html += "<div class=\"pane\" data-picture=\"" + name + "\"><div class=\"label\">" +
                render::xmlEscape(label) + "</div>";
        bool made = false;
        for (const std::string& s : in.pictures.svgs) made = made || s == picture;
        const std::string file = picture + ".svg";
        // This branch closes the pane's div itself, so it must skip the shared closing tag below.
        if (made && combinedOnly && name != "combined") {
            html +=
                "<p class=\"missing\">The pictures are too large to show all at once: "
                "the combined drawing holds every difference; the " +
                render::xmlEscape(label) + " is in <a href=\"" + render::xmlEscape(file) + "\">" +
                render::xmlEscape(file) + "</a>.</p></div>\n";
            continue;
        }
        // The buffered markup must reach the file before copySvg writes a picture straight into
        // the stream; otherwise the picture would land ahead of the markup that precedes it.
        flush();
        // A picture that was not made, or whose file cannot be copied, leaves a message in the
        // pane instead.
        if (!made || !copySvg(dir / file, out)) {
            bool failed = false;
            for (const std::string& f : in.pictures.failures)
                failed = failed || f.rfind(picture + ".svg:", 0) == 0;
            // No result drawing at all: the comparison found no differences, or kept none
            // (the warnings say which).
            const bool none = in.pictures.svgs.empty() && in.pictures.failures.empty();
            // The message is chosen in this order: this picture failed; then no result pictures
            // and no failures at all; otherwise the results simply lack this drawing.
            html += "<p class=\"missing\">" +
                    render::xmlEscape(failed ? "The picture of the " + label + " could not be made."
                                      : none ? "The comparison made no result drawings (see "
                                               "Warnings)."
                                             : "The results hold no " + label + ".") +
                    "</p>";
        }
        html += "</div>\n";
    }
    html += "</div>\n</div>\n<section id=\"reports\">\n";
    for (const auto& [file, label] :
         {std::pair<const char*, const char*>{"summary.txt", "Summary report"},
          {"tables.txt", "Table report"}}) {
        std::string text;
        // A report that cannot be read, such as one absent from the folder, is skipped without a
        // message.
        if (!readText(dir / file, text)) continue;
        html += std::string("<details open><summary>") + label + " (" + file + ")</summary><pre>" +
                render::xmlEscape(plainLines(text)) + "</pre></details>\n";
    }
    // The data block comes after every pane and before the script. The script runs inline as it is
    // parsed, and at once reads this block by id and looks up the panes and their pictures.
    html += "</section>\n<script type=\"application/json\" id=\"page-data\">" + pageData(in) +
            "</script>\n<script>\n";
    html += kPageScript;
    html += "</script>\n</body>\n</html>\n";

    flush();
    // A failed write at any point, including inside copySvg, leaves the stream failed, so this one
    // check covers the whole page.
    if (!out.flush()) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace mdlx::hostapp

// Measuring text with cairo's font machinery on a scratch surface of its own (one per
// thread), so that measuring needs no output surface. A drawing repeats its words (labels,
// room names, the words a multiline text is wrapped at), so each thread remembers the
// advances it measured: cairo takes thousands of instructions a word.
#include "render/text_metrics.h"

#include <cairo.h>

#include <unordered_map>

namespace mdlx::render {

const char* const kStandInFont = "sans-serif";

namespace {

// Texts remembered at most per thread; past it, the memory starts anew.
constexpr std::size_t kRemembered = 1 << 16;

struct Measurer {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Measurer() {
        cairo_select_font_face(cr, kStandInFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        // Measured at a fixed size and scaled: extents at tiny sizes are rounded.
        cairo_set_font_size(cr, 100.0);
    }
    ~Measurer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

}  // namespace

double standInAdvance(const std::string& utf8) {
    if (utf8.empty()) return 0;
    thread_local Measurer m;
    thread_local std::unordered_map<std::string, double> measured;
    if (auto known = measured.find(utf8); known != measured.end()) return known->second;
    cairo_text_extents_t ext;
    cairo_text_extents(m.cr, utf8.c_str(), &ext);
    if (measured.size() >= kRemembered) measured.clear();
    return measured.emplace(utf8, ext.x_advance / 100.0).first->second;
}

}  // namespace mdlx::render

// Cairo surfaces for SVG, PNG and PDF.
#include "render/surfaces.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "render/png_writer.h"

namespace mdlx::render {

// SVG output is restricted to version 1.1; PNG and StructuredSvg fall through to an in-memory
// RGB24 image that only finishSurface writes to `path`.
cairo_surface_t* openSurface(Format format, const std::string& path, int width, int height) {
    switch (format) {
    case Format::Svg: {
        cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), width, height);
        cairo_svg_surface_restrict_to_version(s, CAIRO_SVG_VERSION_1_1);
        return s;
    }
    case Format::Pdf:
        return cairo_pdf_surface_create(path.c_str(), width, height);
    case Format::Png:
    case Format::StructuredSvg:  // not a cairo surface; drawn as PNG if ever asked
        break;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

// The PNG file is written only if the flushed surface is still healthy; the writer's error takes
// precedence over the cairo status.
std::string finishSurface(cairo_surface_t* surface, Format format, const std::string& path,
                          bool failWrite) {
    std::string error;
    if (format == Format::Png) {
        cairo_surface_flush(surface);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) error = writePng(surface, path, failWrite);
    }
    cairo_surface_finish(surface);
    // The status is read after finishing, since SVG and PDF write out their file at that point,
    // and before destroying, which releases the surface.
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (!error.empty()) return error;
    return status == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(status);
}

}  // namespace mdlx::render

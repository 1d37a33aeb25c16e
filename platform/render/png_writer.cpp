// A cairo image surface to PNG with libpng, at the fastest compression.
#include "render/png_writer.h"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fault.h"

namespace mdlx::render {
namespace {

// Whether every pixel of an ARGB32 surface is opaque (cairo stores such a picture as RGB).
bool opaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// libpng reports an error by a long jump; its message is kept here.
void onError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    if (reason) *reason = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// One row of the surface as the PNG stores it: RGB, or RGBA unpremultiplied.
void convertRow(const std::uint32_t* in, int width, bool alpha, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = in[x];
        unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (!alpha) {
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            out += 3;
            continue;
        }
        const unsigned a = p >> 24;
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 0xFF) {
            // As cairo unpremultiplies: rounded to nearest.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        out[0] = static_cast<unsigned char>(r);
        out[1] = static_cast<unsigned char>(g);
        out[2] = static_cast<unsigned char>(b);
        out[3] = static_cast<unsigned char>(a);
        out += 4;
    }
}

// The rows written with `png`, already set up; false after a libpng error.
bool writeRows(png_structp png, png_infop info, cairo_surface_t* surface, bool alpha) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * (alpha ? 4 : 3));
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Lines on paper: the "up" filter turns runs of paper and long strokes into zeros, and
    // the fastest deflate level keeps the file within a small factor of the smallest.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        convertRow(reinterpret_cast<const std::uint32_t*>(data + y * stride), width, alpha,
                   row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

// Whether `surface` is an image the writer takes; else why not.
std::string notWritable(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 &&
         cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32))
        return "the picture is not an image of 8-bit colour channels";
    return std::string();
}

}  // namespace

std::string writePng(cairo_surface_t* surface, const std::string& path) {
    if (std::string why = notWritable(surface); !why.empty()) return why;
    return writePng(surface, path, fault::shouldFail("png_write"));
}

std::string writePng(cairo_surface_t* surface, const std::string& path, bool fail) {
    if (std::string why = notWritable(surface); !why.empty()) return why;
    if (fail) return std::string("error while writing to output stream");
    const bool alpha =
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
        !opaque(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return "cannot open " + path + ": " + std::strerror(errno);
    std::string reason;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    if (ok) {
        png_init_io(png, file);
        ok = writeRows(png, info, surface, alpha);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        reason = std::string("error while writing to output stream: ") + std::strerror(errno);
    }
    if (!ok && reason.empty()) reason = "out of memory";
    return ok ? std::string() : reason;
}

}  // namespace mdlx::render

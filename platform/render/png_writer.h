// Writing a cairo image surface to a PNG file.
//
// The pixels are those cairo's own PNG writer would store (8 bits a channel; RGB for an
// opaque surface, RGBA with colours no longer premultiplied otherwise), but compressed
// for speed rather than size: a picture of a drawing is mostly paper, which compresses
// well at the fastest setting, and the default setting spent more time than drawing it.
#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace mdlx::render {

// Writes the image surface `surface` (CAIRO_FORMAT_RGB24 or ARGB32, flushed) to the native
// path `path`; "" when the file was written, else the reason (the file may then be partly
// written). Fault point "png_write": the file cannot be written.
std::string writePng(cairo_surface_t* surface, const std::string& path);
// The same with the fault point asked already, `fail` being its answer: for a file written on
// another thread than the one that decided to write it (fault points are asked on the
// calling thread, in the order of the calls).
std::string writePng(cairo_surface_t* surface, const std::string& path, bool fail);

}  // namespace mdlx::render

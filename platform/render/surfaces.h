// The output surfaces of the renderer: a cairo surface per format, and finishing it into
// its file.
#pragma once

#include <string>

#include "render/renderer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace mdlx::render {

// A surface that writes `path` (SVG, PDF) or is written there by finishSurface (PNG).
// Check its status with cairo_surface_status.
cairo_surface_t* openSurface(Format format, const std::string& path, int width, int height);
// Finishes and releases the surface; "" when the file was written, else the reason.
// `failWrite` is the answer of the PNG writer's fault point, asked by the caller (the file
// may be written on another thread).
std::string finishSurface(cairo_surface_t* surface, Format format, const std::string& path,
                          bool failWrite);

}  // namespace mdlx::render

// The ZOOM command of the host's command line.
#pragma once

#include <string>

class AcDbDatabase;

namespace mdlx::arx::view {

// Fits the active view of `db` around the model space extents (its limits when the
// model space is empty) and sets the header's EXTMIN and EXTMAX. False when the drawing
// has no active viewport.
bool zoomExtents(AcDbDatabase& db);

// ZOOM in the current document with `option` (upper case, without "_"): E / EXTENTS and
// A / ALL. False with *error for another option or without a document.
bool zoomCommand(const std::wstring& option, std::wstring* error);

}  // namespace mdlx::arx::view

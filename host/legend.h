// The legends the driver draws into result drawings: a swatch in each markup colour the
// drawing uses, a label naming the kind of entities shown in it, and (for a detailed
// comparison) the job directory. The legend lies beside the drawing, to the right of its
// extents, sized from them so that it reads at the drawing's scale.
#pragma once

#include <string>

namespace mdlx::hostapp {

// The layer the legend is drawn on.
extern const wchar_t* const kLegendLayer;

// Draws the legend of a detailed comparison into the current document: one row for each
// markup block MDLX_OUN ... MDLX_NAD the drawing holds, in the colour of its symbol
// mdlx_clr_oun ... mdlx_clr_nad, and the job directory of mdlx_dir. A drawing without
// markup blocks gets none. False with *error when the drawing cannot be written.
bool drawLegend(std::wstring* error);

// The same for a basic comparison: the old drawing (MDLX_ODL, mdlx_clr_odl) and the new
// drawing (MDLX_NAD, mdlx_clr_nad); no job directory.
bool drawBasicLegend(std::wstring* error);

}  // namespace mdlx::hostapp

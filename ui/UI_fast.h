// The basic comparison (MDLX_UI_FAST): graphics only, without the calc module or a job
// directory. A new unnamed document shows the whole old drawing in the colour of erased
// entities and the whole new drawing in the colour of added ones, each bound as a markup
// block (MDLX_ODL and MDLX_NAD), zoomed to its extents, with the driver's basic legend.
#pragma once

// MDLX_UI_FAST on the drawings chosen last in the Compare dialog (LastOldFile, LastNewFile).
// Unreadable drawings are told and nothing is made. Cancel in the status window takes effect
// after the overlay under way and closes the new document; a refused bind is told and the
// document keeps its references. XLOADCTL is 0 while the document is built and comes back
// on every path; so do the document's lock, its modification flag and its undo recording.
void BasicCompareCommand();

// Result drawings with markups: a new document that shows difference drawings of the
// current job directory on top of each other, each painted in its markup colour and bound
// as an ordinary block MDLX_<code>, with the colours and the job directory published to
// its AutoLISP and the driver's legend queued.
#pragma once

#include "arx/ge/geometry.h"

// Builds the result drawing titled by the current result title from the markup codes
// `codes` ("OUN OCH ODL": three letters each, one separator after each). A result of this
// job that is open already is only activated; codes whose difference drawing is missing
// are left out, and with none left no document is made. False after a reported failure;
// true otherwise (built, found open, nothing to build, or cancelled: the half-built
// document is then closed).
bool BuildResultDrawing(const wchar_t* codes);

// Looks through the open documents for the current result of the current job directory
// (its title and its MDLX_Dir); when found, makes it current and active. False after an
// internal error.
bool FindOpenResult(bool* found);

// Overlays and paints each code's difference drawing into the current document, then binds
// them in the order OUN OCH ODL NUN NCH NAD. A drawing the host refuses sets the cancel
// flag; a refused bind is told to the user and leaves the document as it is. False only
// after an internal error.
bool OverlayAndBind(const wchar_t* codes);

// Makes the current view frame the rectangle of two opposite corners (UCS, either order).
bool SetViewToBox(const AcGePoint3d& p1, const AcGePoint3d& p2);

// Stores the integer setting `setting` as the text of its decimal number in the AutoLISP
// symbol `symbol` of the current document.
bool PublishColor(const wchar_t* setting, const wchar_t* symbol);

// The current view of a document and the host's coordinate transforms.
//
// A document's current view is the active viewport record ("*Active" in the VPORT table of
// its drawing): centre and height in display coordinates, aspect ratio, view direction,
// target, lens length, twist, clipping and view mode. It is what the drawing opens at when
// saved and read again. The system variables VIEWCTR, VIEWSIZE, VIEWDIR, TARGET,
// LENSLENGTH, VIEWTWIST, VIEWMODE, FRONTZ and BACKZ read it (VIEWCTR, VIEWDIR and TARGET in
// the current UCS); TILEMODE and CVPORT say which space is shown.
//
// Coordinate systems (acedTrans): WCS; UCS, the drawing's current user coordinate system
// (its UCSORG/UCSXDIR/UCSYDIR header variables; the WCS in a new drawing); DCS, the display
// coordinates of the current viewport: origin at the target, z along the view direction,
// x to the right after the view twist.
#pragma once

#include "arx/lisp/resbuf.h"
#include "arx/runtime/status.h"

class AcDbViewTableRecord;
class AcDbViewport;

// Transforms `pt` from one coordinate system to another. `from` and `to` are RTSHORT codes
// (0 WCS, 1 UCS, 2 DCS of the current viewport; 3 paper-space DCS is taken as 2) or an
// RT3DPOINT extrusion vector (an entity's coordinate system). With `disp` non-zero `pt` is
// a displacement: only rotated. RTNORM; RTERROR for a null argument or an unknown code, or
// under fault "acedTrans".
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);

// Makes the view described by `pVwRec` the current view of `pVP` (the current viewport of
// the current document when null): centre, height and width (the aspect ratio), view
// direction, target, lens length, twist, clipping and perspective. eOk; eInvalidInput for a
// null record or a height or width that is not positive; eNoDatabase without a current
// document; eInvalidContext under fault "acedSetCurrentView".
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* pVwRec, AcDbViewport* pVP);

// Redraws the host's display now, so that entities changed since the last redraw show as
// they are. It cannot fail. There is no screen: the host counts the redraws (below).
void acedUpdateDisplay();

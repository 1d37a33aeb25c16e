// Device contexts that record their drawing, for the transcript of owner-drawn controls and
// for tests; the colours and fonts a context holds; the count of live GDI objects.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/gdi.h"

namespace mdlx::win {

// A device context that records its drawing into the lines of `sink` (owned by the caller,
// kept alive while the context lives). The context starts with the white stock brush, the
// black pen and the default GUI font selected.
HDC createRecordingDC(std::vector<std::wstring>* sink);
// Ends a recording context; objects selected into it are released from it.
void deleteRecordingDC(HDC dc);

// The text colour, background mode and font a context holds now (for the transcript of
// control colours).
COLORREF textColorOf(HDC dc);
HFONT fontOf(HDC dc);

// "RGB(r,g,b)".
std::wstring colorText(COLORREF color);

// How many brushes, pens and fonts made by the Create calls are alive (tests of leaks).
int liveGdiObjects();

}  // namespace mdlx::win

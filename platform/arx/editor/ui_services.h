// The host's user-interface services for modules: its colour table, its file dialog, the
// user-break test, its own resources and its keep-focus message.
#pragma once

#include "arx/lisp/resbuf.h"
#include "win/gdi.h"
#include "win/window_messages.h"

// Sent by the host to a modeless window it shows; a window that answers TRUE keeps the
// keyboard focus while it is shown.
constexpr UINT WM_ACAD_KEEPFOCUS = WM_USER + 0x6D01;

// The RGB colour of a colour index of the host's colour table (1 red, 2 yellow, 3 green,
// 4 cyan, 5 blue, 6 magenta, 7 white, 8 and 9 greys, 10 to 249 by hue and shade, 250 to
// 255 greys). 0 and 256 (by block, by layer) and indexes outside 0..256 give black.
DWORD acedGetRGB(int colorIndex);

// The host's file dialog: asks the scripted user for a file. On RTNORM `result` is an RTSTR
// buffer whose text the caller owns (free it with acutDelString, or delete[]). RTCAN when
// the user cancels; RTERROR under fault "acedGetFileD" or with a null result.
// Flags: 1 save dialog, 4 any extension may be typed, 8 no search of the library path,
// 16 `defawlt` names a folder.
int acedGetFileD(const wchar_t* title, const wchar_t* defawlt, const wchar_t* ext, int flags,
                 resbuf* result);

// Frees a text that the host gave to a module, a text taken out of a list the host built
// included (the text of an entity data list must be freed this way, never with delete[]).
void acutDelString(wchar_t*& text);

// 1 when the user pressed Esc (or Ctrl+Break) since the last test; the key is taken.
int acedUsrBrk();

// The host's own resource instance. While it is the current resource handle no module
// dialog can be built.
HINSTANCE acedGetAcadResourceInstance();

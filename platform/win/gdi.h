// Drawing without a screen: geometry types, colours, brushes, fonts and the device contexts
// that owner-drawn controls paint into.
//
// A device context here belongs to one window and records what is drawn into it as text
// ("fill RGB(255,0,0) 0,0-40,19", "edge raised"), so that the scripted user's transcript can
// say what a person would have seen in an owner-drawn control. Brushes, pens and fonts are
// handles to small records; selecting and deleting them follows the Win32 rules (a selected
// object answers the previously selected one).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

struct HFONT__;
using HFONT = HFONT__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

constexpr int LF_FACESIZE = 32;
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;

// Edges of DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int BLACK_PEN = 7;
constexpr int DEFAULT_GUI_FONT = 17;

// System colours (the host's classic scheme).
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_HOTLIGHT = 26;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// Brushes. CreateSolidBrush fails (null) under fault "CreateSolidBrush".
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int index);
DWORD GetSysColor(int index);
HGDIOBJ GetStockObject(int index);

// Fonts. CreateFontIndirectW fails (null) under fault "CreateFontIndirectW".
HFONT CreateFontIndirectW(const LOGFONTW* font);
// Copies the description of a font or brush object; answers the bytes copied, 0 when the
// handle is not such an object.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

// Selects a brush, pen or font into a device context and answers the one it replaces
// (null when `object` is not a live object of this layer).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a brush, pen or font. Fails (FALSE) for stock objects, unknown handles, and
// objects still selected into a device context, as on Windows.
BOOL DeleteObject(HGDIOBJ object);

// Painting: a rectangle filled with the current brush and outlined with the current pen,
// and a three-dimensional edge. They fail (FALSE) on an unknown device context.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);


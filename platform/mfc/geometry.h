// CPoint, CSize and CRect: the MFC forms of the Win32 geometry structures.
#pragma once

#include "win/gdi.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}  // NOLINT
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
};

// Derives from RECT, and the conversions below let a CRect pass wherever LPRECT or LPCRECT is
// taken.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}  // NOLINT
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Zero or negative width or height counts as empty, e.g. (10,10,10,20).
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates toward zero: (0,0,5,5) gives (2,2), and (-5,-5,0,0) gives
    // (-2,-2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Shrinks every side inward: (0,0,10,10) with 2,3 becomes (2,3,8,7); values over half the size
    // invert the rect.
    void DeflateRect(int dx, int dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT
};

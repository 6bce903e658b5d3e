// CPoint, CSize and CRect: the MFC-style value classes over POINT, SIZE and RECT.
// Default construction zero-fills. Rectangles follow the Win32 rules (left/top
// inclusive, right/bottom exclusive); comparisons use the RECT/POINT/SIZE
// operators of win_types.h.
#pragma once

#include "platform/win_types.h"

class CSize;
class CPoint;

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(const SIZE& s) : SIZE{s.cx, s.cy} {}
    // Explicit here and in CPoint, so a position is not taken for an extent, or the reverse,
    // without a visible conversion.
    explicit CSize(const POINT& p) : SIZE{p.x, p.y} {}
    // The low word is cx and the high word cy, each read as a signed 16-bit value: 0xFFFE0005
    // gives cx 5 and cy -2.
    explicit CSize(DWORD packed) : SIZE{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    void SetSize(int x, int y) { cx = x; cy = y; }
    CSize& operator+=(const SIZE& s) { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(const SIZE& s) { cx -= s.cx; cy -= s.cy; return *this; }
    CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(const POINT& p) : POINT{p.x, p.y} {}
    explicit CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}
    explicit CPoint(DWORD packed) : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}

    void SetPoint(int x0, int y0) { x = x0; y = y0; }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(const POINT& p) { Offset(p.x, p.y); }
    void Offset(const SIZE& s) { Offset(s.cx, s.cy); }

    CPoint& operator+=(const SIZE& s) { Offset(s); return *this; }
    CPoint& operator-=(const SIZE& s) { Offset(-s.cx, -s.cy); return *this; }
    CPoint& operator+=(const POINT& p) { Offset(p); return *this; }
    CPoint& operator-=(const POINT& p) { Offset(-p.x, -p.y); return *this; }
    CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, hence a CSize; subtracting a SIZE gives a
    // CPoint.
    CSize operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

// The constructors and setters do not sort the sides, so Width and Height are negative for a
// reversed rectangle until NormalizeRect swaps them.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT{r.left, r.top, r.right, r.bottom} {}
    // A null pointer gives the zero rectangle; CopyRect with null keeps the old values instead.
    CRect(const RECT* r) : RECT{0, 0, 0, 0} { if (r) *static_cast<RECT*>(this) = *r; }
    // The far corner is origin plus size: (10, 20) with 30 x 40 gives right 40 and bottom 60.
    CRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(const POINT& topLeft, const POINT& bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half toward zero: sides 0 and 5 give 2, sides -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Points at this object, not at a copy, so a function given a CRect for its RECT* writes
    // straight into it.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    bool IsRectEmpty() const { return ::IsRectEmpty(this) != 0; }
    // Stricter than IsRectEmpty: {5, 5, 5, 9} has no width and is empty, yet not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(const POINT& p) const { return ::PtInRect(this, p) != 0; }
    bool EqualRect(const RECT* r) const { return r && *static_cast<const RECT*>(this) == *r; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(const POINT& tl, const POINT& br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { if (r) *static_cast<RECT*>(this) = *r; }

    // Each side moves outward, so the width grows by twice dx: 10..20 with dx 3 becomes 7..23, or
    // 16 wide.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    // The four amounts are outward distances, not coordinates; the RECT overload reads its fields
    // the same way.
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(const RECT* r) { if (r) InflateRect(r->left, r->top, r->right, r->bottom); }
    // Deflating is inflating by negated amounts and does not stop at zero width: 10..14 with dx 3
    // ends up as 13..11.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(const SIZE& s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) { if (r) DeflateRect(r->left, r->top, r->right, r->bottom); }

    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    // right must move first, while left still holds the old edge: moving 10..30 to 50 sets right
    // to 30 + 40 = 70, then left to 50.
    void MoveToX(int x) { right += x - left; left = x; }
    void MoveToY(int y) { bottom += y - top; top = y; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(const POINT& p) { MoveToXY(p.x, p.y); }

    void NormalizeRect() {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    // The result is false when the rectangles do not overlap. operator&= passes this as both
    // target and source, so the call has to read its inputs before writing.
    bool IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b) != 0; }
    bool UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b) != 0; }

    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    CRect& operator+=(const POINT& p) { OffsetRect(p); return *this; }
    CRect& operator+=(const SIZE& s) { OffsetRect(s); return *this; }
    CRect& operator-=(const POINT& p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator-=(const SIZE& s) { OffsetRect(-s.cx, -s.cy); return *this; }
    CRect& operator&=(const RECT& r) { IntersectRect(this, &r); return *this; }
    CRect& operator|=(const RECT& r) { UnionRect(this, &r); return *this; }
    CRect operator+(const POINT& p) const { CRect c(*this); c.OffsetRect(p); return c; }
    CRect operator+(const SIZE& s) const { CRect c(*this); c.OffsetRect(s); return c; }
    CRect operator-(const POINT& p) const { CRect c(*this); c.OffsetRect(-p.x, -p.y); return c; }
    CRect operator-(const SIZE& s) const { CRect c(*this); c.OffsetRect(-s.cx, -s.cy); return c; }
    CRect operator&(const RECT& r) const { CRect c; c.IntersectRect(this, &r); return c; }
    // The union is the smallest rectangle around both, so it can cover area that neither does.
    CRect operator|(const RECT& r) const { CRect c; c.UnionRect(this, &r); return c; }
};

#pragma once

// Points, rectangles and affine maps for placing a picture on a page and on pixels. The core
// of the converter keeps to these (and to no toolkit) so that file output runs without the
// window system's libraries in the process; the display and printing convert at their edge.

#include <algorithm>

namespace rastrex {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;

    double CentreX() const { return x + w / 2; }
    double CentreY() const { return y + h / 2; }
    Rect Grown(double by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy; a * b maps by a, then by b.
struct Transform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    constexpr Transform() = default;
    constexpr Transform(double h11, double h12, double h21, double h22, double tx, double ty)
        : m11(h11), m12(h12), m21(h21), m22(h22), dx(tx), dy(ty)
    {
    }
    static constexpr Transform Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr Transform Translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

    constexpr Point Map(Point p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }

    // The bounding box of the mapped rectangle.
    Rect MapRect(const Rect& r) const
    {
        const Point corners[4] = {Map({r.x, r.y}), Map({r.x + r.w, r.y}), Map({r.x, r.y + r.h}),
                                  Map({r.x + r.w, r.y + r.h})};
        double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
        for (const Point& c : corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
        return {left, top, right - left, bottom - top};
    }

    friend constexpr Transform operator*(const Transform& a, const Transform& b)
    {
        return {a.m11 * b.m11 + a.m12 * b.m21,         a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21,         a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx,    a.dx * b.m12 + a.dy * b.m22 + b.dy};
    }
};

} // namespace rastrex

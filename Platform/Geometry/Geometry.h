// Plane geometry of the bar: points, sizes, rectangles and edge insets in points, with the origin
// at the bottom left and y growing upwards. Rectangles follow the classic graphics rules the
// bar's computations rely on, including the null and the infinite rectangle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vorlane::platform {

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0.0;
    double height = 0.0;

    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    bool operator==(const EdgeInsets&) const = default;
};

// A rectangle given by its origin and size. The size may be negative; every query below works on
// the standardized rectangle (the same area with a non-negative size), except equality, which
// compares the stored fields exactly.
//
// Two special rectangles:
//   - null(): "no rectangle", the result of an empty intersection or of insetting too far. Its
//     origin is (+inf, +inf) and its size zero; any rectangle with an origin coordinate of +inf
//     counts as null. Its min, mid and max coordinates are all +inf and its width and height 0;
//     it is empty, contains no point, intersects nothing, is ignored by union, and every point is
//     infinitely far from it. Operations on it give null() again.
//   - infinite(): the whole plane. It is stored with finite bounds, origin (-DBL_MAX/2, -DBL_MAX/2)
//     and size (DBL_MAX, DBL_MAX), so that minX/maxX are -DBL_MAX/2 and +DBL_MAX/2 and midX is 0
//     rather than NaN. Only that exact value is infinite. Inset and offset leave it infinite, union
//     with it is infinite, intersection with it is the other rectangle (standardized), and it
//     contains every point with finite coordinates.
// A rectangle built by hand from -inf origins and +inf sizes is not infinite() and its mid
// coordinates are NaN; use infinite() instead.
struct Rect {
    Point origin;
    Size size;

    bool operator==(const Rect&) const = default;

    static Rect null();
    static Rect infinite();
    static Rect zero();

    bool isNull() const;
    bool isInfinite() const;
    // Null, or zero width or height.
    bool isEmpty() const;

    // The same area with non-negative width and height; null stays null.
    Rect standardized() const;

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    // Never negative; 0 for the null rectangle.
    double width() const;
    double height() const;

    // Standardized, then shrunk by dx on the left and right and dy at the bottom and top (negative
    // values grow it). A side that would become negative gives null(); exactly half a side gives a
    // zero-size side.
    Rect insetBy(double dx, double dy) const;
    // Standardized and moved by (dx, dy).
    Rect offsetBy(double dx, double dy) const;
    // The smallest rectangle holding both; a null side is ignored (zero-size rectangles that are
    // not null do count).
    Rect unionWith(const Rect& other) const;
    // Whether the intersection is not null. Rectangles that only share an edge do not intersect
    // (a.maxX <= b.minX means apart); a zero-width or zero-height rectangle lying strictly inside
    // another does.
    bool intersects(const Rect& other) const;
    // The common area, standardized, or null() when the rectangles are apart (see intersects).
    Rect intersection(const Rect& other) const;
    // Half-open: minX <= x < maxX and minY <= y < maxY, so an empty rectangle contains nothing.
    bool contains(Point point) const;
    // The Euclidean distance from the point to the nearest point of the closed rectangle: 0 inside
    // or on the border, +inf for the null rectangle.
    double distanceTo(Point point) const;
};

// Same as rect.distanceTo(point).
double distance(Point point, const Rect& rect);

// Text forms "(x, y)", "(width, height)" and "(x, y, width, height)" of the stored fields, each
// number in formatDouble's form: "(0.0, 0.0, 300.0, 200.0)".
std::string toText(Point point);
std::string toText(Size size);
std::string toText(const Rect& rect);

} // namespace vorlane::platform

// Hashing agrees with the exact equality above (0.0 and -0.0 hash alike).
template <> struct std::hash<vorlane::platform::Point> {
    std::size_t operator()(const vorlane::platform::Point& point) const noexcept;
};
template <> struct std::hash<vorlane::platform::Size> {
    std::size_t operator()(const vorlane::platform::Size& size) const noexcept;
};
template <> struct std::hash<vorlane::platform::Rect> {
    std::size_t operator()(const vorlane::platform::Rect& rect) const noexcept;
};
template <> struct std::hash<vorlane::platform::EdgeInsets> {
    std::size_t operator()(const vorlane::platform::EdgeInsets& insets) const noexcept;
};

// Rectangle rules and text forms of the plane geometry types.
#include "Platform/Geometry/Geometry.h"

#include "Platform/Numbers/Hash.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlane::platform {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

} // namespace

Rect Rect::null() {
    return Rect{{kInf, kInf}, {0.0, 0.0}};
}

Rect Rect::infinite() {
    return Rect{{-kMax / 2, -kMax / 2}, {kMax, kMax}};
}

Rect Rect::zero() {
    return Rect{};
}

bool Rect::isNull() const {
    return origin.x == kInf || origin.y == kInf;
}

bool Rect::isInfinite() const {
    return *this == infinite();
}

bool Rect::isEmpty() const {
    return isNull() || size.width == 0.0 || size.height == 0.0;
}

Rect Rect::standardized() const {
    if (isNull()) {
        return null();
    }
    return Rect{{minX(), minY()}, {width(), height()}};
}

double Rect::minX() const {
    return isNull() ? kInf : origin.x + std::min(size.width, 0.0);
}
double Rect::midX() const {
    return isNull() ? kInf : origin.x + size.width / 2;
}
double Rect::maxX() const {
    return isNull() ? kInf : origin.x + std::max(size.width, 0.0);
}
double Rect::minY() const {
    return isNull() ? kInf : origin.y + std::min(size.height, 0.0);
}
double Rect::midY() const {
    return isNull() ? kInf : origin.y + size.height / 2;
}
double Rect::maxY() const {
    return isNull() ? kInf : origin.y + std::max(size.height, 0.0);
}
double Rect::width() const {
    return isNull() ? 0.0 : std::fabs(size.width);
}
double Rect::height() const {
    return isNull() ? 0.0 : std::fabs(size.height);
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) {
        return null();
    }
    if (isInfinite()) {
        return infinite();
    }
    const Rect r = standardized();
    const double width = r.size.width - 2 * dx;
    const double height = r.size.height - 2 * dy;
    // Written so that a NaN inset also ends in the null rectangle.
    if (!(width >= 0.0 && height >= 0.0)) {
        return null();
    }
    return Rect{{r.origin.x + dx, r.origin.y + dy}, {width, height}};
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) {
        return null();
    }
    if (isInfinite()) {
        return infinite();
    }
    const Rect r = standardized();
    return Rect{{r.origin.x + dx, r.origin.y + dy}, r.size};
}

Rect Rect::unionWith(const Rect& other) const {
    if (isNull()) {
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    if (isInfinite() || other.isInfinite()) {
        return infinite();
    }
    const double x1 = std::min(minX(), other.minX());
    const double y1 = std::min(minY(), other.minY());
    const double x2 = std::max(maxX(), other.maxX());
    const double y2 = std::max(maxY(), other.maxY());
    return Rect{{x1, y1}, {x2 - x1, y2 - y1}};
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isNull();
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    if (isInfinite()) {
        return other.standardized();
    }
    if (other.isInfinite()) {
        return standardized();
    }
    // Negated so that NaN coordinates count as apart.
    if (!(maxX() > other.minX() && other.maxX() > minX() && maxY() > other.minY() &&
          other.maxY() > minY())) {
        return null();
    }
    const double x1 = std::max(minX(), other.minX());
    const double y1 = std::max(minY(), other.minY());
    const double x2 = std::min(maxX(), other.maxX());
    const double y2 = std::min(maxY(), other.maxY());
    return Rect{{x1, y1}, {x2 - x1, y2 - y1}};
}

bool Rect::contains(Point point) const {
    if (isNull()) {
        return false;
    }
    if (isInfinite()) {
        return std::isfinite(point.x) && std::isfinite(point.y);
    }
    return minX() <= point.x && point.x < maxX() && minY() <= point.y && point.y < maxY();
}

double Rect::distanceTo(Point point) const {
    if (isNull()) {
        return kInf;
    }
    const double dx = point.x < minX() ? minX() - point.x : std::max(0.0, point.x - maxX());
    const double dy = point.y < minY() ? minY() - point.y : std::max(0.0, point.y - maxY());
    return std::hypot(dx, dy);
}

double distance(Point point, const Rect& rect) {
    return rect.distanceTo(point);
}

std::string toText(Point point) {
    return "(" + formatDouble(point.x) + ", " + formatDouble(point.y) + ")";
}

std::string toText(Size size) {
    return "(" + formatDouble(size.width) + ", " + formatDouble(size.height) + ")";
}

std::string toText(const Rect& rect) {
    return "(" + formatDouble(rect.origin.x) + ", " + formatDouble(rect.origin.y) + ", " +
           formatDouble(rect.size.width) + ", " + formatDouble(rect.size.height) + ")";
}

} // namespace vorlane::platform

std::size_t std::hash<vorlane::platform::Point>::operator()(
    const vorlane::platform::Point& point) const noexcept {
    return vorlane::platform::hashValues(point.x, point.y);
}

std::size_t
std::hash<vorlane::platform::Size>::operator()(const vorlane::platform::Size& size) const noexcept {
    return vorlane::platform::hashValues(size.width, size.height);
}

std::size_t
std::hash<vorlane::platform::Rect>::operator()(const vorlane::platform::Rect& rect) const noexcept {
    return vorlane::platform::hashValues(rect.origin, rect.size);
}

std::size_t std::hash<vorlane::platform::EdgeInsets>::operator()(
    const vorlane::platform::EdgeInsets& insets) const noexcept {
    return vorlane::platform::hashValues(insets.top, insets.left, insets.bottom, insets.right);
}

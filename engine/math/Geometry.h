/*
 * Provides the size and rectangle value types that layout and transforms compute with. A Rect is
 * stored as origin plus size, and its edges are derived on demand, so moving the origin moves the
 * whole rectangle. Nothing here normalises or checks negative sizes.
 */
#pragma once
// Sizes and axis-aligned rectangles in design points (origin bottom-left).

#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  // Explicit, so that a size does not silently pass as a position.
  explicit constexpr operator Vec2() const { return {width, height}; }

  // Only declared here, because Size is incomplete inside its own body; the constexpr definition
  // follows the struct.
  static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges count as inside.
  constexpr bool containsPoint(const Vec2& p) const {
    // With a negative width or height the maximum lies below the minimum, so no point is inside.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Touching edges count as meeting: x ranges 0..10 and 10..15 intersect when the y ranges do.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // An empty rectangle still counts with its origin: ZERO joined with (10, 10, 5, 5) gives (0, 0,
  // 15, 15). Start from a first real rectangle when accumulating bounds.
  Rect unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
  }
  // Compares floats exactly, unlike Vec2::equals, which allows a tolerance.
  constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
  constexpr bool operator==(const Rect& r) const { return equals(r); }

  static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

}  // namespace engine

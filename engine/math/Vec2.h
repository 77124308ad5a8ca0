/*
 * Provides the small value type used for points, offsets and anchors, with inline arithmetic and a
 * set of named constants. The arithmetic operators return new vectors; the compound assignments
 * change the vector in place and return it for chaining.
 */
#pragma once
// 2D vector / point in design points (y grows upward).

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact float comparison; use equals for results of arithmetic, where rounding can leave tiny
  // differences.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; enough for comparing distances, if the limit is squared too: (3, 4)
  // gives 25, against a length of 5.
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  Vec2 getNormalized() const {
    float l = length();
    // A zero vector has no direction and comes back as zero instead of dividing by 0.
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // Angle from the +x axis in radians, counter-clockwise.
  float getAngle() const { return std::atan2(y, x); }
  // The tolerance applies to each axis separately, so it is a square around the point, not a
  // circle. A NaN on either side makes the result false.
  bool equals(const Vec2& o, float eps = 1e-4f) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }

  static const Vec2 ZERO;
  // Anchors are given in units of width and height, not points; y grows upward, so top is 1 and
  // bottom is 0.
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the factor stand on the left, as in 2 * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

// Defined after the struct because a constexpr object needs the complete type; inline allows the
// header in several source files.
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};

// The game's code calls positions points.
using Point = Vec2;

}  // namespace engine

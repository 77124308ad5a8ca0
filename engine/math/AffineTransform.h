#pragma once
// 2D affine transform: maps (x, y) to (a x + c y + tx, b x + d y + ty).
//
// Composition reads like function application: `parent * child` first applies
// child, then parent. Node transforms are built as
//   translate(position) * rotate(clockwise degrees) * scale * translate(-anchor)
// and the world transform of a node is parentWorld * nodeToParent.

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace engine {

struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static const AffineTransform IDENTITY;

  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise for positive degrees (y up), as node rotation is.
  static AffineTransform rotationClockwise(float degrees);

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const;

  AffineTransform operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Identity when the transform is singular (a node scaled to 0).
  AffineTransform inverse() const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }

  // Column-major 4x4 matrix for GL (z untouched).
  void toMat4(float out[16]) const;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

}  // namespace engine

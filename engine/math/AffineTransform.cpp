/*
 * Holds the transform operations that need trigonometry, a bounding box or a division; composition
 * and point mapping are inline in the header.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The angle is negated because cos/sin turn counter-clockwise with y up. 90 degrees gives sn = -1,
// so (1, 0) goes to (0, -1).
AffineTransform AffineTransform::rotationClockwise(float degrees) {
  double r = -static_cast<double>(degrees) * M_PI / 180.0;
  float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  return {cs, sn, -sn, cs, 0, 0};
}

// All four corners are mapped, since after a rotation or flip a different corner can hold each
// extreme.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
  double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  // Tested before the division, which would otherwise give infinities.
  if (det == 0) return IDENTITY;
  double inv = 1.0 / det;
  // The translation is undone after the inverse linear part: scale 2 with tx 10 gives a = 0.5, tx
  // = -5.
  return {static_cast<float>(d * inv),
          static_cast<float>(-b * inv),
          static_cast<float>(-c * inv),
          static_cast<float>(a * inv),
          static_cast<float>((c * static_cast<double>(ty) - d * static_cast<double>(tx)) * inv),
          static_cast<float>((b * static_cast<double>(tx) - a * static_cast<double>(ty)) * inv)};
}

void AffineTransform::toMat4(float m[16]) const {
  std::fill(m, m + 16, 0.0f);
  m[0] = a;
  m[1] = b;
  m[4] = c;
  m[5] = d;
  m[10] = 1;
  m[12] = tx;
  m[13] = ty;
  m[15] = 1;
}

}  // namespace engine

/*
 * Fixes the conventions of the affine transforms and rectangles: clockwise rotation with y up,
 * inversion, closed edges and bounding boxes.
 */
#include <gtest/gtest.h>

#include "engine/math/AffineTransform.h"

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(MathTest, PositiveRotationTurnsClockwise) {
  // Art pointing up (+y) at 0 degrees points right (+x) at 90.
  Vec2 up(0, 10);
  Vec2 turned = AffineTransform::rotationClockwise(90).apply(up);
  EXPECT_NEAR(turned.x, 10, 1e-4);
  EXPECT_NEAR(turned.y, 0, 1e-4);
}

TEST(MathTest, InverseUndoesAndSingularGivesIdentity) {
  AffineTransform t = AffineTransform::translation(5, -3) * AffineTransform::rotationClockwise(30) *
                      AffineTransform::scaling(2, 0.5f);
  Vec2 p(7, 11);
  Vec2 back = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  // A zero scale has no inverse, as its determinant is 0; identity is the defined answer instead
  // of a division by zero.
  EXPECT_TRUE(AffineTransform::scaling(0, 0).inverse().isIdentity());
}

TEST(MathTest, RectContainmentIncludesEdgesAndTransformedRectIsTheBoundingBox) {
  Rect r(0, 0, 10, 20);
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_FALSE(r.containsPoint({10.01f, 5}));
  Rect rotated = AffineTransform::rotationClockwise(90).apply(r);
  // A quarter turn swaps the sides, 10 by 20 becoming 20 by 10.
  EXPECT_NEAR(rotated.size.width, 20, 1e-4);
  EXPECT_NEAR(rotated.size.height, 10, 1e-4);
}

}  // namespace

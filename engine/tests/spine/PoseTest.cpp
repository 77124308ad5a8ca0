// Poses: keyframe interpolation at given times, world transforms, mirroring
// and the bounding box.

#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixture.h"
#include "engine/spine/Skeleton.h"

namespace engine::spine {
namespace {

// Checks how an animation sampled at an explicit time fills a pose, and how a skeleton turns a
// pose into bone transforms, quads and a bounding box. The pose tests start from the set-up pose,
// apply an animation and compare bone and slot values. The skeleton tests change the pose in
// place, and after editing a bone they call updateWorldTransform before reading the results. Each
// test loads its own fixture data, so edits don't carry over.
constexpr float kEps = 1e-4f;

TEST(SpinePose, TurnAnimationValuesAtGivenTimes) {
  auto data = testing::loadFixture();
  ASSERT_TRUE(data);
  const Animation& turn = *data->findAnimation("turn");
  // One sampling time with the values expected there; bone 0 is the root, bone 1 the arm and slot
  // 0 the body.
  struct Row {
    float time;
    float armRotation;
    float armScaleX, armScaleY;
    float rootX;
    float bodyAlpha;
    bool bodyShown;
  };
  // Rotation, scale and alpha run linearly over 1 s: at 0.25 the arm is at 90 * 0.25 = 22.5 and
  // alpha is 255 * 0.75 = 191.25. The root's x climbs to 10 by 0.5 s, then holds until it jumps to
  // 20 at 1 s, which is why 0.999 still expects 10.
  const Row rows[] = {
      {-1.0f, 0, 1, 1, 0, 255, true},  // before the first key: first value
      {0.0f, 0, 1, 1, 0, 255, true},
      {0.25f, 22.5f, 1.25f, 1.5f, 5, 191.25f, true},
      {0.5f, 45, 1.5f, 2, 10, 127.5f, false},  // attachment key at 0.5 hides
      {0.6f, 54, 1.6f, 2.2f, 10, 102, false},  // stepped translate holds 10
      {0.75f, 67.5f, 1.75f, 2.5f, 10, 63.75f, true},
      {0.999f, 89.91f, 1.999f, 2.998f, 10, 0.255f, true},
      {1.0f, 90, 2, 3, 20, 0, true},
      {5.0f, 90, 2, 3, 20, 0, true},  // after the last key: last value
  };
  for (const Row& r : rows) {
    // Starting each row from the set-up pose keeps the previous row's values out of it.
    Pose pose = Pose::setup(*data);
    applyAnimation(*data, turn, r.time, pose);
    SCOPED_TRACE(r.time);
    EXPECT_NEAR(pose.bones[1].rotation, r.armRotation, 1e-3f);
    EXPECT_NEAR(pose.bones[1].scaleX, r.armScaleX, kEps);
    EXPECT_NEAR(pose.bones[1].scaleY, r.armScaleY, kEps);
    EXPECT_NEAR(pose.bones[0].x, r.rootX, kEps);
    EXPECT_NEAR(pose.slots[0].color.a, r.bodyAlpha, 1e-2f);
    // A negative attachment index means the slot shows nothing.
    EXPECT_EQ(pose.slots[0].attachment >= 0, r.bodyShown);
    EXPECT_NEAR(pose.bones[1].x, 10, kEps);  // not keyed: set-up value
  }
}

TEST(SpinePose, KeyedValuesStartFromTheSetupPoseNotThePreviousPose) {
  auto data = testing::loadFixture();
  Pose pose = Pose::setup(*data);
  applyAnimation(*data, *data->findAnimation("still"), 0, pose);
  // Applying it twice must still give 30; adding onto the pose already there would give 60.
  applyAnimation(*data, *data->findAnimation("still"), 0, pose);
  EXPECT_NEAR(pose.bones[1].rotation, 30, kEps);
}

TEST(SpinePose, BlendMovesHalfwayAndTakesTheNewAttachment) {
  auto data = testing::loadFixture();
  Pose a = Pose::setup(*data);
  applyAnimation(*data, *data->findAnimation("turn"), 0.5f, a);  // arm 45, body hidden
  Pose b = Pose::setup(*data);
  applyAnimation(*data, *data->findAnimation("still"), 0, b);  // arm 30, body shown
  // Numbers meet halfway: 45 and 30 give 37.5, and scale 1.5 and 1 give 1.25. An attachment index
  // can't be averaged, so the target's is taken whole, even at half weight.
  a.blendTowards(b, 0.5f);
  EXPECT_NEAR(a.bones[1].rotation, 37.5f, kEps);
  EXPECT_NEAR(a.bones[1].scaleX, 1.25f, kEps);
  EXPECT_EQ(a.slots[0].attachment, 0);
}

TEST(SpineSkeleton, SetupPoseQuadsAndBounds) {
  auto data = testing::loadFixture();
  Skeleton skeleton(data);
  // Read straight after construction, so a new skeleton must already have its world transforms
  // worked out.
  auto quads = skeleton.quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].slot, 0);  // drawing order
  EXPECT_EQ(quads[0].region->name, "r_box");
  // Box 20 x 10 centred on the origin; hand 4 x 4 centred at (15, 0).
  EXPECT_NEAR(quads[0].x[0], -10, kEps);
  EXPECT_NEAR(quads[0].y[0], -5, kEps);
  // Corner 2 lies diagonally opposite corner 0, so the two together fix the box's extent.
  EXPECT_NEAR(quads[0].x[2], 10, kEps);
  EXPECT_NEAR(quads[0].y[2], 5, kEps);
  Bounds box = skeleton.boundingBox();
  EXPECT_NEAR(box.x, -10, kEps);
  EXPECT_NEAR(box.y, -5, kEps);
  // The hand reaches 15 + 2 = 17 on the right, so the width is 17 + 10 = 27. It spans only -2 to 2
  // in y, so the body alone sets the height.
  EXPECT_NEAR(box.width, 27, kEps);
  EXPECT_NEAR(box.height, 10, kEps);
}

TEST(SpineSkeleton, ChildBonesFollowTheirParentsRotation) {
  auto data = testing::loadFixture();
  Skeleton skeleton(data);
  // Turn the root a quarter counter-clockwise: the arm's (10, 0) goes to (0, 10).
  skeleton.pose().bones[0].rotation = 90;
  skeleton.updateWorldTransform();
  const Affine& arm = skeleton.boneWorld()[1];
  EXPECT_NEAR(arm.tx, 0, kEps);
  EXPECT_NEAR(arm.ty, 10, kEps);
  auto quads = skeleton.quads();
  // The hand's centre (5 along the arm) ends at (0, 15).
  float cx = (quads[1].x[0] + quads[1].x[2]) / 2;
  // Averaging two opposite corners gives the centre whatever the rotation.
  float cy = (quads[1].y[0] + quads[1].y[2]) / 2;
  EXPECT_NEAR(cx, 0, kEps);
  EXPECT_NEAR(cy, 15, kEps);
}

TEST(SpineSkeleton, ScaledBoneScalesAttachmentsAndChildren) {
  auto data = testing::loadFixture();
  Skeleton skeleton(data);
  skeleton.pose().bones[0].scaleX = 2;
  skeleton.updateWorldTransform();
  // The arm's own offset is still 10; the parent's scale doubles it in world space.
  EXPECT_NEAR(skeleton.boneWorld()[1].tx, 20, kEps);
  Bounds box = skeleton.boundingBox();
  EXPECT_NEAR(box.x, -20, kEps);
  // Box 40 wide from -20; hand centre at 20 + 2 * 5 = 30, 8 wide: right edge 34.
  EXPECT_NEAR(box.width, 54, kEps);
  EXPECT_NEAR(box.height, 10, kEps);
}

TEST(SpineSkeleton, FlipMirrorsTheBoundingBox) {
  auto data = testing::loadFixture();
  Skeleton skeleton(data);
  Bounds plain = skeleton.boundingBox();
  skeleton.setFlipX(true);
  Bounds mirrored = skeleton.boundingBox();
  // The plain box runs from -10 to 17 in x, so mirrored about the origin it runs from -17 to 10:
  // the old right edge, negated, becomes the new left.
  EXPECT_NEAR(mirrored.x, -(plain.x + plain.width), kEps);
  EXPECT_NEAR(mirrored.y, plain.y, kEps);
  EXPECT_NEAR(mirrored.width, plain.width, kEps);
  EXPECT_NEAR(mirrored.height, plain.height, kEps);
  skeleton.setFlipX(false);
  // Flipping back must restore the first box, so the flip is a setting and doesn't accumulate.
  EXPECT_NEAR(skeleton.boundingBox().x, plain.x, kEps);
}

TEST(SpineSkeleton, NothingShownGivesAnEmptyBox) {
  auto data = testing::loadFixture();
  Skeleton skeleton(data);
  for (SlotPose& s : skeleton.pose().slots) s.attachment = -1;
  // No bone moved, so there is no updateWorldTransform call; hiding a slot must show in the quads
  // without it.
  EXPECT_TRUE(skeleton.quads().empty());
  EXPECT_TRUE(skeleton.boundingBox().empty());
}

}  // namespace
}  // namespace engine::spine

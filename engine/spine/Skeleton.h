#pragma once
// A skeleton instance: the current pose of one SkeletonData (each bone's
// local transform, each slot's attachment and colour), the world transforms
// worked out from it, and the quads it draws.
//
// Poses are plain values so that two animations can be evaluated apart and
// blended (see AnimationState). A Skeleton starts in its set-up pose.

#include <memory>
#include <vector>

#include "engine/spine/SkeletonData.h"

namespace engine::spine {

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
  int attachment = -1;
  SlotColor color;
};

struct Pose {
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;

  // The set-up pose of `data`.
  static Pose setup(const SkeletonData& data);

  // Moves every value from this pose towards `to` by `alpha` (0 keeps this
  // pose, 1 gives `to`). Attachments are taken from `to`. Both poses must
  // belong to the same skeleton data.
  void blendTowards(const Pose& to, float alpha);
};

// Writes the values `anim` (of `data`) gives at `time` over `pose`: keyed
// values are worked out from the set-up values, so applying twice gives the
// same pose; bones and slots without a timeline keep what `pose` holds.
// Before its first key a timeline gives that key's value, after its last key
// the last key's value.
void applyAnimation(const SkeletonData& data, const Animation& anim, float time, Pose& pose);

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine local(float x, float y, float rotationDeg, float scaleX, float scaleY);
  Affine operator*(const Affine& rhs) const;
  void apply(float x, float y, float& outX, float& outY) const;
};

// One drawable rectangle: corners in skeleton space (bottom-left,
// bottom-right, top-right, top-left of the attachment), the atlas region it
// shows and its colour.
struct SkeletonQuad {
  float x[4];
  float y[4];
  const AtlasRegion* region;
  SlotColor color;
  int slot;
};

struct Bounds {
  float x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 && height <= 0; }
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }

  // Replaces the pose by the set-up pose.
  void setToSetupPose();
  // The current pose; after changing it call updateWorldTransform().
  Pose& pose() { return pose_; }
  const Pose& pose() const { return pose_; }

  // Mirrors the skeleton about its vertical axis (x -> -x).
  void setFlipX(bool flipped) { flipX_ = flipped; }
  bool flipX() const { return flipX_; }

  // Works out every bone's world transform from the pose.
  void updateWorldTransform();
  const std::vector<Affine>& boneWorld() const { return world_; }

  // The quads of every slot showing an attachment with a region, in drawing
  // order, mirroring included.
  std::vector<SkeletonQuad> quads() const;

  // The box around every quad; empty when nothing is shown.
  Bounds boundingBox() const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  Pose pose_;
  std::vector<Affine> world_;
  bool flipX_ = false;
};

}  // namespace engine::spine

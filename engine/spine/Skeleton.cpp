/*
 * Turns skeleton data and animation time into textured quads. Pose::setup gives a starting pose,
 * applyAnimation writes keyed values into it, and blendTowards mixes two such poses. Skeleton then
 * combines the local transforms down the bone tree in updateWorldTransform, and quads() places
 * each shown attachment with the stored result. The pose and the world transforms are separate
 * state, so a changed pose reaches bone positions only after updateWorldTransform runs.
 */
#include "engine/spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::spine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Index of the key in effect at `time`: the last key whose time is <= time,
// or 0 before the first key.
template <typename Key>
size_t keyAt(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key strictly later than `time`, so the one before it is in effect.
  // With keys at 0, 1 and 2, time 1 gives index 1. Among keys sharing a time, the last one wins.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Fraction of the way from key i to key i + 1 at `time` (0 when stepped or at
// the ends).
template <typename Key>
float fractionAt(const std::vector<Key>& keys, size_t i, float time) {
  // The `time <= keys[i].time` test also covers times before the first key, where keyAt still
  // answers 0. Otherwise keys at 1 and 3 give 0.25 at time 1.5.
  if (i + 1 >= keys.size() || time <= keys[i].time || keys[i].curve == Curve::Stepped) return 0;
  float span = keys[i + 1].time - keys[i].time;
  if (span <= 0) return 1;
  return std::clamp((time - keys[i].time) / span, 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Poses

Pose Pose::setup(const SkeletonData& data) {
  Pose pose;
  // Poses are index-aligned with the data: entry i belongs to bone or slot i, which lets timelines
  // and quads() address them by index alone.
  pose.bones.reserve(data.bones().size());
  for (const BoneData& b : data.bones()) {
    pose.bones.push_back(BonePose{b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  }
  pose.slots.reserve(data.slots().size());
  for (const SlotData& s : data.slots()) {
    pose.slots.push_back(SlotPose{s.setupAttachment, s.color});
  }
  return pose;
}

void Pose::blendTowards(const Pose& to, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  size_t nb = std::min(bones.size(), to.bones.size());
  for (size_t i = 0; i < nb; ++i) {
    BonePose& b = bones[i];
    const BonePose& t = to.bones[i];
    b.x = lerp(b.x, t.x, alpha);
    b.y = lerp(b.y, t.y, alpha);
    b.rotation = lerp(b.rotation, t.rotation, alpha);
    b.scaleX = lerp(b.scaleX, t.scaleX, alpha);
    b.scaleY = lerp(b.scaleY, t.scaleY, alpha);
  }
  size_t ns = std::min(slots.size(), to.slots.size());
  for (size_t i = 0; i < ns; ++i) {
    SlotPose& s = slots[i];
    const SlotPose& t = to.slots[i];
    // An index cannot be interpolated, so the attachment switches at once, whatever alpha is,
    // while the colour fades.
    s.attachment = t.attachment;
    s.color.r = lerp(s.color.r, t.color.r, alpha);
    s.color.g = lerp(s.color.g, t.color.g, alpha);
    s.color.b = lerp(s.color.b, t.color.b, alpha);
    s.color.a = lerp(s.color.a, t.color.a, alpha);
  }
}

void applyAnimation(const SkeletonData& data, const Animation& anim, float time, Pose& pose) {
  for (const BoneTimeline& tl : anim.boneTimelines) {
    // An index outside the pose is passed over, leaving the rest of the animation to apply.
    if (tl.bone < 0 || static_cast<size_t>(tl.bone) >= pose.bones.size()) continue;
    size_t i = keyAt(tl.keys, time);
    float f = fractionAt(tl.keys, i, time);
    const BoneKey& k0 = tl.keys[i];
    // At the last key the next index is clamped back to the same key, so both ends of the lerp are
    // equal. This needs at least one key, since `size() - 1` would wrap on an empty list.
    const BoneKey& k1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)];
    float a = lerp(k0.a, k1.a, f);
    float b = lerp(k0.b, k1.b, f);
    BonePose& bone = pose.bones[tl.bone];
    const BoneData& setup = data.bones()[tl.bone];
    switch (tl.kind) {
      case BoneTimeline::Kind::Rotate:
        // Rotation and translation keys are offsets added to the set-up value: set-up 30 with a
        // key of 15 gives 45. Scale keys are factors instead, so a key of 1 keeps the set-up
        // scale.
        bone.rotation = setup.rotation + a;
        break;
      case BoneTimeline::Kind::Translate:
        bone.x = setup.x + a;
        bone.y = setup.y + b;
        break;
      case BoneTimeline::Kind::Scale:
        bone.scaleX = setup.scaleX * a;
        bone.scaleY = setup.scaleY * b;
        break;
    }
  }
  for (const SlotAttachmentTimeline& tl : anim.attachmentTimelines) {
    if (tl.slot < 0 || static_cast<size_t>(tl.slot) >= pose.slots.size()) continue;
    pose.slots[tl.slot].attachment = tl.keys[keyAt(tl.keys, time)].attachment;
  }
  for (const SlotColorTimeline& tl : anim.colorTimelines) {
    if (tl.slot < 0 || static_cast<size_t>(tl.slot) >= pose.slots.size()) continue;
    size_t i = keyAt(tl.keys, time);
    float f = fractionAt(tl.keys, i, time);
    const SlotColor& c0 = tl.keys[i].color;
    const SlotColor& c1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)].color;
    // Unlike bone keys, colour keys replace the set-up colour outright.
    pose.slots[tl.slot].color =
        SlotColor{lerp(c0.r, c1.r, f), lerp(c0.g, c1.g, f), lerp(c0.b, c1.b, f), lerp(c0.a, c1.a, f)};
  }
}

// ---------------------------------------------------------------------------
// Transforms

Affine Affine::local(float x, float y, float rotationDeg, float scaleX, float scaleY) {
  float r = rotationDeg * kDegToRad;
  float cs = std::cos(r);
  float sn = std::sin(r);
  // Scales first, then rotates, then moves. With a rotation of 90 and scaleX 2, a is 0 and b is 2,
  // so the point (1, 0) lands at (x, y + 2).
  return Affine{cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

// The product applies `m` first and this transform second, hence the parent stands on the left
// when bones are chained.
Affine Affine::operator*(const Affine& m) const {
  return Affine{a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

void Affine::apply(float x, float y, float& outX, float& outY) const {
  outX = a * x + c * y + tx;
  outY = b * x + d * y + ty;
}

// ---------------------------------------------------------------------------
// Skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // The pose must be filled first, because updateWorldTransform indexes it for every bone.
  setToSetupPose();
  updateWorldTransform();
}

// Leaves world_ as it was; call updateWorldTransform afterwards to move the bones.
void Skeleton::setToSetupPose() { pose_ = Pose::setup(*data_); }

void Skeleton::updateWorldTransform() {
  const auto& bones = data_->bones();
  world_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = pose_.bones[i];
    Affine local = Affine::local(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    // Parents are listed before their children, so the parent's world is ready.
    world_[i] = bones[i].parent >= 0 ? world_[bones[i].parent] * local : local;
  }
}

// Bone placement comes from world_, as last computed, but attachment and colour are read straight
// from the pose.
std::vector<SkeletonQuad> Skeleton::quads() const {
  std::vector<SkeletonQuad> out;
  const auto& slots = data_->slots();
  for (size_t s = 0; s < slots.size(); ++s) {
    const SlotPose& sp = pose_.slots[s];
    if (sp.attachment < 0 || static_cast<size_t>(sp.attachment) >= slots[s].attachments.size()) continue;
    const RegionAttachment& att = slots[s].attachments[sp.attachment];
    if (!att.hasRegion) continue;
    Affine m = world_[slots[s].bone] * Affine::local(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
    // Corners are measured from the attachment's centre: a width of 10 and a height of 4 give x of
    // -5 or 5 and y of -2 or 2.
    float hw = att.width / 2;
    float hh = att.height / 2;
    const float cx[4] = {-hw, hw, hw, -hw};
    const float cy[4] = {-hh, -hh, hh, hh};
    SkeletonQuad q{};
    for (int k = 0; k < 4; ++k) {
      m.apply(cx[k], cy[k], q.x[k], q.y[k]);
      // Mirroring comes after the full transform, so boneWorld() stays unmirrored. It also
      // reverses the winding of the corners.
      if (flipX_) q.x[k] = -q.x[k];
    }
    // Points into the shared SkeletonData, so the quad's region is valid only while that data is
    // alive.
    q.region = &att.region;
    q.color = sp.color;
    q.slot = static_cast<int>(s);
    out.push_back(q);
  }
  return out;
}

Bounds Skeleton::boundingBox() const {
  // The limits start inverted so that the first corner replaces them all. Without any quad they
  // would remain inverted, which is why `any` selects an empty box.
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  bool any = false;
  for (const SkeletonQuad& q : quads()) {
    any = true;
    for (int k = 0; k < 4; ++k) {
      minX = std::min(minX, q.x[k]);
      maxX = std::max(maxX, q.x[k]);
      minY = std::min(minY, q.y[k]);
      maxY = std::max(maxY, q.y[k]);
    }
  }
  if (!any) return Bounds{};
  return Bounds{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine::spine

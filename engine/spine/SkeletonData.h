#pragma once
// The immutable description of a skeleton, read from its JSON file (format in
// FORMAT.md): bones with their set-up transforms, slots in drawing order with
// their region attachments, and named animations made of keyframe timelines.
//
// A SkeletonData is shared by every skeleton made from it and never changes
// after parsing. Lengths are already multiplied by the load scale.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/spine/Atlas.h"

namespace engine::spine {

// Colour with channels 0-255 kept as floats so that blends stay smooth.
struct SlotColor {
  float r = 255, g = 255, b = 255, a = 255;
  bool operator==(const SlotColor&) const = default;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed earlier, or -1
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
};

// A rectangle of the atlas placed in its bone's space, centred on (x, y).
struct RegionAttachment {
  std::string name;
  std::string regionName;
  bool hasRegion = false;  // false: the atlas lacks the region; draws nothing
  AtlasRegion region;
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int setupAttachment = -1;  // index into attachments, -1 for none
  SlotColor color;
  std::vector<RegionAttachment> attachments;

  int findAttachment(std::string_view attachmentName) const;
};

enum class Curve : uint8_t { Linear, Stepped };

// One key of a bone timeline: `a` is the angle of a rotate key, (a, b) the
// x, y of a translate or scale key.
struct BoneKey {
  float time = 0;
  float a = 0, b = 0;
  Curve curve = Curve::Linear;
};

struct BoneTimeline {
  enum class Kind : uint8_t { Rotate, Translate, Scale };
  int bone = 0;
  Kind kind = Kind::Rotate;
  std::vector<BoneKey> keys;  // sorted by time, never empty
};

struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // index into the slot's attachments, -1 hides the slot
};

struct SlotAttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct ColorKey {
  float time = 0;
  SlotColor color;
  Curve curve = Curve::Linear;
};

struct SlotColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> boneTimelines;
  std::vector<SlotAttachmentTimeline> attachmentTimelines;
  std::vector<SlotColorTimeline> colorTimelines;
};

class SkeletonData {
 public:
  // Parses a skeleton, resolving attachment regions in `atlas` and
  // multiplying lengths by `scale`. Returns null on a file that cannot be
  // used (malformed JSON, unsupported format number, no bones, a bone whose
  // parent is not listed before it, a slot on an unknown bone), with the
  // reason in `error`. Smaller faults (a timeline on an unknown bone, a
  // region the atlas lacks) are logged and skipped.
  static std::shared_ptr<const SkeletonData> parse(std::string_view json, const Atlas& atlas, float scale,
                                                   std::string* error = nullptr);

  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<Animation>& animations() const { return animations_; }

  // Index of the named item, or -1.
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  // The named animation, or null.
  const Animation* findAnimation(std::string_view name) const;

 private:
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Animation> animations_;
};

}  // namespace engine::spine

/*
 * Reads a skeleton's JSON into bones, slots and animations that refer to one another by index.
 * Bones are read first, then slots, then timelines, because each stage looks up names the earlier
 * ones stored. Faults in the structure of bones or slots stop the parse through refuse(), while
 * lesser ones are mostly logged and replaced by a default or skipped. Each stored timeline is
 * sorted and has at least one key, which applyAnimation relies on when it indexes keys.
 */
#include "engine/spine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace engine::spine {

namespace {

using Object = picojson::object;
using Array = picojson::array;

constexpr int kFormat = 1;

// ---------------------------------------------------------------------------
// Reading fields leniently: a missing optional field takes its default; one of
// the wrong type is logged and takes its default too.

float number(const Object& o, const char* key, float fallback, std::string_view where) {
  // An explicit JSON null counts as a missing field and takes the fallback without a log line.
  auto it = o.find(key);
  if (it == o.end() || it->second.is<picojson::null>()) return fallback;
  if (!it->second.is<double>()) {
    log("skeleton: %.*s: \"%s\" is not a number; using %g", int(where.size()), where.data(), key, fallback);
    return fallback;
  }
  double v = it->second.get<double>();
  // Beyond a float's range the conversion is undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return fallback;
  return static_cast<float>(v);
}

// Missing and wrongly typed fields both give null, so callers cannot tell them apart. The pointer
// refers into the parsed JSON tree and is valid only while that tree exists; object() and array()
// work the same way.
const std::string* string(const Object& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->second.is<std::string>()) return nullptr;
  return &it->second.get<std::string>();
}

const Object* object(const Object& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->second.is<Object>()) return nullptr;
  return &it->second.get<Object>();
}

const Array* array(const Object& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->second.is<Array>()) return nullptr;
  return &it->second.get<Array>();
}

// Only a wrong shape falls back as a whole; a single channel that is not a number becomes 255. For
// example [300, -5, "x", 128] reads as 255, 0, 255, 128.
SlotColor color(const Object& o, const char* key, SlotColor fallback, std::string_view where) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->second.is<Array>() || it->second.get<Array>().size() != 4) {
    log("skeleton: %.*s: \"%s\" is not [r, g, b, a]; using the default", int(where.size()), where.data(),
        key);
    return fallback;
  }
  float c[4];
  const Array& a = it->second.get<Array>();
  for (int i = 0; i < 4; ++i) {
    // Clamped before the conversion: a double beyond a float's range has no float.
    c[i] = a[i].is<double>() ? static_cast<float>(std::clamp(a[i].get<double>(), 0.0, 255.0)) : 255.0f;
  }
  return SlotColor{c[0], c[1], c[2], c[3]};
}

// Anything but the exact text "stepped", including a missing or non-string value, means linear.
Curve curve(const Object& key) {
  const std::string* c = string(key, "curve");
  return (c && *c == "stepped") ? Curve::Stepped : Curve::Linear;
}

float keyTime(const Object& key, std::string_view where) {
  float t = number(key, "time", 0, where);
  if (t < 0) {
    log("skeleton: %.*s: negative key time %g read as 0", int(where.size()), where.data(), t);
    t = 0;
  }
  return t;
}

template <typename Key>
void sortKeys(std::vector<Key>& keys) {
  // The sort puts keys in the order that keyAt's binary search needs. Being stable, it keeps keys
  // of equal time in file order, so the one listed last is in effect from that time.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Returns false so that a reader can report and fail in one statement. `error` may be null, in
// which case the reason is dropped.
bool refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// ---------------------------------------------------------------------------

bool readBones(const Array& list, float scale, std::vector<BoneData>& bones, const SkeletonData& self,
               std::string* error) {
  // Bones are appended one by one, and both the duplicate check and the parent search look only at
  // those already read. A parent's index is therefore always smaller than its child's, which lets
  // updateWorldTransform work in a single forward pass. It also rules out cycles: a bone naming
  // itself is refused, as it is not in the list yet.
  for (const picojson::value& v : list) {
    if (!v.is<Object>()) return refuse(error, "a bone is not an object");
    const Object& o = v.get<Object>();
    const std::string* name = string(o, "name");
    if (!name || name->empty()) return refuse(error, "a bone has no name");
    for (const BoneData& b : bones) {
      if (b.name == *name) return refuse(error, "bone \"" + *name + "\" is listed twice");
    }
    BoneData bone;
    bone.name = *name;
    // A missing or non-string parent leaves the index at -1, making this a root bone.
    if (const std::string* parent = string(o, "parent")) {
      auto it =
          std::find_if(bones.begin(), bones.end(), [&](const BoneData& b) { return b.name == *parent; });
      if (it == bones.end()) {
        return refuse(error,
                      "bone \"" + *name + "\" names parent \"" + *parent + "\" that is not listed before it");
      }
      bone.parent = static_cast<int>(it - bones.begin());
    }
    // Only lengths take the load scale; angles and scale factors have no length in them. An x of
    // 20 loaded at 0.5 is stored as 10.
    bone.x = number(o, "x", 0, *name) * scale;
    bone.y = number(o, "y", 0, *name) * scale;
    bone.rotation = number(o, "rotation", 0, *name);
    bone.scaleX = number(o, "scaleX", 1, *name);
    bone.scaleY = number(o, "scaleY", 1, *name);
    bones.push_back(std::move(bone));
  }
  return true;
}

RegionAttachment readAttachment(const std::string& name, const Object& o, const Atlas& atlas, float scale,
                                std::string_view slotName) {
  RegionAttachment att;
  att.name = name;
  const std::string* region = string(o, "region");
  // Without a "region" field the attachment's own name is looked up in the atlas.
  att.regionName = region ? *region : name;
  if (const AtlasRegion* r = atlas.findRegion(att.regionName)) {
    att.hasRegion = true;
    // The rectangle is copied, so the attachment does not depend on the atlas staying alive.
    att.region = *r;
  } else {
    log("skeleton: slot \"%.*s\" attachment \"%s\": the atlas has no region \"%s\"; it draws nothing",
        int(slotName.size()), slotName.data(), name.c_str(), att.regionName.c_str());
  }
  att.x = number(o, "x", 0, name) * scale;
  att.y = number(o, "y", 0, name) * scale;
  att.rotation = number(o, "rotation", 0, name);
  att.scaleX = number(o, "scaleX", 1, name);
  att.scaleY = number(o, "scaleY", 1, name);
  // The default size is the region's own in pixels, scaled like any other length: a region 100
  // wide loaded at 0.5 gives 50. When the region is missing, w and h are 0, so the default size is
  // 0 as well.
  att.width = number(o, "width", static_cast<float>(att.region.w), name) * scale;
  att.height = number(o, "height", static_cast<float>(att.region.h), name) * scale;
  return att;
}

bool readSlots(const Array& list, const Atlas& atlas, float scale, const SkeletonData& data,
               std::vector<SlotData>& slots, std::string* error) {
  for (const picojson::value& v : list) {
    if (!v.is<Object>()) return refuse(error, "a slot is not an object");
    const Object& o = v.get<Object>();
    const std::string* name = string(o, "name");
    if (!name || name->empty()) return refuse(error, "a slot has no name");
    for (const SlotData& s : slots) {
      if (s.name == *name) return refuse(error, "slot \"" + *name + "\" is listed twice");
    }
    const std::string* boneName = string(o, "bone");
    // `data` must already hold its bones here. A missing bone name and an unknown one both give
    // -1, and either refuses the whole skeleton.
    int bone = boneName ? data.findBone(*boneName) : -1;
    if (bone < 0) return refuse(error, "slot \"" + *name + "\" is on an unknown bone");

    SlotData slot;
    slot.name = *name;
    slot.bone = bone;
    slot.color = color(o, "color", SlotColor{}, *name);
    if (const Object* atts = object(o, "attachments")) {
      // picojson keeps object members in a map sorted by name, so attachment indices follow name
      // order, not file order. The set-up attachment and the timelines find their index by name,
      // so they agree with it.
      for (const auto& [attName, attValue] : *atts) {
        if (!attValue.is<Object>()) {
          log("skeleton: slot \"%s\" attachment \"%s\" is not an object; skipped", name->c_str(),
              attName.c_str());
          continue;
        }
        slot.attachments.push_back(readAttachment(attName, attValue.get<Object>(), atlas, scale, *name));
      }
    }
    // Looked up only once the attachments are filled in, since the search runs over this slot's
    // own list. With no "attachment" field the slot keeps -1 and starts hidden.
    if (const std::string* setup = string(o, "attachment")) {
      slot.setupAttachment = slot.findAttachment(*setup);
      if (slot.setupAttachment < 0) {
        log("skeleton: slot \"%s\" shows unknown attachment \"%s\"; it starts empty", name->c_str(),
            setup->c_str());
      }
    }
    // Slots keep the order of the file's array, and quads() emits them in that order.
    slots.push_back(std::move(slot));
  }
  return true;
}

void readBoneTimelines(const Object& bonesObj, const SkeletonData& data, float scale, Animation& anim) {
  // Each member names a bone and holds one key list per kind of timeline. Bone names become
  // indices here, so playback needs no name lookups.
  for (const auto& [boneName, timelinesValue] : bonesObj) {
    int bone = data.findBone(boneName);
    // A known bone whose value is not an object is skipped by the same branch, with the same
    // message.
    if (bone < 0 || !timelinesValue.is<Object>()) {
      log("skeleton: animation \"%s\": unknown bone \"%s\"; skipped", anim.name.c_str(), boneName.c_str());
      continue;
    }
    for (const auto& [kindName, keysValue] : timelinesValue.get<Object>()) {
      BoneTimeline tl;
      tl.bone = bone;
      // Stands in for an x or y that a key leaves out. It must be the value that changes nothing:
      // 0 for an added offset, 1 for a scale factor.
      float defaultValue = 0;
      float lengthScale = 1;
      if (kindName == "rotate") {
        tl.kind = BoneTimeline::Kind::Rotate;
      } else if (kindName == "translate") {
        tl.kind = BoneTimeline::Kind::Translate;
        // Translate keys are lengths and must match the scaled set-up positions; the other kinds
        // keep a factor of 1. At load scale 0.5 a key x of 40 is stored as 20.
        lengthScale = scale;
      } else if (kindName == "scale") {
        tl.kind = BoneTimeline::Kind::Scale;
        defaultValue = 1;
      } else {
        log("skeleton: animation \"%s\" bone \"%s\": unknown timeline \"%s\"; skipped", anim.name.c_str(),
            boneName.c_str(), kindName.c_str());
        continue;
      }
      if (!keysValue.is<Array>()) continue;
      for (const picojson::value& k : keysValue.get<Array>()) {
        if (!k.is<Object>()) continue;
        const Object& key = k.get<Object>();
        BoneKey bk;
        bk.time = keyTime(key, anim.name);
        bk.curve = curve(key);
        if (tl.kind == BoneTimeline::Kind::Rotate) {
          // A rotate key uses only `a`; `b` stays 0 and applyAnimation ignores it for this kind.
          bk.a = number(key, "angle", 0, anim.name);
        } else {
          bk.a = number(key, "x", defaultValue, anim.name) * lengthScale;
          bk.b = number(key, "y", defaultValue, anim.name) * lengthScale;
        }
        tl.keys.push_back(bk);
      }
      // Dropping an empty timeline keeps the rule that every stored one has a key. Without it
      // applyAnimation would index an empty list and lastKeyTime would call back() on one.
      if (tl.keys.empty()) continue;
      sortKeys(tl.keys);
      anim.boneTimelines.push_back(std::move(tl));
    }
  }
}

void readSlotTimelines(const Object& slotsObj, const SkeletonData& data, Animation& anim) {
  for (const auto& [slotName, timelinesValue] : slotsObj) {
    int slot = data.findSlot(slotName);
    if (slot < 0 || !timelinesValue.is<Object>()) {
      log("skeleton: animation \"%s\": unknown slot \"%s\"; skipped", anim.name.c_str(), slotName.c_str());
      continue;
    }
    // Attachment names in the keys are resolved against this slot's own list, so the same name may
    // have another index in another slot.
    const SlotData& slotData = data.slots()[slot];
    for (const auto& [kindName, keysValue] : timelinesValue.get<Object>()) {
      if (!keysValue.is<Array>()) continue;
      if (kindName == "attachment") {
        SlotAttachmentTimeline tl;
        tl.slot = slot;
        for (const picojson::value& k : keysValue.get<Array>()) {
          if (!k.is<Object>()) continue;
          const Object& key = k.get<Object>();
          AttachmentKey ak;
          ak.time = keyTime(key, anim.name);
          // A key without a name keeps -1 and hides the slot from its time on. An unknown name
          // does the same but is logged; the key is kept, so the previous attachment does not stay
          // visible past it.
          if (const std::string* n = string(key, "name")) {
            ak.attachment = slotData.findAttachment(*n);
            if (ak.attachment < 0) {
              log("skeleton: animation \"%s\" slot \"%s\": unknown attachment \"%s\" hides the slot",
                  anim.name.c_str(), slotName.c_str(), n->c_str());
            }
          }
          tl.keys.push_back(ak);
        }
        if (tl.keys.empty()) continue;
        sortKeys(tl.keys);
        anim.attachmentTimelines.push_back(std::move(tl));
      } else if (kindName == "color") {
        SlotColorTimeline tl;
        tl.slot = slot;
        for (const picojson::value& k : keysValue.get<Array>()) {
          if (!k.is<Object>()) continue;
          const Object& key = k.get<Object>();
          ColorKey ck;
          ck.time = keyTime(key, anim.name);
          // A key without a usable colour reads as opaque white, not as the slot's set-up colour.
          ck.color = color(key, "color", SlotColor{}, anim.name);
          ck.curve = curve(key);
          tl.keys.push_back(ck);
        }
        if (tl.keys.empty()) continue;
        sortKeys(tl.keys);
        anim.colorTimelines.push_back(std::move(tl));
      } else {
        log("skeleton: animation \"%s\" slot \"%s\": unknown timeline \"%s\"; skipped", anim.name.c_str(),
            slotName.c_str(), kindName.c_str());
      }
    }
  }
}

float lastKeyTime(const Animation& anim) {
  // Each timeline is sorted and non-empty, so its last key is its latest. An animation without
  // timelines gives 0.
  float t = 0;
  for (const auto& tl : anim.boneTimelines) t = std::max(t, tl.keys.back().time);
  for (const auto& tl : anim.attachmentTimelines) t = std::max(t, tl.keys.back().time);
  for (const auto& tl : anim.colorTimelines) t = std::max(t, tl.keys.back().time);
  return t;
}

}  // namespace

int SlotData::findAttachment(std::string_view attachmentName) const {
  // Returns the first match by linear search. The index refers to this slot's list only and is the
  // form stored in poses and attachment keys.
  for (size_t i = 0; i < attachments.size(); ++i) {
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json, const Atlas& atlas,
                                                        float scale, std::string* error) {
  picojson::value root;
  // An empty string from parseJson means success; other text is the reason for the failure.
  const std::string parseError = parseJson(json, root);
  if (!parseError.empty()) {
    refuse(error, "skeleton is not valid JSON: " + parseError);
    return nullptr;
  }
  if (!root.is<Object>()) {
    refuse(error, "skeleton root is not an object");
    return nullptr;
  }
  const Object& top = root.get<Object>();
  // A file without a "format" field is accepted; one that is present must be a number equal to
  // kFormat.
  if (auto it = top.find("format"); it != top.end()) {
    if (!it->second.is<double>() || it->second.get<double>() != kFormat) {
      refuse(error, "skeleton format is not 1");
      return nullptr;
    }
  }
  // The finite test is needed as well as the sign test: NaN fails every comparison, so `scale <=
  // 0` alone would let it through to every length.
  if (!std::isfinite(scale) || scale <= 0) {
    refuse(error, "skeleton scale must be positive");
    return nullptr;
  }

  // Built as a mutable object and handed out as pointer to const, so callers cannot alter what
  // skeletons share. On any refusal the half-filled object is dropped and null returned.
  auto data = std::make_shared<SkeletonData>();
  const Array* bones = array(top, "bones");
  if (!bones || bones->empty()) {
    refuse(error, "skeleton has no bones");
    return nullptr;
  }
  // `*data` and `data->bones_` are the same object seen twice: the reader appends to the vector it
  // also searches.
  if (!readBones(*bones, scale, data->bones_, *data, error)) return nullptr;
  if (const Array* slots = array(top, "slots")) {
    if (!readSlots(*slots, atlas, scale, *data, data->slots_, error)) return nullptr;
  }
  // Comes last because timelines are resolved against the finished bones and slots. A file without
  // animations is still valid.
  if (const Object* anims = object(top, "animations")) {
    for (const auto& [name, value] : *anims) {
      if (!value.is<Object>()) {
        log("skeleton: animation \"%s\" is not an object; skipped", name.c_str());
        continue;
      }
      const Object& o = value.get<Object>();
      Animation anim;
      anim.name = name;
      if (const Object* b = object(o, "bones")) readBoneTimelines(*b, *data, scale, anim);
      if (const Object* s = object(o, "slots")) readSlotTimelines(*s, *data, anim);
      // The fallback of -1 marks a missing duration, so a negative one in the file is treated
      // alike and replaced by the last key's time. An explicit 0 is kept. With keys ending at 1.5
      // and no duration, the animation lasts 1.5.
      float duration = number(o, "duration", -1, name);
      anim.duration = duration >= 0 ? duration : lastKeyTime(anim);
      data->animations_.push_back(std::move(anim));
    }
  }
  return data;
}

int SkeletonData::findBone(std::string_view name) const {
  // Also used while parsing, when it sees only what has been stored so far. The result is -1 for
  // an unknown name, so test it before indexing.
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  // The pointer refers into this object's vector, so it is valid only as long as the SkeletonData
  // is.
  for (const Animation& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace engine::spine

// Skeleton files (JSON): parsed against a small atlas, then posed in every
// animation at its start, middle and end, mixed, and cut into quads as the
// skeleton node draws them.

#include <string>

#include "FuzzSupport.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonData.h"

namespace {

// The atlas is a function-local static, parsed on the first call and shared by every later input,
// so only the skeleton text varies between runs.
const engine::spine::Atlas& atlas() {
  // The regions the seeds name.
  static const engine::spine::Atlas parsed = [] {
    std::string frames;
    int x = 0;
    for (const char* name : {"r_box", "r_hand", "beam", "star", "ring", "spark"}) {
      frames += std::string("<key>") + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
                "</integer><key>y</key><integer>0</integer><key>w</key><integer>24</integer>"
                "<key>h</key><integer>16</integer></dict>";
      // Regions stand side by side, each 24 wide: r_box starts at x 0, r_hand at 24 and spark at
      // 120.
      x += 24;
    }
    return *engine::spine::Atlas::parse(
        "<plist version=\"1.0\"><dict><key>texture</key><string>fuzz.png</string><key>frames</key><dict>" +
        frames + "</dict></dict></plist>");
  }();
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  using namespace engine::spine;
  std::string error;
  std::shared_ptr<const SkeletonData> skeleton =
      SkeletonData::parse(std::string_view(reinterpret_cast<const char*>(data), size), atlas(), 0.5f, &error);
  if (!skeleton) return 0;

  Skeleton posed(skeleton);
  for (const Animation& animation : skeleton->animations()) {
    // The fourth time lies past the end: an animation of length 2 is posed at 0, 1, 2 and 3.
    for (float time : {0.0f, animation.duration / 2, animation.duration, animation.duration + 1}) {
      // Going back to the setup pose first keeps one sample's result from leaking into the next.
      posed.setToSetupPose();
      applyAnimation(*skeleton, animation, time, posed.pose());
      posed.updateWorldTransform();
      posed.quads();
      posed.boundingBox();
    }
  }
  AnimationState state(skeleton);
  const std::vector<Animation>& all = skeleton->animations();
  if (!all.empty()) {
    state.setAnimation(0, all.front().name, true);
    // A file with a single animation mixes it with itself, since front and back are then the same.
    // The four ticks below add up to about 0.067, well inside the 0.25 mix.
    state.setMix(all.front().name, all.back().name, 0.25f);
    state.update(0.1f);
    state.setAnimation(0, all.back().name, false);
    for (int tick = 0; tick < 4; ++tick) {
      state.update(1.0f / 60);
      posed.setToSetupPose();
      state.apply(posed.pose());
      posed.updateWorldTransform();
      posed.quads();
    }
  }
  return 0;
}

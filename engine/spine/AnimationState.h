#pragma once
// Plays the animations of one skeleton on track 0: which animation runs, its
// time and loop flag, the cross-fades between animations (mix times per
// ordered pair of names) and the completion notice.
//
// Timing contract (tested in engine/tests/spine):
//  - update(dt) advances the current animation, and every animation still
//    fading out under it, by dt seconds.
//  - A looping animation wraps at its duration and never completes.
//  - A non-looping animation completes once, in the update that takes its
//    time to its duration; it then holds its last pose.
//  - The completion listener runs after the times have advanced; it may set
//    another animation or clear itself.
//  - setAnimation with a name the skeleton lacks logs, returns false and
//    keeps the current animation as it was.
//  - With a mix time m for (old, new), the pose blends linearly from the old
//    animation (still advancing) to the new one over m seconds. A change
//    during a fade blends from the pose reached at that moment, held still.
//  - Without a mix time the change is immediate; replaying the current name
//    restarts it (a name is never mixed with itself).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/spine/Skeleton.h"

namespace engine::spine {

class AnimationState {
 public:
  // (track, animation name) of the animation that completed.
  using CompletionListener = std::function<void(int track, const std::string& name)>;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();

  // Starts `name` on `track` (only track 0 exists) from time 0. Returns false,
  // changing nothing, for an unknown name or another track.
  bool setAnimation(int track, std::string_view name, bool loop);

  // Sets the cross-fade time from one named animation to another (seconds;
  // 0 removes it). Names need not exist yet.
  void setMix(std::string_view from, std::string_view to, float seconds);
  float getMix(std::string_view from, std::string_view to) const;

  // Installs or, with an empty function, clears the completion listener.
  void setCompletionListener(CompletionListener listener) { listener_ = std::move(listener); }
  void clearCompletionListener() { listener_ = nullptr; }
  bool hasCompletionListener() const { return static_cast<bool>(listener_); }

  // Advances by dt seconds (negative dt is taken as 0) and fires completions.
  void update(float dt);

  // Writes the pose of track 0 into `pose`: the set-up pose when nothing has
  // been set, otherwise the current animation blended over what fades out.
  void apply(Pose& pose) const;

  // The current animation of track 0, or null.
  const Animation* current() const;
  // Time of the current animation within its cycle (0 when none).
  float currentTime() const;
  bool currentLoops() const;
  // True while an older animation still fades out under the current one.
  bool isMixing() const;

 private:
  struct Entry;

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Entry> current_;
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
  CompletionListener listener_;
};

}  // namespace engine::spine

#include "engine/spine/AnimationState.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine::spine {

namespace {

// Sixty ticks of 1/60 s add up to a hair under one second in floating point;
// an animation of one second must still end on the sixtieth tick.
constexpr double kTimeSlack = 1e-6;

}  // namespace

struct AnimationState::Entry {
  const Animation* animation = nullptr;
  bool loop = false;
  double time = 0;
  bool completed = false;
  // What this one fades in over, and how far the fade has gone: the old
  // animation, still running, or (when a fade was itself interrupted) the
  // pose it had reached, held still. Only one level is kept, so changing
  // animations every frame costs no more than changing once.
  std::unique_ptr<Entry> from;
  std::unique_ptr<Pose> frozenFrom;
  double mixTime = 0;
  double mixDuration = 0;

  bool fading() const { return from || frozenFrom; }

  // Advances this entry and everything under it; drops finished fades.
  void advance(double dt) {
    time += dt;
    double duration = animation->duration;
    if (loop) {
      if (duration > 0) {
        time = std::fmod(time, duration);
        if (duration - time < kTimeSlack) time = 0;
      } else {
        time = 0;
      }
    } else if (time + kTimeSlack >= duration) {
      time = duration;
    }
    if (fading()) {
      if (from) from->advance(dt);
      mixTime += dt;
      if (mixTime + kTimeSlack >= mixDuration) {
        from.reset();
        frozenFrom.reset();
      }
    }
  }

  void pose(const SkeletonData& data, Pose& out) const {
    if (fading()) {
      if (from) {
        from->pose(data, out);
      } else {
        out = *frozenFrom;
      }
      Pose own = Pose::setup(data);
      applyAnimation(data, *animation, static_cast<float>(time), own);
      out.blendTowards(own, static_cast<float>(mixTime / mixDuration));
    } else {
      out = Pose::setup(data);
      applyAnimation(data, *animation, static_cast<float>(time), out);
    }
  }
};

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

bool AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  if (track != 0) {
    log("skeleton: only track 0 plays; \"%.*s\" on track %d ignored", int(name.size()), name.data(), track);
    return false;
  }
  const Animation* anim = data_->findAnimation(name);
  if (!anim) {
    log("skeleton: no animation \"%.*s\"; the current one keeps playing", int(name.size()), name.data());
    return false;
  }
  auto entry = std::make_unique<Entry>();
  entry->animation = anim;
  entry->loop = loop;
  if (current_) {
    float mix = getMix(current_->animation->name, anim->name);
    if (mix > 0) {
      entry->mixDuration = mix;
      if (current_->fading()) {
        entry->frozenFrom = std::make_unique<Pose>();
        current_->pose(*data_, *entry->frozenFrom);
      } else {
        entry->from = std::move(current_);
      }
    }
  }
  current_ = std::move(entry);
  return true;
}

void AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
  auto key = std::make_pair(std::string(from), std::string(to));
  if (seconds > 0 && std::isfinite(seconds)) {
    mixes_[key] = seconds;
  } else {
    mixes_.erase(key);
  }
}

float AnimationState::getMix(std::string_view from, std::string_view to) const {
  auto it = mixes_.find(std::make_pair(std::string(from), std::string(to)));
  return it == mixes_.end() ? 0.0f : it->second;
}

void AnimationState::update(float dt) {
  if (!current_) return;
  if (!(dt > 0)) dt = 0;
  current_->advance(dt);

  Entry& cur = *current_;
  if (!cur.loop && !cur.completed && cur.time + kTimeSlack >= cur.animation->duration) {
    cur.completed = true;
    if (listener_) {
      // The listener may replace the current animation or clear itself, so
      // call a copy and touch nothing of the entry afterwards.
      CompletionListener listener = listener_;
      std::string name = cur.animation->name;
      listener(0, name);
    }
  }
}

void AnimationState::apply(Pose& pose) const {
  if (!current_) {
    pose = Pose::setup(*data_);
    return;
  }
  current_->pose(*data_, pose);
}

const Animation* AnimationState::current() const { return current_ ? current_->animation : nullptr; }

float AnimationState::currentTime() const { return current_ ? static_cast<float>(current_->time) : 0.0f; }

bool AnimationState::currentLoops() const { return current_ && current_->loop; }

bool AnimationState::isMixing() const { return current_ && current_->fading(); }

}  // namespace engine::spine

/*
 * Keeps one offset and moves it in two ways: by finger moves between beginDrag and endDrag, and by
 * update(), which advances whichever motion mode_ names. scrollTo and the bounce-back only set up
 * a motion, and the offset then changes tick by tick. update() has to run during a drag too,
 * because its clock stamps the samples from which endDrag works out the release speed.
 */
#include "engine/ui/ScrollAxis.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::ui {

namespace {

float easeOutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}

}  // namespace

float ScrollAxis::clamp(float offset) const { return std::clamp(offset, minOffset(), maxOffset()); }

void ScrollAxis::setLengths(float viewLength, float innerLength) {
  view_ = std::max(0.0f, viewLength);
  // Keeps minOffset() at or below maxOffset(), which std::clamp requires.
  inner_ = std::max(view_, innerLength);
  // A drag may hold the offset past an end, so it is left alone here; endDrag checks the range on
  // release.
  if (!dragging_) {
    offset_ = clamp(offset_);
    if (mode_ == Mode::Timed || mode_ == Mode::BounceBack) to_ = clamp(to_);
  }
}

void ScrollAxis::jumpTo(float offset) {
  offset_ = clamp(offset);
  mode_ = Mode::Still;
}

void ScrollAxis::scrollTo(float target, float seconds) {
  // Written as a negation so that a NaN duration jumps as well.
  if (!(seconds > 0)) {
    jumpTo(target);
    return;
  }
  from_ = offset_;
  to_ = clamp(target);
  elapsed_ = 0;
  duration_ = seconds;
  mode_ = Mode::Timed;
}

void ScrollAxis::beginDrag(float position) {
  dragging_ = true;
  mode_ = Mode::Still;  // a finger stops every motion, a timed scroll too
  lastPosition_ = position;
  sampleCount_ = 0;
  samples_[sampleCount_++] = Sample{now_, offset_};
}

void ScrollAxis::dragTo(float position) {
  if (!dragging_) return;
  float delta = position - lastPosition_;
  lastPosition_ = position;
  float next = offset_ + delta;
  float lo = minOffset();
  float hi = maxOffset();
  if (next < lo || next > hi) {
    if (!bounce_) {
      next = std::clamp(next, lo, hi);
    } else {
      // Past an end the container follows at half speed, and never further
      // than half the view beyond it.
      float bound = next < lo ? lo : hi;
      bool wasInside = offset_ >= lo && offset_ <= hi;
      // Only the part of the step beyond the end is halved when crossing it. With a range of -200
      // to 0, a move of 10 from -4 gives 0 + 6 * 0.5 = 3; the next move of 10 adds 5, giving 8.
      next = wasInside ? bound + (next - bound) * 0.5f : offset_ + delta * 0.5f;
      float limit = view_ * 0.5f;
      next = std::clamp(next, lo - limit, hi + limit);
    }
  }
  offset_ = next;
  if (sampleCount_ == static_cast<int>(std::size(samples_))) {
    std::copy(samples_ + 1, samples_ + sampleCount_, samples_);
    --sampleCount_;
  }
  samples_[sampleCount_++] = Sample{now_, offset_};
}

void ScrollAxis::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (offset_ < minOffset() || offset_ > maxOffset()) {
    startBounceBackIfOutside();
    return;
  }
  // Release speed over the last few moves.
  speed_ = 0;
  if (sampleCount_ >= 2) {
    const Sample& last = samples_[sampleCount_ - 1];
    // Walks back to the oldest sample still inside the window. With samples at 0.00, 0.05 and 0.12
    // s it stops at 0.05, so the speed is the offset change over 0.07 s.
    int first = sampleCount_ - 1;
    while (first > 0 && last.time - samples_[first - 1].time <= kSpeedWindowSeconds) --first;
    float span = last.time - samples_[first].time;
    // Samples older than the window mean the finger rested before lifting.
    if (span > 0 && now_ - last.time <= kSpeedWindowSeconds) {
      speed_ = (last.offset - samples_[first].offset) / span;
    }
  }
  mode_ = std::fabs(speed_) >= kMinCoastSpeed ? Mode::Coast : Mode::Still;
}

void ScrollAxis::startBounceBackIfOutside() {
  float target = clamp(offset_);
  if (target == offset_ || !bounce_) {
    offset_ = target;
    mode_ = Mode::Still;
    return;
  }
  from_ = offset_;
  to_ = target;
  elapsed_ = 0;
  duration_ = kBounceBackSeconds;
  mode_ = Mode::BounceBack;
}

void ScrollAxis::update(float dt) {
  if (!(dt > 0)) return;
  now_ += dt;
  if (dragging_) return;
  switch (mode_) {
    case Mode::Still:
      break;
    case Mode::Timed:
    case Mode::BounceBack: {
      elapsed_ += dt;
      // The small slack ends the motion on the expected tick even when the summed steps fall just
      // short of the duration.
      float t = elapsed_ + 1e-6 >= duration_ ? 1.0f : static_cast<float>(elapsed_ / duration_);
      float k = mode_ == Mode::Timed ? t : easeOutCubic(t);
      offset_ = from_ + (to_ - from_) * k;
      if (t >= 1) {
        offset_ = to_;
        mode_ = Mode::Still;
      }
      break;
    }
    case Mode::Coast: {
      offset_ += speed_ * dt;
      // Raising the factor to dt keeps the decay of the speed independent of the tick length: two
      // half-second ticks slow it as much as one full second.
      speed_ *= std::pow(kCoastDecayPerSecond, dt);
      if (offset_ < minOffset() || offset_ > maxOffset()) {
        if (bounce_) {
          // Overshoot a little, as far as the remaining speed carries, then ease back.
          float limit = view_ * 0.1f;
          offset_ = std::clamp(offset_, minOffset() - limit, maxOffset() + limit);
          startBounceBackIfOutside();
        } else {
          offset_ = clamp(offset_);
          mode_ = Mode::Still;
        }
      } else if (std::fabs(speed_) < kMinCoastSpeed) {
        mode_ = Mode::Still;
      }
      break;
    }
  }
}

}  // namespace engine::ui

#pragma once
// The motion of a scroll view's inner container along one axis: dragging,
// bouncing past the ends, coasting after a flick, jumps and timed scrolls.
// Pure arithmetic on a virtual clock (update(dt)); the ScrollView node owns
// two of these and copies their offsets into the container's position.
//
// The offset is the position of the container's lower (or left) edge in the
// view. With a view of length V and a container of length C >= V it runs
// from V - C (the container's top, or right end, in view) to 0 (its bottom,
// or left end). A container shorter than the view is taken as long as the
// view, so the range never inverts.
//
//   drag    : the offset follows the finger; past an end it moves at half
//             speed when bouncing is on, and stops at the end when it is off
//   release : out of range -> eases back to the nearest end in 0.3 s;
//             moving fast -> coasts and slows down (exponential decay)
//   jump    : the offset is set at once (clamped) and any motion stops
//   scrollTo: constant speed, no easing, over the given time; a new touch
//             stops it

namespace engine::ui {

class ScrollAxis {
 public:
  static constexpr float kBounceBackSeconds = 0.3f;
  // Speed (points per second) below which a released container stops.
  static constexpr float kMinCoastSpeed = 30.0f;
  // Coasting speed falls by this factor every second.
  static constexpr float kCoastDecayPerSecond = 0.05f;
  // Moves older than this are ignored when measuring the release speed.
  static constexpr float kSpeedWindowSeconds = 0.1f;

  // View and container lengths; the offset is clamped into the new range.
  void setLengths(float viewLength, float innerLength);
  float viewLength() const { return view_; }
  float innerLength() const { return inner_; }
  float minOffset() const { return view_ - inner_; }
  float maxOffset() const { return 0.0f; }

  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }

  float offset() const { return offset_; }
  // Sets the offset at once, clamped to the range; stops any motion.
  void jumpTo(float offset);
  // Moves to `target` (clamped) at constant speed over `seconds`
  // (0 or less jumps).
  void scrollTo(float target, float seconds);

  // Touch tracking. Positions are along this axis, in any fixed frame.
  void beginDrag(float position);
  void dragTo(float position);
  void endDrag();
  bool isDragging() const { return dragging_; }

  // True while the container moves without a finger on it.
  bool isMoving() const { return mode_ != Mode::Still; }
  bool isAutoScrolling() const { return mode_ == Mode::Timed; }

  // Advances the clock by dt seconds.
  void update(float dt);

 private:
  enum class Mode { Still, Timed, Coast, BounceBack };

  float clamp(float offset) const;
  void startBounceBackIfOutside();

  float view_ = 0;
  float inner_ = 0;
  float offset_ = 0;
  bool bounce_ = true;

  Mode mode_ = Mode::Still;
  float now_ = 0;  // the axis's own clock, advanced by update()

  // Timed scroll and bounce-back: from -> to over duration.
  float from_ = 0;
  float to_ = 0;
  double elapsed_ = 0;  // double: 1200 ticks of 1/60 s must reach 20 s
  double duration_ = 0;
  float speed_ = 0;  // coasting, points per second

  bool dragging_ = false;
  float lastPosition_ = 0;
  // Recent finger samples for the release speed.
  struct Sample {
    float time;
    float offset;
  };
  Sample samples_[8] = {};
  int sampleCount_ = 0;
};

}  // namespace engine::ui

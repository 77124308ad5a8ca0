#pragma once
// The action types. Every `create` returns an autoreleased action or nullptr
// for invalid arguments (a missing inner action). Durations are seconds of
// scheduler time (the time scale applies; a Speed wrapper applies on top).
//
// Composition
//   Sequence::create(a, b, c)     steps in order; time carries over between steps
//   Spawn::create(a, b)           together; ends with the longest
//   Repeat::create(a, n)          n runs of a; UINT_MAX runs behave as endless
//                                 (counted, so no drift) and may be followed
//                                 by more steps in a Sequence
//   RepeatForever::create(a)      until stopped (not a Sequence step)
//   Speed::create(a, f)           a at f times the speed (not a Sequence step)
//   EaseIn/EaseOut/EaseInOut::create(a, rate)   eased progress of an interval
// Intervals
//   DelayTime, MoveTo/MoveBy, JumpTo/JumpBy, BezierTo/BezierBy, ScaleTo/ScaleBy
//   (uniform or per axis), RotateTo/RotateBy (degrees, clockwise), FadeIn,
//   FadeOut, FadeTo, TintTo/TintBy, Animate (frames of an Animation)
// Instants
//   CallFunc (std::function), CallFuncN (gets the node), Show, Hide,
//   ToggleVisibility, Place, FlipX, FlipY, RemoveSelf
//
// "By" actions stack: several MoveBy on one node add up.
// Animate and FlipX/FlipY go through Node::setAnimationFrame / setFlippedX /
// setFlippedY, which Sprite overrides to change its picture.

#include <climits>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Action.h"

namespace engine {

// --- composition ------------------------------------------------------------------

class Sequence : public ActionInterval {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
  // Null arguments are skipped, so a trailing nullptr is allowed.
  template <class... A>
  static Sequence* create(A... steps) {
    std::vector<FiniteTimeAction*> v;
    (push(v, steps), ...);
    return create(v);
  }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  void update(float t) override;
  Sequence* clone() const override;

 private:
  static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) { v.push_back(a); }
  static void push(std::vector<FiniteTimeAction*>& v, std::nullptr_t) {}
  std::vector<FiniteTimeAction*> steps_;  // retained
  size_t current_ = 0;
  bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Spawn* create(A... actions) {
    std::vector<FiniteTimeAction*> v;
    (push(v, actions), ...);
    return create(v);
  }
  ~Spawn() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  void update(float t) override;
  Spawn* clone() const override;

 private:
  static void push(std::vector<FiniteTimeAction*>& v, FiniteTimeAction* a) { v.push_back(a); }
  static void push(std::vector<FiniteTimeAction*>& v, std::nullptr_t) {}
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  void update(float t) override;
  Repeat* clone() const override;
  unsigned getTimes() const { return times_; }
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 0;
  unsigned long long done_count_ = 0;
  bool innerStarted_ = false;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  bool isDone() const override { return false; }
  RepeatForever* clone() const override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;  // retained
};

class Speed : public Action {
 public:
  static Speed* create(Action* action, float speed);
  ~Speed() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  bool isDone() const override { return inner_->isDone(); }
  Speed* clone() const override;
  float getSpeed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  Action* getInnerAction() const { return inner_; }

 private:
  Action* inner_ = nullptr;  // retained
  float speed_ = 1;
};

// Eases wrap an interval and remap its progress.
class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_; }

 protected:
  bool initWithAction(ActionInterval* action, float rate);
  virtual float ease(float t) const = 0;
  ActionInterval* inner_ = nullptr;  // retained
  float rate_ = 1;
};

class EaseIn : public ActionEase {
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  EaseIn* clone() const override;

 protected:
  float ease(float t) const override;
};

class EaseOut : public ActionEase {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  EaseOut* clone() const override;

 protected:
  float ease(float t) const override;
};

class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  EaseInOut* clone() const override;

 protected:
  float ease(float t) const override;
};

// --- intervals ---------------------------------------------------------------------

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;

 protected:
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;

 private:
  Vec2 end_;
};

class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;

 protected:
  Vec2 delta_, start_, previous_;
  float height_ = 0;
  int jumps_ = 1;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;

 private:
  Vec2 end_;
};

struct BezierConfig {
  Vec2 controlPoint_1;
  Vec2 controlPoint_2;
  Vec2 endPosition;
};

class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override;

 protected:
  BezierConfig config_;  // relative to the start
  Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;

 private:
  BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 protected:
  float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
};

class RotateTo : public ActionInterval {
 public:
  // Turns the short way round to `degrees`.
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  static TintTo* create(float duration, const Color3B& color) {
    return create(duration, color.r, color.g, color.b);
  }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B to_, from_;
};

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;

 private:
  int16_t dr_ = 0, dg_ = 0, db_ = 0;
  Color3B from_;
};

// Frames shown one after another, each for delayPerUnit seconds.
class Animation : public Ref {
 public:
  static Animation* create();
  // Frames are any Ref (the sprite frames of the drawing layer).
  template <class Frame>
  static Animation* createWithSpriteFrames(const std::vector<Frame*>& frames, float delayPerUnit,
                                           unsigned loops = 1) {
    Animation* a = create();
    for (Frame* f : frames) a->addFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
  }
  ~Animation() override;
  void addFrame(Ref* frame);
  template <class Frame>
  void addSpriteFrame(Frame* frame) {
    addFrame(frame);
  }
  const std::vector<Ref*>& getFrames() const { return frames_; }
  void setDelayPerUnit(float d) { delay_ = d; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  // Puts back the sprite's frame from before the animation when it ends.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }
  double getDuration() const { return static_cast<double>(delay_) * frames_.size() * loops_; }
  Animation* clone() const;

 private:
  std::vector<Ref*> frames_;  // retained
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  ~Animate() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animate* clone() const override;
  Animation* getAnimation() const { return animation_; }
  // Index of the frame shown last (-1 before the first).
  int getCurrentFrameIndex() const { return shown_; }

 private:
  Animation* animation_ = nullptr;  // retained
  Ref* original_ = nullptr;         // retained
  int shown_ = -1;
};

// --- instants ------------------------------------------------------------------------

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  void update(float t) override;
  CallFunc* clone() const override;

 private:
  std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  void update(float t) override;
  CallFuncN* clone() const override;

 private:
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void update(float t) override;
  Show* clone() const override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  void update(float t) override;
  Hide* clone() const override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  void update(float t) override;
  ToggleVisibility* clone() const override;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  void update(float t) override;
  Place* clone() const override;

 private:
  Vec2 position_;
};

class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  void update(float t) override;
  FlipX* clone() const override;

 private:
  bool flipped_ = false;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  void update(float t) override;
  FlipY* clone() const override;

 private:
  bool flipped_ = false;
};

// Removes the node from its parent, with clean-up by default: every action
// of the node stops, so nothing after it in a Sequence runs.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  void update(float t) override;
  RemoveSelf* clone() const override;

 private:
  bool cleanup_ = true;
};

}  // namespace engine

/*
 * Implements the concrete actions. Sequence, Spawn, Repeat, RepeatForever and Speed override
 * advance(), hand seconds to the actions they hold, and read a negative result as still running
 * and any other as time left over. The other actions do their work in update(t), after
 * startWithTarget() has read any node state they need. An ease bends t on its way to the inner
 * update(), where Sequence, Spawn and Repeat turn it back into seconds. Containers retain what
 * they hold and release it on destruction.
 */
#include "engine/scene/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-7;

// Each create() hands out its object this way, so a caller that wants to keep the result must
// retain it or give it to something that does.
template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

template <class T>
void retainAll(const std::vector<T*>& v) {
  for (T* a : v) a->retain();
}

template <class T>
void releaseAll(std::vector<T*>& v) {
  for (T* a : v) a->release();
  v.clear();
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
  auto* s = new Sequence();
  double total = 0;
  for (FiniteTimeAction* step : steps) {
    // Null entries are skipped, so a list may contain them; an empty list gives a sequence of
    // duration 0 that ends on its first advance().
    if (!step) continue;
    step->retain();
    s->steps_.push_back(step);
    total += step->getDuration();
  }
  s->setDuration(total);
  return autoreleased(s);
}

Sequence::~Sequence() { releaseAll(steps_); }

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

// Only the current step can need stopping: earlier ones were stopped as they ended and later ones
// were never started. This runs before the base stop().
void Sequence::stop() {
  if (currentStarted_ && current_ < steps_.size() && !steps_[current_]->isDone()) steps_[current_]->stop();
  ActionInterval::stop();
}

// Passes dt through the steps in order. With steps of 0.1 s and 0.2 s and a tick of 0.25, the
// first leaves 0.15, the second takes it all and returns -1 with 0.05 s to go. elapsed_ isn't used
// to pick the step; it is the clock that update() compares with.
double Sequence::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  while (current_ < steps_.size()) {
    FiniteTimeAction* step = steps_[current_];
    if (!currentStarted_) {
      // Adopting at each start refreshes the step's root, so a stop of the outermost action is
      // seen by steps nested at any depth.
      adopt(step);
      step->startWithTarget(target_);
      currentStarted_ = true;
    }
    double left = step->advance(dt);
    // A step may stop this sequence (its tag, its node's removal): the rest never runs.
    if (isCancelled()) return -1;
    if (left < 0) return -1;
    step->stop();
    dt = left;
    ++current_;
    currentStarted_ = false;
  }
  done_ = true;
  return dt;
}

// Lets an ease drive the sequence. With a duration of 2, 0.5 elapsed and t = 0.5, it advances by
// 0.5. A t that falls back is ignored, since finished steps can't be undone. At t = 1 it advances
// even by 0 seconds, so that trailing instants and sequences of duration 0 still run.
void Sequence::update(float t) {
  // Eased: move the sequence's own clock to t of its duration.
  double target = t * duration_;
  double dt = target - elapsed_;
  if (dt > 0 || (t >= 1.0f && !done_)) advance(std::max(0.0, dt));
}

// The steps are cloned as well, because a step holds run state and a root that two sequences can't
// share.
Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* step : steps_) copies.push_back(step->clone());
  return create(copies);
}

// --- Spawn -------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* s = new Spawn();
  double longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    a->retain();
    s->actions_.push_back(a);
    longest = std::max(longest, a->getDuration());
  }
  s->setDuration(longest);
  return autoreleased(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

// All children start together, before any of them advances, so each one reads the node's state as
// it is at this moment.
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  for (auto* a : actions_) {
    adopt(a);
    a->startWithTarget(target);
  }
}

// Children marked finished had their stop() call in advance(), so only the others get one here.
// The size check covers a spawn that is stopped before it was ever started.
void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
  ActionInterval::stop();
}

// Each unfinished child gets the full dt, because they run side by side. If children of 0.1 s and
// 0.3 s both end in a tick of 0.5, they leave 0.4 and 0.2, and the smaller value is what the spawn
// really has over. An empty spawn finishes at once and returns all of dt.
double Spawn::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  bool all = true;
  double left = dt;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    double l = actions_[i]->advance(dt);
    // A child may have stopped the whole spawn from inside its step; the children after it must
    // not run then.
    if (isCancelled()) return -1;
    if (l < 0) {
      all = false;
    } else {
      finished_[i] = true;
      actions_[i]->stop();
      left = std::min(left, l);  // the longest child finishes last
    }
  }
  if (!all) return -1;
  done_ = true;
  return left;
}

// Converts eased progress to seconds as Sequence::update() does, including the final advance by 0
// at t = 1.
void Spawn::update(float t) {
  double target = t * duration_;
  double dt = target - elapsed_;
  if (dt > 0 || (t >= 1.0f && !done_)) advance(std::max(0.0, dt));
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (auto* a : actions_) copies.push_back(a->clone());
  return create(copies);
}

// --- Repeat ------------------------------------------------------------------------

namespace {
// Zero-length runs of a repeated instant per tick before yielding to the
// next tick (keeps Repeat(CallFunc, UINT_MAX) from hanging the loop).
constexpr unsigned long long kMaxZeroTimeRunsPerTick = 100000;
}  // namespace

// A count of 0 is accepted: the duration becomes 0 and advance() ends without starting the inner
// action.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) return nullptr;
  auto* r = new Repeat();
  r->inner_ = action;
  action->retain();
  r->times_ = times;
  r->setDuration(action->getDuration() * times);
  return autoreleased(r);
}

Repeat::~Repeat() {
  if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_count_ = 0;
  innerStarted_ = false;
}

// Between runs the inner action has already been stopped and innerStarted_ is false, so this stops
// it only in the middle of a run.
void Repeat::stop() {
  if (innerStarted_ && !inner_->isDone()) inner_->stop();
  ActionInterval::stop();
}

double Repeat::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  unsigned long long zeroRuns = 0;
  while (done_count_ < times_) {
    if (!innerStarted_) {
      adopt(inner_);
      inner_->startWithTarget(target_);
      innerStarted_ = true;
    }
    double before = dt;
    double left = inner_->advance(dt);
    if (isCancelled()) return -1;
    if (left < 0) return -1;
    inner_->stop();
    innerStarted_ = false;
    ++done_count_;
    dt = left;
    // A run that used no time leaves dt as it was and counts towards the cap. zeroRuns is local,
    // so the count starts over each tick, and -1 keeps the action alive when runs are still owed.
    if (left >= before && ++zeroRuns >= kMaxZeroTimeRunsPerTick) return done_count_ < times_ ? -1 : left;
  }
  done_ = true;
  return dt;
}

void Repeat::update(float t) {
  double target = t * duration_;
  double dt = target - elapsed_;
  if (dt > 0 || (t >= 1.0f && !done_)) advance(std::max(0.0, dt));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever -------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) return nullptr;
  auto* r = new RepeatForever();
  r->inner_ = action;
  action->retain();
  return autoreleased(r);
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

// The inner action is started here and again right after each end, so advance() can rely on it
// being started.
void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  adopt(inner_);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

// Carries the leftover of one run into the next, so the loop keeps its rhythm: a 0.1 s body with a
// tick of 0.25 completes twice and is 0.05 s into its third run. The result is always -1, so this
// action ends only by being stopped.
double RepeatForever::advance(double dt) {
  unsigned long long zeroRuns = 0;
  for (;;) {
    double before = dt;
    double left = inner_->advance(dt);
    // Cancellation is tested before the restart, because target_ is null once the action has been
    // stopped.
    if (isCancelled() || left < 0) return -1;
    inner_->stop();
    adopt(inner_);
    inner_->startWithTarget(target_);
    dt = left;
    if (left >= before && ++zeroRuns >= 1) return -1;  // a zero-length body runs once per tick
  }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

// --- Speed ------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
  if (!action) return nullptr;
  auto* s = new Speed();
  s->inner_ = action;
  action->retain();
  s->speed_ = speed;
  return autoreleased(s);
}

Speed::~Speed() {
  if (inner_) inner_->release();
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  adopt(inner_);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  if (!inner_->isDone()) inner_->stop();
  Action::stop();
}

double Speed::advance(double dt) {
  if (done_) return dt;
  // A speed of 0 or less holds the inner action still without finishing it. It also keeps the
  // division below from dividing by zero.
  if (speed_ <= 0) return -1;
  double left = inner_->advance(dt * speed_);
  if (isCancelled() || left < 0) return -1;
  done_ = true;
  // The leftover is in the inner action's time and must be scaled back: at speed 2, 0.05 s left
  // inside is 0.025 s outside.
  return left / speed_;
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

// --- eases ------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
  // Fails before anything is retained, so the caller can simply delete the new object.
  if (!action) return false;
  inner_ = action;
  action->retain();
  rate_ = rate;
  setDuration(action->getDuration());
  return true;
}

ActionEase::~ActionEase() {
  if (inner_) inner_->release();
}

// The inner action is started but not advanced by the ease; it only receives update() calls, with
// the ease's own clock deciding when it ends.
void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  adopt(inner_);
  inner_->startWithTarget(target);
}

// A plain interval driven through update() never has its done_ flag set, so the inner action is
// stopped without asking isDone().
void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// Writes create() and clone() for an ease type. On failure the object is deleted directly, as it
// has not been autoreleased yet. clone() copies the inner action too, since that one holds the run
// state.
#define ENGINE_EASE_CREATE(Type)                           \
  Type* Type::create(ActionInterval* action, float rate) { \
    auto* e = new Type();                                  \
    if (!e->initWithAction(action, rate)) {                \
      delete e;                                            \
      return nullptr;                                      \
    }                                                      \
    return autoreleased(e);                                \
  }                                                        \
  Type* Type::clone() const { return create(inner_->clone(), rate_); }

ENGINE_EASE_CREATE(EaseIn)
ENGINE_EASE_CREATE(EaseOut)
ENGINE_EASE_CREATE(EaseInOut)
#undef ENGINE_EASE_CREATE

float EaseIn::ease(float t) const { return std::pow(t, rate_); }
// The inverse curve of EaseIn: with rate 2, t = 0.25 gives 0.5, while EaseIn turns 0.5 into 0.25.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }
// Joins two mirrored half curves at t = 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875; both halves meet at 0.5, and t = 1 gives exactly 1.
float EaseInOut::ease(float t) const {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

// --- DelayTime ----------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
  // Does nothing to the node; its duration alone makes a sequence wait.
  auto* d = new DelayTime();
  d->setDuration(duration);
  return autoreleased(d);
}
DelayTime* DelayTime::clone() const { return create(static_cast<float>(duration_)); }

// --- moves --------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* m = new MoveBy();
  m->setDuration(duration);
  m->delta_ = delta;
  return autoreleased(m);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Stacking: movement made by others since the last step is kept.
  Vec2 current = target_->getPosition();
  // Anything that moved the node since the last step shifts the start point. From 0 with a delta
  // of 100, t = 0.5 puts x at 50; if other code then sets 60, the start becomes 10 and t = 0.6
  // gives 70. Two moves on one node add up this way.
  start_ += current - previous_;
  Vec2 next = start_ + delta_ * t;
  target_->setPosition(next);
  previous_ = next;
}

MoveBy* MoveBy::clone() const { return create(static_cast<float>(duration_), delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* m = new MoveTo();
  m->setDuration(duration);
  m->end_ = position;
  return autoreleased(m);
}

// The delta can be worked out only here, since it depends on where the node is at the start, and a
// restart works it out afresh. As movement by others is kept, the node ends away from end_ by
// whatever it was pushed meanwhile.
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(static_cast<float>(duration_), end_); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  auto* j = new JumpBy();
  j->setDuration(duration);
  j->delta_ = delta;
  j->height_ = height;
  // At least one jump is kept, so a count of 0 or less still gives one arc.
  j->jumps_ = std::max(1, jumps);
  return autoreleased(j);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
  // peaks at 1 halfway. With height 50 and 2 jumps, t = 0.25 gives frac 0.5 and the full 50. At
  // the end frac is set to 0, so the arc adds nothing and the node lands on delta_.
  float frac = std::fmod(t * jumps_, 1.0f);
  if (t >= 1.0f) frac = 0;
  float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
  float x = delta_.x * t;
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 next = start_ + Vec2(x, y);
  target_->setPosition(next);
  previous_ = next;
}

JumpBy* JumpBy::clone() const { return create(static_cast<float>(duration_), delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  auto* j = new JumpTo();
  j->setDuration(duration);
  j->end_ = position;
  j->height_ = height;
  j->jumps_ = std::max(1, jumps);
  return autoreleased(j);
}

// The base call records the start position first; the offset is then measured from that same
// place, in the way MoveTo does it.
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(static_cast<float>(duration_), end_, height_, jumps_); }

namespace {
// One coordinate of a cubic Bezier curve: a and d are the ends, b and c the control values. At t =
// 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
float bezier(float a, float b, float c, float d, float t) {
  float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  auto* b = new BezierBy();
  b->setDuration(duration);
  b->config_ = config;
  return autoreleased(b);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// The curve is an offset from the start position, so its first point is 0 and the control points
// count relative to the node. start_ absorbs outside movement as in MoveBy.
void BezierBy::update(float t) {
  if (!target_) return;
  float x = bezier(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
  float y = bezier(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
  Vec2 current = target_->getPosition();
  start_ += current - previous_;
  Vec2 next = start_ + Vec2(x, y);
  target_->setPosition(next);
  previous_ = next;
}

BezierBy* BezierBy::clone() const { return create(static_cast<float>(duration_), config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  auto* b = new BezierTo();
  b->setDuration(duration);
  b->absolute_ = config;
  return autoreleased(b);
}

// Turns absolute points into offsets from the node: at (100, 50), an end point of (300, 50)
// becomes (200, 0). absolute_ stays untouched, so a restart from another place and clone() both
// work from the points first given.
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 p = target->getPosition();
  config_.controlPoint_1 = absolute_.controlPoint_1 - p;
  config_.controlPoint_2 = absolute_.controlPoint_2 - p;
  config_.endPosition = absolute_.endPosition - p;
}

BezierTo* BezierTo::clone() const { return create(static_cast<float>(duration_), absolute_); }

// --- scale / rotate -------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  auto* s = new ScaleTo();
  s->setDuration(duration);
  s->endX_ = sx;
  s->endY_ = sy;
  return autoreleased(s);
}

// The start scale is read at each start, so a repeated run begins from the scale the node has by
// then. Unlike the moves, update() overwrites scale changes made by others meanwhile.
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t >= 1.0f)
    target_->setScale(startX_ + deltaX_, startY_ + deltaY_);
  else
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(static_cast<float>(duration_), endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
  auto* s = new ScaleBy();
  s->setDuration(duration);
  s->endX_ = sx;
  s->endY_ = sy;
  return autoreleased(s);
}

// endX_ and endY_ are factors here, not final scales. From a scale of 2 with factor 1.5 the delta
// is 1, so the run ends at 3, and a second run starts from that 3.
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = startX_ * endX_ - startX_;
  deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(static_cast<float>(duration_), endX_, endY_); }

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* r = new RotateTo();
  r->setDuration(duration);
  r->end_ = degrees;
  return autoreleased(r);
}

// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so the
// rotation ends at 370 and not at 10. From 10 to 350 it is 340 and becomes -20. A difference of
// exactly 180 or -180 is left as it is.
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  float diff = std::fmod(end_ - start_, 360.0f);
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  delta_ = diff;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(static_cast<float>(duration_), end_); }

RotateBy* RotateBy::create(float duration, float delta) {
  auto* r = new RotateBy();
  r->setDuration(duration);
  r->delta_ = delta;
  return autoreleased(r);
}

// Unlike RotateTo, the delta isn't reduced, so 720 degrees makes two full turns.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(static_cast<float>(duration_), delta_); }

// --- fades and tints ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* f = new FadeTo();
  f->setDuration(duration);
  f->to_ = opacity;
  return autoreleased(f);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  float v = from_ + (static_cast<float>(to_) - from_) * t;
  // The value is clamped before the narrowing cast, so progress outside 0..1 can't wrap the
  // opacity round. Rounding goes to the nearest step: halfway from 0 to 255 is 127.5, stored as
  // 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

FadeTo* FadeTo::clone() const { return create(static_cast<float>(duration_), to_); }

// The end value is fixed at 255, so a clone needs nothing but the duration.
FadeIn* FadeIn::create(float duration) {
  auto* f = new FadeIn();
  f->setDuration(duration);
  f->to_ = 255;
  return autoreleased(f);
}
FadeIn* FadeIn::clone() const { return create(static_cast<float>(duration_)); }

FadeOut* FadeOut::create(float duration) {
  auto* f = new FadeOut();
  f->setDuration(duration);
  f->to_ = 0;
  return autoreleased(f);
}
FadeOut* FadeOut::clone() const { return create(static_cast<float>(duration_)); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  auto* a = new TintTo();
  a->setDuration(duration);
  a->to_ = Color3B(r, g, b);
  return autoreleased(a);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

// Each channel is mixed in float from the colour read at the start, not from the last one shown,
// so rounding errors don't build up over the ticks.
void TintTo::update(float t) {
  if (!target_) return;
  auto mix = [t](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
  };
  target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

TintTo* TintTo::clone() const { return create(static_cast<float>(duration_), to_.r, to_.g, to_.b); }

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  auto* a = new TintBy();
  a->setDuration(duration);
  a->dr_ = dr;
  a->dg_ = dg;
  a->db_ = db;
  return autoreleased(a);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

// The limit applies to each result and leaves from_ and the deltas alone. A channel at 200 with a
// delta of 100 passes 250 at half time and is held at 255 from then on.
void TintBy::update(float t) {
  if (!target_) return;
  auto add = [t](uint8_t a, int16_t d) {
    return static_cast<uint8_t>(std::clamp<long>(std::lround(a + d * t), 0, 255));
  };
  target_->setColor(Color3B(add(from_.r, dr_), add(from_.g, dg_), add(from_.b, db_)));
}

TintBy* TintBy::clone() const { return create(static_cast<float>(duration_), dr_, dg_, db_); }

// --- frame animation ------------------------------------------------------------------------

Animation* Animation::create() { return autoreleased(new Animation()); }

Animation::~Animation() { releaseAll(frames_); }

// Frames are retained as plain Ref objects, so their type matters only to the node that shows
// them. A null frame is ignored.
void Animation::addFrame(Ref* frame) {
  if (!frame) return;
  frame->retain();
  frames_.push_back(frame);
}

// The copy has its own frame list but shares the frame objects, each retained once more by the
// copy.
Animation* Animation::clone() const {
  Animation* a = create();
  for (Ref* f : frames_) a->addFrame(f);
  a->delay_ = delay_;
  a->loops_ = loops_;
  a->restore_ = restore_;
  return a;
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  auto* a = new Animate();
  a->animation_ = animation;
  animation->retain();
  // The duration is read once, here. Later changes to the animation's frames or timing don't alter
  // the length of this action.
  a->setDuration(animation->getDuration());
  return autoreleased(a);
}

Animate::~Animate() {
  if (animation_) animation_->release();
  if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  shown_ = -1;
  // A restart, as inside a Repeat, still holds the frame from the run before; it is released
  // before the current one is taken. The retain keeps that frame alive while others are shown, so
  // that stop() can put it back.
  if (original_) original_->release();
  original_ = target->getAnimationFrame();
  if (original_) original_->retain();
}

// The frame is restored before the base stop(), which clears target_. This happens on a normal end
// as well as on an early stop.
void Animate::stop() {
  if (target_ && animation_->getRestoreOriginalFrame() && original_) target_->setAnimationFrame(original_);
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!target_) return;
  const auto& frames = animation_->getFrames();
  if (frames.empty()) return;
  // Frame i of each loop shows from i x delay; the last frame stays at the end.
  const size_t n = frames.size();
  const unsigned loops = std::max(1u, animation_->getLoops());
  // Progress is measured in frames over all loops: with 4 frames and 2 loops, t = 0.3 is 2.4 and
  // shows frame 2, and t = 0.5 is 4 and shows frame 0 of the second loop. The epsilon lets a
  // product a hair below a whole number count as that number.
  double units = static_cast<double>(t) * n * loops;
  long long index = static_cast<long long>(std::floor(units + kTimeEpsilon));
  // Without this, t = 1 would give index 8 in that example and wrap round to frame 0; index 7
  // keeps frame 3 on show.
  if (t >= 1.0f) index = static_cast<long long>(n * loops) - 1;
  index = std::clamp<long long>(index, 0, static_cast<long long>(n * loops) - 1);
  int frame = static_cast<int>(index % static_cast<long long>(n));
  // The node is touched only when the frame changes, not on each tick.
  if (frame != shown_) {
    target_->setAnimationFrame(frames[static_cast<size_t>(frame)]);
    shown_ = frame;
  }
}

// The animation is cloned too, so later changes to one of them don't reach the other.
Animate* Animate::clone() const { return create(animation_->clone()); }

// --- instants ----------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* c = new CallFunc();
  c->fn_ = std::move(fn);
  return autoreleased(c);
}

void CallFunc::update(float) {
  if (fn_) {
    auto fn = fn_;  // the call may destroy this action
    fn();
  }
}

CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  auto* c = new CallFuncN();
  c->fn_ = std::move(fn);
  return autoreleased(c);
}

// Copies the function first for the same reason as CallFunc, and passes the node this action was
// started on.
void CallFuncN::update(float) {
  if (fn_) {
    auto fn = fn_;
    fn(target_);
  }
}

CallFuncN* CallFuncN::clone() const { return create(fn_); }

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

// Reads the state when the step is reached, so running it twice restores the visibility the node
// had before.
ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::update(float) {
  if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }

Place* Place::create(const Vec2& position) {
  auto* p = new Place();
  p->position_ = position;
  return autoreleased(p);
}
// Sets an absolute position. A MoveBy running on the same node takes this as outside movement and
// carries on from the new place.
void Place::update(float) {
  if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

FlipX* FlipX::create(bool flipped) {
  auto* f = new FlipX();
  f->flipped_ = flipped;
  return autoreleased(f);
}
void FlipX::update(float) {
  if (target_) target_->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return create(flipped_); }

FlipY* FlipY::create(bool flipped) {
  auto* f = new FlipY();
  f->flipped_ = flipped;
  return autoreleased(f);
}
void FlipY::update(float) {
  if (target_) target_->setFlippedY(flipped_);
}
FlipY* FlipY::clone() const { return create(flipped_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* r = new RemoveSelf();
  r->cleanup_ = cleanup;
  return autoreleased(r);
}
// If the removal also cleans up the node's actions, the sequence holding this step is cancelled
// from inside it, and steps placed after this one don't run.
void RemoveSelf::update(float) {
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace engine

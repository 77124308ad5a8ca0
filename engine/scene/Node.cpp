/*
 * Implements the scene-graph node: an ordered tree of retained children, a cached transform, and
 * the hooks that carry entry, exit, clean-up and drawing down the tree. Children stay sorted by z,
 * which both insertion and drawing rely on. Actions, timers and listeners live in the engine
 * services under the node's address; entering resumes them, exiting pauses them, and clean-up or
 * destruction removes them. Removal runs the exit hooks while the child is still attached, then
 * unlinks it and drops the parent's reference.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

namespace engine {
namespace {
// Shared by all nodes, so a later insertion anywhere gets a higher number.
uint64_t g_nextArrival = 1;
}  // namespace

Node::Node() : anchorPoint_(0.5f, 0.5f) {}

Node::~Node() {
  // Children are released here; they were exited and cleaned by whoever
  // removed this node. Timers, actions and listeners that still name this
  // node are dropped so nothing can call into freed memory.
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node, so its back pointer must not keep naming
    // freed memory.
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // Uses peek() and a null test, so a node destroyed when there are no services skips this step.
  if (EngineServices* services = EngineServices::peek()) {
    services->scheduler->unscheduleAllForTarget(this);
    services->actions->removeAllActionsFromTarget(this);
    services->listeners->removeEventListenersForTarget(this);
  }
  if (animationFrame_) animationFrame_->release();
  if (userObject_) userObject_->release();
}

// --- tree ----------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// Takes a reference to the child and places it by z. A null child, one that already has a parent,
// or the node itself is logged and refused, leaving the tree as it was.
void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    log("Node::addChild: child is null (a create() that failed?)");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: child already has a parent; removeFromParent() it first");
    return;
  }
  if (child == this) {
    log("Node::addChild: a node cannot be its own child");
    return;
  }
  child->retain();
  child->parent_ = this;
  // The cached world transform may come from an earlier parent, so the next visit has to recompute
  // it.
  child->worldDirty_ = true;
  insertChild(child, localZOrder);
  indexChild(child);
  // The hooks run last, when the child is already linked, sorted and indexed, so they can use its
  // parent and siblings. Under a parent that is not running, the child waits for that parent's
  // onEnter.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child) child->tag_ = tag;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, localZOrder);
}

// Needs children_ sorted by z and the child not yet in it. Adding z = 0 to siblings at -1, 0, 0, 2
// puts it at index 3, after its equals. It touches neither the reference count nor the tag index,
// which lets setLocalZOrder reuse it for a plain move.
void Node::insertChild(Node* child, int z) {
  child->localZOrder_ = z;
  child->orderOfArrival_ = g_nextArrival++;
  // Newest arrival: after every sibling with a z not above its own.
  auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                              [](int value, const Node* n) { return value < n->localZOrder_; });
  children_.insert(pos, child);
}

Node* Node::scanChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

// Returns the first match in child order. Small families are scanned; the index is built on the
// first lookup made with at least kTagIndexMinChildren children, and from then on indexChild and
// unindexChild keep it current.
Node* Node::getChildByTag(int tag) const {
  if (!tagIndex_) {
    if (children_.size() < kTagIndexMinChildren) return scanChildByTag(tag);
    tagIndex_ = std::make_unique<std::unordered_map<int, TagSlot>>();
    for (Node* child : children_) indexChild(child);
  }
  auto it = tagIndex_->find(tag);
  if (it == tagIndex_->end()) return nullptr;
  TagSlot& slot = it->second;
  // A null pointer here means that several children share the tag, or did until one left. The scan
  // then settles which comes first, and the answer is cached again only if a single child remains.
  if (slot.only) return slot.only;
  Node* first = scanChildByTag(tag);
  if (slot.count == 1) slot.only = first;
  return first;
}

// Counts the children per tag and keeps a direct pointer only while there is one. A first child
// with tag 7 gives count 1 and its pointer; a second gives count 2 and null, because which one
// comes first depends on z order.
void Node::indexChild(Node* child) const {
  if (!tagIndex_) return;
  TagSlot& slot = (*tagIndex_)[child->tag_];
  slot.only = slot.count++ == 0 ? child : nullptr;
}

void Node::unindexChild(Node* child) const {
  if (!tagIndex_) return;
  auto it = tagIndex_->find(child->tag_);
  if (it == tagIndex_->end()) return;
  // Dropping from 2 to 1 leaves the pointer null, since the slot does not know which child
  // remains; the next lookup finds out.
  if (--it->second.count == 0)
    tagIndex_->erase(it);
  else
    it->second.only = nullptr;
}

// The old tag must leave the parent's index before tag_ changes, because unindexChild finds the
// slot through the child's current tag.
void Node::setTag(int tag) {
  if (tag == tag_) return;
  if (parent_) parent_->unindexChild(this);
  tag_ = tag;
  if (parent_) parent_->indexChild(this);
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

// Visits descendants depth first, parents before their children, comparing names exactly. A
// callback that returns true ends the whole search, not just the current level.
void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
  // Iterative walk over a snapshot per level so the callback may change the tree.
  std::function<bool(const Node*)> walk = [&](const Node* node) {
    std::vector<Node*> snapshot = node->children_;
    for (Node* child : snapshot) {
      RefPtr<Node> keep(child);
      if (child->name_ == name && callback(child)) return true;
      if (walk(child)) return true;
    }
    return false;
  };
  walk(this);
}

// Climbs to the root and asks that node, so the result depends on the tree alone and not on
// whether it is running.
Scene* Node::getScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return const_cast<Node*>(n)->asScene();
}

// Does nothing without a parent. The parent's reference may be the last one, so the node can be
// gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

// Runs the exit hooks, optionally cleans up, then unlinks and releases. The order matters: during
// the hooks the child still has its parent and its place among the siblings.
void Node::detachChild(size_t index, bool cleanup) {
  Node* child = children_[index];
  // Keep the child alive through its own exit hook even if that hook
  // releases the last other reference.
  RefPtr<Node> keep(child);
  exitChild(child, true);
  if (cleanup) child->cleanup();
  // The exit hooks may have changed the children; find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // A hook may have removed the child itself. That nested call skips the hooks because leaving_ is
  // set, unlinks the child and releases it; returning here avoids a second release.
  if (it == children_.end()) return;
  children_.erase(it);
  unindexChild(child);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Exit hooks run in child order; children they add stay.
  std::vector<RefPtr<Node>> leaving(children_.begin(), children_.end());
  // Works in two passes: all children exit while still linked, and only then are they unlinked.
  // The parent test skips those that an earlier hook has already removed.
  for (auto& child : leaving) {
    if (child->parent_ != this) continue;
    exitChild(child.get(), true);
    if (cleanup) child->cleanup();
  }
  for (auto& child : leaving) {
    auto it = std::find(children_.begin(), children_.end(), child.get());
    if (it == children_.end()) continue;
    children_.erase(it);
    unindexChild(child.get());
    child->parent_ = nullptr;
    child->release();
  }
}

// --- order -----------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  if (!parent_) {
    localZOrder_ = z;
    return;
  }
  auto& siblings = parent_->children_;
  // Erased before the insertion, since insertChild searches a list that must not hold this node at
  // its old place.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_->insertChild(this, z);
}

// Ignores null and nodes that are not direct children of this one.
void Node::reorderChild(Node* child, int localZOrder) {
  if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

// --- geometry ----------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  position_ = position;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorForPosition_ = ignore;
  markTransformDirty();
}

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  updateColor();
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  updateColor();
}

void Node::setAnimationFrame(Ref* frame) {
  if (frame == animationFrame_) return;
  // Retains the new object before releasing the old one, in case the old one holds the last
  // reference to it.
  if (frame) frame->retain();
  if (animationFrame_) animationFrame_->release();
  animationFrame_ = frame;
}

void Node::setUserObject(Ref* object) {
  if (object == userObject_) return;
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

// Rebuilt only after a setter has marked it dirty. The anchor lands on the position: with an
// anchor of (50, 25) points, position (200, 100) and scale 2, tx = 200 - 100 = 100 and ty = 100 -
// 50 = 50, so the anchor maps to (200, 100).
const AffineTransform& Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  Vec2 anchor = getAnchorPointInPoints();
  // Adding the anchor makes the position name the unscaled bottom-left corner, while scaling and
  // rotation still pivot on the anchor.
  Vec2 pos = ignoreAnchorForPosition_ ? position_ + anchor : position_;
  // translate(pos) * rotate * scale * translate(-anchor), written out.
  double r = -static_cast<double>(rotation_) * 3.14159265358979323846 / 180.0;
  // The angle is negated, so positive degrees turn clockwise with y up: at 90, cs is about 0 and
  // sn about -1, which sends the x axis downwards. Zero rotation skips the trigonometry and keeps
  // exact values.
  float cs = 1, sn = 0;
  if (rotation_ != 0) {
    cs = static_cast<float>(std::cos(r));
    sn = static_cast<float>(std::sin(r));
  }
  AffineTransform t;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

// Multiplies the ancestors' transforms afresh instead of reading worldTransform_, which is only
// refreshed by visit. Each parent goes on the left, so the node's own transform applies first.
AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}
// Measures from the anchor instead of the bottom-left corner; convertToWorldSpaceAR adds the same
// offset back before converting.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// The box is in the parent's space and covers this node's content size only, not its children.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // An action added while the node is off the stage or paused starts paused, and resume(), which
  // onEnter calls, sets it going. Timers and the update callback below follow the same rule.
  EngineServices::get().actions->addAction(action, this, !running_ || paused_);
  return action;
}

void Node::stopAction(Action* action) { EngineServices::get().actions->removeAction(action); }
void Node::stopAllActions() { EngineServices::get().actions->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { EngineServices::get().actions->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { EngineServices::get().actions->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
  return EngineServices::get().actions->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
  return EngineServices::get().actions->getNumberOfRunningActionsInTarget(this);
}
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
  return EngineServices::get().actions->getNumberOfRunningActionsByTag(this, tag);
}

// --- timers -----------------------------------------------------------------------

void Node::scheduleTimer(TimerCallback callback, float interval, unsigned repeat, float delay,
                         const std::string& key) {
  EngineServices::get().scheduler->schedule(std::move(callback), this, interval, repeat, delay,
                                            !running_ || paused_, key);
}

void Node::schedule(TimerCallback callback, const std::string& key) {
  scheduleTimer(std::move(callback), 0, Scheduler::REPEAT_FOREVER, 0, key);
}
void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
  scheduleTimer(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0, key);
}
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduleTimer(std::move(callback), interval, repeat, delay, key);
}
void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
  // The repeat count of 0 is what sets this apart from the schedule() overloads that pass
  // REPEAT_FOREVER.
  scheduleTimer(std::move(callback), 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) { EngineServices::get().scheduler->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
  return EngineServices::get().scheduler->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() { EngineServices::get().scheduler->unscheduleAllForTarget(this); }

void Node::scheduleUpdateWithPriority(int priority) {
  // The callback captures a bare this pointer, so it must not outlive the node; cleanup() and the
  // destructor both unschedule it.
  EngineServices::get().scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                                                  !running_ || paused_);
}
void Node::unscheduleUpdate() { EngineServices::get().scheduler->unscheduleUpdate(this); }

// Affects this node only; children keep running unless they are paused themselves. The flag also
// makes actions and timers added later start paused.
void Node::pause() {
  paused_ = true;
  EngineServices& services = EngineServices::get();
  services.scheduler->pauseTarget(this);
  services.actions->pauseTarget(this);
  services.listeners->pauseEventListenersForTarget(this);
}

void Node::resume() {
  paused_ = false;
  EngineServices& services = EngineServices::get();
  services.scheduler->resumeTarget(this);
  services.actions->resumeTarget(this);
  services.listeners->resumeEventListenersForTarget(this);
}

// --- life cycle -------------------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  resume();
  // Snapshot: an entry hook may add or remove siblings.
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) {
    RefPtr<Node> keep(child);
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) {
    RefPtr<Node> keep(child);
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) {
    RefPtr<Node> keep(child);
    if (child->parent_ == this) child->onExitTransitionDidStart();
  }
}

// Pauses rather than removes, so a node taken out without clean-up picks up its actions, timers
// and listeners on its next onEnter.
void Node::onExit() {
  pause();
  running_ = false;
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) {
    RefPtr<Node> keep(child);
    // Passes false because onExitTransitionDidStart has its own walk down the tree; true would
    // send that hook to the descendants again.
    if (child->parent_ == this) exitChild(child, false);
  }
}

// An exit hook that removes its own node again must not re-run the hooks,
// whether the node leaves by itself or with its parent.
void Node::exitChild(Node* child, bool transitionStart) {
  if (!child->running_ || child->leaving_) return;
  child->leaving_ = true;
  if (transitionStart) child->onExitTransitionDidStart();
  child->onExit();
  child->leaving_ = false;
}

// Drops the actions, timers and listeners of the whole subtree but leaves the children attached,
// so the tree itself can be used again.
void Node::cleanup() {
  EngineServices& services = EngineServices::get();
  services.actions->removeAllActionsFromTarget(this);
  services.scheduler->unscheduleAllForTarget(this);
  services.listeners->removeEventListenersForTarget(this);
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) {
    RefPtr<Node> keep(child);
    child->cleanup();
  }
}

// --- drawing ----------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
  // Hides the whole subtree. worldDirty_ stays as it is, so a change made while hidden is picked
  // up at the next visible visit.
  if (!visible_) return;
  uint32_t flags = parentFlags;
  // The cache holds only for the parent transform it was made under: a node walked
  // under another parent (an off-screen target) or shown after its parent moved
  // recomputes.
  if (worldDirty_ || (parentFlags & FLAGS_TRANSFORM_DIRTY) || !(parentTransform == worldParent_)) {
    // The raised flag goes down to the children, so one moved node makes its visible descendants
    // recompute as well.
    flags |= FLAGS_TRANSFORM_DIRTY;
    worldDirty_ = false;
    worldParent_ = parentTransform;
    worldTransform_ = parentTransform * getNodeToParentTransform();
  }
  size_t i = 0;
  const size_t n = children_.size();
  // The sort order lets one index split the children around this node's own draw: with z of -1, 0
  // and 2, the order is child -1, this node, child 0, child 2.
  for (; i < n && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, worldTransform_, flags);
  visitOrder_ = renderer ? renderer->nextVisitOrder() : 0;
  draw(renderer, worldTransform_, flags);
  for (; i < n; ++i) children_[i]->visit(renderer, worldTransform_, flags);
}

std::string Node::getDescription() const {
  char buf[160];
  // Output is cut at 159 characters plus the terminator, so a long name can lose the end of the
  // text.
  std::snprintf(buf, sizeof buf, "<Node | tag = %d, name = \"%s\", z = %d, pos = (%.1f, %.1f)>", tag_,
                name_.c_str(), localZOrder_, position_.x, position_.y);
  return buf;
}

}  // namespace engine

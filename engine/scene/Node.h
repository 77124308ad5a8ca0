#pragma once
// Node: the element of the scene graph.
//
// Ownership: a parent retains its children; everything else that points at a
// node (tags, listeners, captures in callbacks) holds a non-owning pointer or
// a WeakRef. Nodes are built in two phases: `create()` runs `init()` and
// autoreleases; a failed init yields nullptr.
//
// Children are kept in draw order: ascending local z, and among equal z in
// order of arrival (adding, or changing the z, makes a child the newest).
// getChildByTag / getChildByName return the first match in that order.
//
// Life cycle (the order is a contract):
//   addChild to a running parent   -> child->onEnter() at once, inside addChild.
//                                     Node::onEnter marks the node running and
//                                     starts its actions, timers and listeners,
//                                     then enters its children; an override
//                                     that calls Node::onEnter first therefore
//                                     runs its own steps after its children
//                                     have entered.
//   removeChild / removeFromParent -> child->onExit() at once, while the child
//                                     is still attached (getParent() set);
//                                     onExit: the node's override runs its own
//                                     steps, then calls Node::onExit, which
//                                     exits the children. Then, with clean-up
//                                     (the default), cleanup() stops every
//                                     action, timer and bound listener of the
//                                     subtree. Then the child is detached and
//                                     released.
//   Overrides call Node::onEnter() FIRST and Node::onExit() LAST.
// A node's actions, timers and listeners are paused while it is not running
// (run before it enters, they start when it enters).
//
// Geometry: position is the anchor point's place in the parent's space;
// the anchor is a fraction of the content size (default centre for plain
// nodes). Rotation is in degrees, clockwise positive. Scenes and layers
// ignore the anchor for positioning (their position is their bottom-left
// corner) but scale and rotate about their centre.
//
// Colour and opacity belong to the node alone: they never cascade to
// children (a transparent backdrop keeps its window visible).
//
// Engine thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;
  // Flags passed down the visit.
  static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;

  ENGINE_CREATE_FUNC(Node)
  Node();
  virtual bool init() { return true; }
  ~Node() override;

  // --- tree -----------------------------------------------------------------
  // Adding a child that already has a parent is refused (logged).
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);

  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  template <class T>
  T getChildByTag(int tag) const {
    return dynamic_cast<T>(getChildByTag(tag));
  }
  template <class T>
  T getChildByName(const std::string& name) const {
    return dynamic_cast<T>(getChildByName(name));
  }
  // Every descendant (depth first, draw order) named `name`; the callback
  // returns true to stop the walk.
  void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;

  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // The scene this node is part of (nullptr when detached).
  Scene* getScene() const;

  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  // First match; a missing tag or name is a no-op.
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  // --- identity and order ---------------------------------------------------
  int getTag() const { return tag_; }
  void setTag(int tag);
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

  // Changing the z makes the node the newest among its equal-z siblings.
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  // Draw and touch order across the whole scene: higher global z draws later
  // and receives touches first, whatever the tree says. Not inherited.
  virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
  float getGlobalZOrder() const { return globalZOrder_; }
  // Same as child->setLocalZOrder(z), for a child of this node.
  void reorderChild(Node* child, int localZOrder);

  // --- geometry ---------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
  }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  // The x scale (equal to y for uniform scaling).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise positive.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // Position is the bottom-left corner when set (scenes and layers).
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }

  // --- look (no cascade) -------------------------------------------------------
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  // Equal to the node's own opacity and colour: nothing cascades.
  uint8_t getDisplayedOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return color_; }

  // Sprite hooks. Plain nodes only remember the values; Sprite overrides
  // these to show the frame and mirror its image (calling the base first).
  // Animate sets frames through setAnimationFrame; FlipX/FlipY flip.
  virtual void setAnimationFrame(Ref* frame);
  Ref* getAnimationFrame() const { return animationFrame_; }
  virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
  virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  // --- transforms -------------------------------------------------------------
  const AffineTransform& getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  // Computed through the parents now (not the last frame's value).
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // (0, 0, content size) in the parent's space, with anchor, scale and rotation.
  virtual Rect getBoundingBox() const;

  // --- running, actions, timers -------------------------------------------------
  bool isRunning() const { return running_; }

  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopAllActions();
  // The first running action with the tag; the others go on.
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  // The node's own actions (not its children's).
  size_t getNumberOfRunningActions() const;
  size_t getNumberOfRunningActionsByTag(int tag) const;

  // Keyed timers on this node (see Scheduler.h for the rules).
  using TimerCallback = std::function<void(float)>;
  void schedule(TimerCallback callback, const std::string& key);  // every tick
  void schedule(TimerCallback callback, float interval, const std::string& key);
  void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
  void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Member-function timers: the key is the member function itself.
  template <class T>
  void scheduleOnce(void (T::*selector)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, selector](float dt) { (self->*selector)(dt); }, delay, selectorKey(selector));
  }
  template <class T>
  void schedule(void (T::*selector)(float), float interval) {
    T* self = static_cast<T*>(this);
    schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, selectorKey(selector));
  }
  template <class T>
  void unschedule(void (T::*selector)(float)) {
    unschedule(selectorKey(selector));
  }

  // Per-frame update(dt) (virtual below).
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt) {}

  // Pauses / resumes this node's actions, timers and listeners (not the children's).
  virtual void pause();
  virtual void resume();
  bool isPaused() const { return paused_; }

  // --- life cycle -----------------------------------------------------------------
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers and removes bound listeners, recursively.
  virtual void cleanup();

  // --- drawing ----------------------------------------------------------------------
  // Walks the subtree: skips invisible nodes, draws children with negative z,
  // then this node, then the rest. `parentTransform` is the parent's world transform.
  virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
  // Draws this node alone; `transform` is its world transform.
  virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {}
  // World transform and walk order from the last visit.
  const AffineTransform& getWorldTransform() const { return worldTransform_; }
  uint32_t getVisitOrder() const { return visitOrder_; }

  // Free slots for callers.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_; }

  // Human-readable one-line description (tests and logs).
  virtual std::string getDescription() const;

 protected:
  // The scene this node is, if it is one (Scene overrides); getScene() asks the root.
  virtual Scene* asScene() { return nullptr; }
  // Called after the colour or opacity changed (drawing nodes rebuild vertices).
  virtual void updateColor() {}
  void markTransformDirty() {
    transformDirty_ = true;
    worldDirty_ = true;
  }

  template <class F>
  static std::string selectorKey(F f) {
    static_assert(sizeof(F) <= 32);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&f);
    std::string key = "selector:";
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < sizeof(F); ++i) {
      key += hex[bytes[i] >> 4];
      key += hex[bytes[i] & 15];
    }
    return key;
  }

 private:
  void insertChild(Node* child, int z);
  void detachChild(size_t index, bool cleanup);
  // Lookups by tag on a node with many children (the play scene holds
  // hundreds) go through an index of the children's tags, made at the first
  // such lookup and kept up by every change of the children or of a child's
  // tag. A tag that several children share is scanned for: the first in
  // child order wins, as without the index.
  struct TagSlot {
    Node* only = nullptr;  // the one child with the tag; null when not known yet
    int count = 0;
  };
  static constexpr size_t kTagIndexMinChildren = 32;
  void indexChild(Node* child) const;
  void unindexChild(Node* child) const;
  Node* scanChildByTag(int tag) const;
  static void exitChild(Node* child, bool transitionStart);
  void scheduleTimer(TimerCallback callback, float interval, unsigned repeat, float delay,
                     const std::string& key);

  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // retained; sorted by (localZ, orderOfArrival)
  mutable std::unique_ptr<std::unordered_map<int, TagSlot>> tagIndex_;

  int tag_ = INVALID_TAG;
  std::string name_;
  int localZOrder_ = 0;
  float globalZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchorForPosition_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool flippedX_ = false, flippedY_ = false;
  Ref* animationFrame_ = nullptr;  // retained

  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;  // transform_ needs recomputing
  bool worldDirty_ = true;              // worldTransform_ needs recomputing at the next visit
  AffineTransform worldTransform_;
  AffineTransform worldParent_;  // the parent transform worldTransform_ was made under
  uint32_t visitOrder_ = 0;

  bool running_ = false;
  bool paused_ = false;
  bool leaving_ = false;  // inside the exit hooks of its removal
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;  // retained
};

}  // namespace engine

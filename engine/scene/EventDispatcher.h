#pragma once
// The event dispatcher: touches, keys and custom events, on the engine thread.
//
// Registration
//   addEventListenerWithSceneGraphPriority(l, node)  bound to a node: order
//       follows the scene graph; paused while the node is off the stage or
//       paused; removed by the node's clean-up.
//   addEventListenerWithFixedPriority(l, p)  unbound; p < 0 before every
//       scene-graph listener, p > 0 after them (ascending).
//   addCustomEventListener(name, fn)  unbound custom listener (returned).
// A listener can be registered once; removing it releases it.
//
// Touch and key order (scene-graph listeners): the node drawn on top first.
// Higher global z first; within one global z, the node later in the draw
// walk first (a child drawn above its parent before the parent, a later
// sibling before an earlier one). Invisible and transparent nodes still
// receive. While a transition is the running scene no scene-graph listener
// receives touches or keys.
//
// Touches (one-by-one): began goes down the order until a swallowing
// listener claims it; moved/ended/cancelled go to the claimers only.
// Keys: every keyboard listener in order, until one stops propagation.
// Custom events: synchronous, every listener of that name in registration
// order, before dispatchCustomEvent returns.
//
// During a dispatch (also nested ones): listeners added are not called until
// the outermost dispatch returns; listeners removed are not called again,
// even later in the same dispatch; a listener being called stays alive until
// its handler returns.

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/Event.h"
#include "engine/scene/EventListener.h"

namespace engine {

class Node;

class EventDispatcher : public Ref, public NodeListeners {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);

  // A null or unknown handle (never added, already removed) is ignored.
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* target, bool recursive = false) override;
  void removeCustomEventListeners(const std::string& eventName);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* target, bool recursive = false) override;
  void resumeEventListenersForTarget(Node* target, bool recursive = false) override;

  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  // A disabled dispatcher delivers nothing.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Registered (not removed) listeners of a custom event name.
  size_t countCustomListeners(const std::string& eventName) const;
  bool isRegistered(const EventListener* listener) const { return registered_.count(listener) != 0; }

 private:
  void registerListener(EventListener* listener);
  void addNow(EventListener* listener);
  void eraseNow(EventListener* listener);
  std::vector<EventListener*>* listFor(const EventListener* listener);
  bool usable(const EventListener* listener) const;
  // Listeners of a list in delivery order (scene-graph ones found in the running scene).
  std::vector<EventListener*> ordered(const std::vector<EventListener*>& list) const;
  void dispatchTouch(EventTouch* event);
  void dispatchKeyboard(EventKeyboard* event);
  void dispatchCustom(EventCustom* event);
  void beginDispatch() { ++dispatching_; }
  void endDispatch();

  std::vector<EventListener*> touchListeners_;
  std::vector<EventListener*> keyboardListeners_;
  std::unordered_map<std::string, std::vector<EventListener*>> customListeners_;
  std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
  std::unordered_set<const EventListener*> registered_;
  std::vector<EventListener*> toAdd_;
  std::vector<EventListener*> toErase_;
  int dispatching_ = 0;
  bool enabled_ = true;
  uint64_t nextOrder_ = 1;
};

}  // namespace engine

#pragma once
// Event listeners: function objects registered with the EventDispatcher.
//
// A listener is registered once, either bound to a node (scene-graph
// priority: paused while the node is off the stage, removed with the node's
// clean-up) or unbound (fixed priority; custom listeners). The dispatcher
// retains registered listeners; the handle returned or passed in stays valid
// until it is removed.
//
// Touch listeners are subclassable: derive, set the handlers in your init,
// override clone() and checkAvailable().

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Event.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

  Type getType() const { return type_; }
  // The custom event name (empty for other types).
  const std::string& getListenerID() const { return listenerID_; }

  // A disabled listener is skipped but stays registered.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isRegistered() const { return registered_; }
  bool isPaused() const { return paused_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }

  // Whether the handlers needed for dispatch are set.
  virtual bool checkAvailable() { return true; }
  virtual EventListener* clone() = 0;

 protected:
  explicit EventListener(Type type, std::string id = {}) : type_(type), listenerID_(std::move(id)) {}
  void setListenerID(const std::string& id) { listenerID_ = id; }

 private:
  friend class EventDispatcher;
  Type type_;
  std::string listenerID_;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  uint64_t registrationOrder_ = 0;
};

// One touch at a time per handler call. onTouchBegan returns whether the
// listener claims the touch; only claimers receive moved / ended /
// cancelled. A swallowing claimer stops the touch from reaching listeners
// below it.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
  virtual bool init() { return true; }
  ~EventListenerTouchOneByOne() override;

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  bool isSwallowTouches() const { return swallowTouches_; }

  bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
  EventListenerTouchOneByOne* clone() override;

  bool hasClaimed(const Touch* touch) const;

 protected:
  // Copies the handlers and the swallow flag into `other`.
  void copyInto(EventListenerTouchOneByOne* other) const;

 private:
  friend class EventDispatcher;
  void claim(Touch* touch);
  void unclaim(Touch* touch);
  void unclaimAll();
  bool swallowTouches_ = false;
  std::vector<Touch*> claimed_;  // retained
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
  bool init() { return true; }

  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  bool checkAvailable() override { return onKeyPressed || onKeyReleased; }
  EventListenerKeyboard* clone() override;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& eventName,
                                     std::function<void(EventCustom*)> callback);
  EventListenerCustom() : EventListener(Type::CUSTOM) {}
  bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);

  bool checkAvailable() override { return static_cast<bool>(onCustomEvent); }
  EventListenerCustom* clone() override;

  std::function<void(EventCustom*)> onCustomEvent;
};

}  // namespace engine

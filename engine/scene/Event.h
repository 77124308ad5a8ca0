#pragma once
// Events delivered by the EventDispatcher: touches, keys and named custom
// events. Events live for the duration of one dispatch; copy what you need.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

class Event {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  Type getType() const { return type_; }
  // Listeners after this one do not receive the event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (nullptr for unbound listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
  EventTouch() : Event(Type::TOUCH) {}
  EventCode getEventCode() const { return code_; }
  void setEventCode(EventCode code) { code_ = code; }
  const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(std::vector<Touch*> touches) { touches_ = std::move(touches); }

 private:
  EventCode code_ = EventCode::BEGAN;
  std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
 public:
  // KEY_BACK is the phone's back key; the desktop view reports Escape as KEY_BACK.
  enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_ESCAPE,
    KEY_MENU,
    KEY_BACKSPACE,
    KEY_TAB,
    KEY_ENTER,
    KEY_SPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_0,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    KEY_A,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z,
  };
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name, void* userData = nullptr)
      : Event(Type::CUSTOM), name_(std::move(name)), userData_(userData) {}
  const std::string& getEventName() const { return name_; }
  // Valid only during the dispatch.
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

 private:
  std::string name_;
  void* userData_;
};

}  // namespace engine

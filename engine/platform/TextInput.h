#pragma once
// Where typed text goes: at most one receiver (the edit box being edited)
// at a time. The desktop loop forwards SDL's text-input, backspace and
// return events here and turns SDL text input on and off through the
// activation hook; the headless driver and tests inject text directly.
//
// Engine thread only.

#include <functional>
#include <string_view>

namespace engine {

class TextInputReceiver {
 public:
  virtual ~TextInputReceiver() = default;
  virtual void insertText(std::string_view utf8) = 0;
  virtual void deleteBackward() = 0;
  // The return key: the receiver finishes editing.
  virtual void returnPressed() = 0;
  // Another receiver took over, or editing was stopped from outside.
  virtual void detachedFromTextInput() = 0;
};

class TextInput {
 public:
  // The receiver that gets typed text from now on (null: nobody). The
  // previous receiver, if another, is told it was detached.
  static void attach(TextInputReceiver* receiver);
  // Detaches `receiver` if it is the current one (no notice is sent).
  static void detach(TextInputReceiver* receiver);
  static TextInputReceiver* current();

  // Input sources. Each is a no-op when nobody is attached.
  static void injectText(std::string_view utf8);
  static void injectBackspace();
  static void injectReturn();

  // Called with true when a receiver attaches and false when the last one
  // leaves (the desktop view starts and stops SDL text input here).
  static void setActivationHook(std::function<void(bool active)> hook);
};

}  // namespace engine

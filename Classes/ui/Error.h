#pragma once
// Error: the small warning window shown when the server time check fails:
// the network is unavailable, or the device clock is wrong.
//
//   auto* w = Error::create();
//   scene->addChild(w, 8375, 8375);
//   w->showWindow(Error::DeviceTimeWarning);    // either order
//
// A modal window (see Modal.h) with its own frame and a close button; the
// heading "ERROR" is never translated, the message follows the language.

#include "ui/Modal.h"

class Error : public Modal {
 public:
  enum Code { NetworkWarning = 0, DeviceTimeWarning = 1 };
  static constexpr int kTag = 8375;

  static Error* create();
  // Builds the window in the child layer: frame, heading, message, close button.
  void showWindow(Code code);
};

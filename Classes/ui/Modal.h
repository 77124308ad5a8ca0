#pragma once
// Modal: the base of every modal window of the game.
//
// A full-screen dim layer (black, opacity 200) that claims every touch
// reaching it, with one child layer holding the window: the stretchable
// frame "win", an optional close button (menu tag and z-order 10000), a
// title, up to two bottom buttons and whatever the caller adds. The child
// layer pops in when the modal is created and shrinks away when it closes.
//
// Callers build a window in a fixed order:
//   auto* m = Modal::create();
//   scene->addChild(m, 8356, 8356);            // the scene's current window
//   m->createWindow(Size(580, 400), true);      // frame + close button
//   m->setTitle(tm->getString("do_quit"));      // texts are shown as given
//   m->setRButton(tm->getString("continue"), [] { ... });
//   m->getChildLayer()->addChild(...);
//
// Touch order follows the scene graph: the window's own controls and any
// modal opened later are drawn above the backdrop and get touches first;
// nothing drawn beneath gets any. A tap that ends outside "win" closes the
// window (unless `setTapClose(false)`, or built without a close button).
//
// Backdrops: a new modal dispatches "modal_gray_off" before it listens for
// it, so every older modal hides its backdrop while the newest keeps its
// own; a modal leaving the stage dispatches "modal_gray_on" and every modal
// still open shows its backdrop again.
//
// Life: open (created) -> closing (`close`: sound, callback, the window
// shrinks for 0.1 s; the backdrop keeps swallowing touches) -> gone (removed
// 0.3 s after closing began, or with its scene). Engine thread only.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
}

class Modal : public engine::LayerColor {
 public:
  static constexpr int kCloseMenuTag = 10000;

  static Modal* create();
  Modal() = default;
  ~Modal() override;
  bool init() override;
  void onExit() override;

  // The layer callers add their window content to.
  engine::Layer* getChildLayer() const { return childLayer.get(); }
  // Replaces the child layer (and all its content) with a new empty one,
  // neither scaled nor popping in; nothing once closing has begun.
  void initLayer();

  virtual void setCloseCallback(std::function<void()> callback);
  // True while the window is open (false from the moment closing begins).
  bool getCloseOkFlg() const { return closeOkFlg; }
  // Closes once: later calls do nothing. Plays the click sound (unless
  // switched off), runs the close callback when asked, before any animation.
  virtual void close(bool callCallback);

  // Stored only: the backdrop keeps its black at 200 whatever they hold.
  void setWindowOpacity(int opacity) { windowOpacity = opacity; }
  void setWindowColor(const engine::Color3B& color) { windowColor = color; }

  // The frame centred in the visible area, with a close button that pops in,
  // and the click sound.
  virtual void createWindow(const engine::Size& size, bool closeButton);
  // The frame "win" of `size` centred at `position`; the close button only
  // when asked (without one, a tap outside no longer closes the window).
  virtual void createWindow(const engine::Size& size, const engine::Vec2& position, bool closeButton,
                            bool popCloseButton, bool clickSound);

  // These four find the frame "win" and do nothing without one: call them
  // after createWindow.
  void setTitle(const std::string& text);
  // Bottom buttons: a tap disables the button for 1 s, clicks, then runs
  // the callback (an empty one does nothing more).
  void setRButton(const std::string& text, std::function<void()> callback);
  void centeringRButton();
  void setLButton(const std::string& text, std::function<void()> callback);

  void setTapClose(bool tapClose) { this->tapClose = tapClose; }
  // Shows or hides the close button, if the window has one.
  void setVisibleCloseBtn(bool visible);
  void setCloseSE(bool closeSE) { this->closeSE = closeSE; }

 private:
  void onTapEnded(const engine::Vec2& location);
  void addBottomButton(const std::string& frame, const std::string& text, std::function<void()> callback,
                       bool right);
  void removeGrayListeners();

  // The layer holding the window. Kept retained, so a caller that holds on
  // to it after the shrink removed it never sees a freed node.
  engine::RefPtr<engine::Layer> childLayer;
  std::function<void()> closeCallback;
  bool closeOkFlg = true;
  bool tapClose = true;
  int windowOpacity = 200;
  engine::Color3B windowColor{114, 165, 180};
  bool closeSE = true;
  engine::EventListenerCustom* grayOffListener = nullptr;
  engine::EventListenerCustom* grayOnListener = nullptr;
};

#pragma once
// The view: the window (or off-screen surface) the director draws into, and
// the mapping between its pixels and the game's design points.
//
// The engine handles views abstractly. This base class is a complete
// headless view (a frame size, a null renderer, no window); the desktop
// backend derives from it to open a window and draw with GL, and registers a
// factory so that GLView::create(title) makes a real window.
//
// Design resolution with NO_BORDER (the game's policy): uniform scale =
// max(frameW / designW, frameH / designH), the overflow is cut, and the
// visible area is centred on the design area:
//   visible size   = frame size / scale
//   visible origin = ((designW - visibleW) / 2, (designH - visibleH) / 2)
//
// Input: the window backend reports touches in frame pixels (origin top-left,
// y down) through handleTouch*, and keys through handleKey; the view turns
// them into events at design coordinates. Tests inject at design points
// directly with the *AtPoint variants.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/AppIdentity.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Event.h"

namespace engine {

class Renderer;
class Touch;

enum class ResolutionPolicy { NO_BORDER, SHOW_ALL, EXACT_FIT };

// Requested GL surface format (the application sets it before the view exists).
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

class GLView : public Ref {
 public:
  using Factory = std::function<GLView*(const std::string& title)>;

  // A view from the registered factory, or a headless one (frame = the
  // application's design size until told otherwise).
  static GLView* create(const std::string& title);
  static GLView* createHeadless(const std::string& title, const Size& frameSize);
  // Window backends register here; an empty factory restores headless views.
  static void setFactory(Factory factory);

  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static const GLContextAttrs& getGLContextAttrs();

  GLView();
  ~GLView() override;
  bool initHeadless(const std::string& title, const Size& frameSize);

  const std::string& getViewName() const { return name_; }
  virtual Renderer* getRenderer();

  // --- sizes ---------------------------------------------------------------
  virtual void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  bool hasDesignResolution() const { return designSize_.width > 0 && designSize_.height > 0; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Frame pixel (top-left origin) -> design point (bottom-left origin).
  Vec2 frameToDesign(float px, float py) const;

  // --- window hooks (no-ops headless) --------------------------------------
  virtual bool isOpenGLReady() { return true; }
  virtual void pollEvents() {}
  virtual void swapBuffers() {}
  virtual bool windowShouldClose() { return false; }
  virtual void end() {}

  // --- input ----------------------------------------------------------------
  void handleTouchBegin(int id, float px, float py) {
    handleTouchAtPoint(EventTouch::EventCode::BEGAN, id, frameToDesign(px, py));
  }
  void handleTouchMove(int id, float px, float py) {
    handleTouchAtPoint(EventTouch::EventCode::MOVED, id, frameToDesign(px, py));
  }
  void handleTouchEnd(int id, float px, float py) {
    handleTouchAtPoint(EventTouch::EventCode::ENDED, id, frameToDesign(px, py));
  }
  void handleTouchCancel(int id, float px, float py) {
    handleTouchAtPoint(EventTouch::EventCode::CANCELLED, id, frameToDesign(px, py));
  }
  // Design-point input. A began for an id already down is ignored, as are
  // moves and ends for ids that are not down.
  void handleTouchAtPoint(EventTouch::EventCode code, int id, const Vec2& designPoint);
  void handleKey(EventKeyboard::KeyCode key, bool pressed);
  // Ends every touch that is down (window lost focus).
  void cancelAllTouches();
  size_t activeTouchCount() const { return touches_.size(); }

 protected:
  void updateScale();

  std::string name_;
  Size frameSize_ = appIdentity().designSize;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::NO_BORDER;
  float scaleX_ = 1, scaleY_ = 1;
  std::unique_ptr<Renderer> renderer_;
  std::map<int, Touch*> touches_;  // retained
};

}  // namespace engine

/*
 * Creates views, keeps the scale between frame pixels and design points, and turns touches and
 * keys into events for the dispatcher. Frame size and design size can be set in either order,
 * because each setter recomputes the scale that the visible-area and conversion methods read. A
 * touch sits in touches_, which owns one reference to it, from its began event until it ends or is
 * cancelled.
 */
#include "engine/scene/GLView.h"

#include <algorithm>

#include "engine/scene/EngineServices.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/NullRenderer.h"
#include "engine/scene/Touch.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a backend can register its factory during
// static initialisation whatever the link order.
GLView::Factory& factory() {
  static GLView::Factory f;
  return f;
}

GLContextAttrs& contextAttrs() {
  static GLContextAttrs attrs;
  return attrs;
}

}  // namespace

// Falls back to a headless view both when no factory is set and when the factory returns null.
GLView* GLView::create(const std::string& title) {
  if (factory()) {
    if (GLView* view = factory()(title)) return view;
  }
  return createHeadless(title, appIdentity().designSize);
}

GLView* GLView::createHeadless(const std::string& title, const Size& frameSize) {
  auto* view = new GLView();
  view->initHeadless(title, frameSize);
  view->autorelease();
  return view;
}

void GLView::setFactory(Factory f) { factory() = std::move(f); }
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
const GLContextAttrs& GLView::getGLContextAttrs() { return contextAttrs(); }

GLView::GLView() = default;

GLView::~GLView() {
  for (auto& [id, touch] : touches_) touch->release();
}

bool GLView::initHeadless(const std::string& title, const Size& frameSize) {
  name_ = title;
  frameSize_ = frameSize;
  updateScale();
  return true;
}

Renderer* GLView::getRenderer() {
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  return renderer_.get();
}

void GLView::setFrameSize(float width, float height) {
  frameSize_ = Size(width, height);
  updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  designSize_ = Size(width, height);
  policy_ = policy;
  updateScale();
}

// A design of 960x640 in a 1920x1080 frame gives sx = 2 and sy = 1.6875: NO_BORDER takes 2,
// SHOW_ALL 1.6875, EXACT_FIT both. The early return keeps a zero size from causing a division by
// zero here or a zero scale that other methods divide by.
void GLView::updateScale() {
  if (!hasDesignResolution() || frameSize_.width <= 0 || frameSize_.height <= 0) {
    scaleX_ = scaleY_ = 1;
    return;
  }
  float sx = frameSize_.width / designSize_.width;
  float sy = frameSize_.height / designSize_.height;
  switch (policy_) {
    case ResolutionPolicy::NO_BORDER:
      scaleX_ = scaleY_ = std::max(sx, sy);
      break;
    case ResolutionPolicy::SHOW_ALL:
      scaleX_ = scaleY_ = std::min(sx, sy);
      break;
    case ResolutionPolicy::EXACT_FIT:
      scaleX_ = sx;
      scaleY_ = sy;
      break;
  }
}

Size GLView::getVisibleSize() const {
  if (!hasDesignResolution()) return frameSize_;
  if (policy_ == ResolutionPolicy::NO_BORDER)
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
  return designSize_;
}

// With that 960x640 design at scale 2, 960x540 points are visible, so the origin is (0, 50).
Vec2 GLView::getVisibleOrigin() const {
  if (!hasDesignResolution() || policy_ != ResolutionPolicy::NO_BORDER) return Vec2::ZERO;
  Size visible = getVisibleSize();
  return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Vec2 GLView::frameToDesign(float px, float py) const {
  if (!hasDesignResolution()) return Vec2(px, frameSize_.height - py);
  // The design area is centred in the frame (overflowing it under NO_BORDER).
  float offsetX = (frameSize_.width - designSize_.width * scaleX_) / 2;
  // Negative when the design overflows: (1080 - 640 * 2) / 2 = -100, so the frame's top row maps
  // to y = (1080 + 100) / 2 = 590, the top of the visible area.
  float offsetY = (frameSize_.height - designSize_.height * scaleY_) / 2;
  return Vec2((px - offsetX) / scaleX_, (frameSize_.height - py - offsetY) / scaleY_);
}

void GLView::handleTouchAtPoint(EventTouch::EventCode code, int id, const Vec2& point) {
  Touch* touch = nullptr;
  auto it = touches_.find(id);
  if (code == EventTouch::EventCode::BEGAN) {
    if (it != touches_.end()) return;
    touch = new Touch();  // count 1 owned by touches_
    touches_[id] = touch;
  } else {
    if (it == touches_.end()) return;
    touch = it->second;
  }
  touch->setTouchInfo(id, point);
  // Holds the touch through the dispatch, since the release below may drop the last other
  // reference. The id leaves the map before handlers run, so they already see it as up.
  RefPtr<Touch> keep(touch);
  if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
    touches_.erase(id);
    touch->release();
  }
  EventTouch event;
  event.setEventCode(code);
  event.setTouches({touch});
  EngineServices::get().eventDispatcher->dispatchEvent(&event);
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  EngineServices::get().eventDispatcher->dispatchEvent(&event);
}

void GLView::cancelAllTouches() {
  // The ids are copied first because each cancel erases its entry from touches_, which would
  // invalidate a running iteration.
  std::vector<int> ids;
  for (auto& [id, touch] : touches_) ids.push_back(id);
  for (int id : ids) {
    Vec2 at = touches_[id]->getLocation();
    handleTouchAtPoint(EventTouch::EventCode::CANCELLED, id, at);
  }
}

}  // namespace engine

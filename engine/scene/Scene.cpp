/*
 * Sizes scenes and layers to the director's window and draws a colour layer as one filled
 * rectangle. The layer stores no RGBA value: initWithColor splits it into the node's colour and
 * opacity, and draw joins them again, so a later change to either shows at the next draw.
 */
#include "engine/scene/Scene.h"

#include <cstdio>

#include "engine/scene/EngineServices.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"

namespace engine {

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
  setContentSize(EngineServices::get().winSize());
  return true;
}

std::string Scene::getDescription() const { return "<Scene | name = \"" + getName() + "\">"; }

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
  setContentSize(EngineServices::get().winSize());
  return true;
}

std::string Layer::getDescription() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "<Layer | tag = %d, name = \"%s\">", getTag(), getName().c_str());
  return buf;
}

LayerColor* LayerColor::create() { return createRef<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  auto* layer = new (std::nothrow) LayerColor();
  if (layer && layer->initWithColor(color)) {
    layer->autorelease();
    return layer;
  }
  // Not autoreleased yet, so a failed init is deleted directly; after a failed allocation this
  // deletes null, which does nothing.
  delete layer;
  return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new (std::nothrow) LayerColor();
  if (layer && layer->initWithColor(color, width, height)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Opacity starts at 0, so setColor alone shows nothing.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  Size win = EngineServices::get().winSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  // Color4B(255, 0, 0, 128) gives colour (255, 0, 0) and opacity 128.
  setOpacity(color.a);
  // Must come after Layer::init, which sets the window size and would overwrite this one.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer) return;
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  const Color3B& c = getColor();
  renderer->drawSolidRect(state, Rect(Vec2::ZERO, getContentSize()), Color4B(c, getOpacity()));
}

std::string LayerColor::getDescription() const {
  char buf[128];
  const Color3B& c = getColor();
  // A long name is cut so that the whole text fits in 127 characters plus the terminator.
  std::snprintf(buf, sizeof buf, "<LayerColor | tag = %d, name = \"%s\", color = (%d, %d, %d, %d)>", getTag(),
                getName().c_str(), c.r, c.g, c.b, getOpacity());
  return buf;
}

}  // namespace engine

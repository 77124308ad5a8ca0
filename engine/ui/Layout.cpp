/*
 * Arranges a container's children in a column or row and can paint a solid rectangle behind them.
 * The arranging pass runs on entering the stage and reads the bounding boxes as they are then.
 * Children added or resized later need another doLayout call.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Renderer.h"

namespace engine::ui {

bool Layout::init() {
  if (!Widget::init()) return false;
  // Containers are placed by their bottom-left corner.
  setAnchorPoint(Vec2::ZERO);
  return true;
}

void Layout::onEnter() {
  Widget::onEnter();
  doLayout();
}

void Layout::doLayout() {
  if (type_ == Type::ABSOLUTE) return;
  const Size& size = getContentSize();
  if (type_ == Type::VERTICAL) {
    float top = size.height;
    for (Node* child : getChildren()) {
      Rect box = child->getBoundingBox();
      // Move the child so that its box's top sits at `top`, centred across.
      Vec2 p = child->getPosition();
      // Shifting by the difference between the wanted and the present box edge works for any child
      // anchor or scale.
      p.y += (top - box.getMaxY());
      p.x += (size.width / 2 - box.getMidX());
      child->setPosition(p);
      // With height 100, spacing 5 and boxes 30 and 20 high, the box tops land at 100 and 65.
      top -= box.size.height + spacing_;
    }
  } else {
    float left = 0;
    for (Node* child : getChildren()) {
      Rect box = child->getBoundingBox();
      Vec2 p = child->getPosition();
      p.x += (left - box.getMinX());
      p.y += (size.height / 2 - box.getMidY());
      child->setPosition(p);
      left += box.size.width + spacing_;
    }
  }
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (backgroundType_ != BackGroundColorType::SOLID || !renderer) return;
  DrawState state;
  state.transform = transform;
  state.globalZ = getGlobalZOrder();
  state.visitOrder = getVisitOrder();
  state.node = this;
  const Size& size = getContentSize();
  renderer->drawSolidRect(state, Rect(0, 0, size.width, size.height),
                          Color4B(backgroundColor_, backgroundOpacity_));
}

}  // namespace engine::ui

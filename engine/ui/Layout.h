#pragma once
// Layout: a plain container widget (pages of a page view, a scroll view's
// inner container, grouping on screens), optionally with a solid background
// colour, optionally arranging its children in a column or a row.
//
//   ABSOLUTE   children stay where they are put (the default)
//   VERTICAL   children stacked from the top edge down, in child order,
//              each centred horizontally, `spacing` points apart
//   HORIZONTAL children in a row from the left edge, centred vertically
//
// The arrangement is applied by doLayout(), which runs when the layout
// enters the stage and whenever it is called; children keep their own
// anchors (a child's box, not its anchor, is what is stacked).
//
// A layout takes no touches of its own unless touch is enabled on it.

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
 public:
  enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
  enum class BackGroundColorType { NONE, SOLID };

  ENGINE_CREATE_FUNC(Layout)
  bool init() override;

  void setLayoutType(Type type) { type_ = type; }
  Type getLayoutType() const { return type_; }
  void setSpacing(float spacing) { spacing_ = spacing; }
  float getSpacing() const { return spacing_; }
  // Arranges the children as the type says (ABSOLUTE: nothing).
  void doLayout();

  void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
  BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
  void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
  const Color3B& getBackGroundColor() const { return backgroundColor_; }
  void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
  uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

  // Recorded for callers; clipping of drawing is done by scroll views.
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void onEnter() override;
  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 private:
  Type type_ = Type::ABSOLUTE;
  float spacing_ = 0;
  BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
  Color3B backgroundColor_ = Color3B::WHITE;
  uint8_t backgroundOpacity_ = 255;
  bool clipping_ = false;
};

}  // namespace engine::ui

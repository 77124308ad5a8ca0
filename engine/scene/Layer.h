#pragma once
// Layers: full-screen containers. Layer is a plain node covering the design
// area (position = bottom-left corner, scaling about its centre). LayerColor
// also fills its rectangle with a colour and an opacity of its own; the
// opacity does not cascade to its children.

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  ENGINE_CREATE_FUNC(Layer)
  Layer();
  bool init() override;
  std::string getDescription() const override;
};

class LayerColor : public Layer {
 public:
  // Full design area (transparent black by default), or the size given.
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  bool init() override;
  bool initWithColor(const Color4B& color);
  bool initWithColor(const Color4B& color, float width, float height);

  void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
  void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
  void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
  std::string getDescription() const override;
};

}  // namespace engine

#pragma once
// ProgressTimer: shows part of a sprite's picture by a percentage.
//
// BAR: a rectangle grows from the midpoint (0..1 in the sprite's size) along
// the axes whose bar change rate is 1: midpoint (0, 0) with rate (0, 1)
// fills upward, with rate (1, 0) rightward; an axis with rate 0 is always
// shown whole. RADIAL: a clockwise sweep from twelve o'clock around the
// midpoint (counter-clockwise when reversed). The picture keeps its place;
// the timer's content size is the sprite's. The sprite's colour and opacity
// apply, multiplied by the timer's own.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { RADIAL, BAR };

  static ProgressTimer* create(Sprite* sprite);

  ProgressTimer();
  ~ProgressTimer() override;
  bool init() override { return true; }
  bool initWithSprite(Sprite* sprite);

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_; }
  void setType(Type type);
  Type getType() const { return type_; }
  // 0..100, clamped; takes effect at once.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return barChangeRate_; }
  void setReverseDirection(bool reverse);
  bool isReverseDirection() const { return reverse_; }

  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;

  // The pieces drawn (triangles are quads with two equal corners).
  const std::vector<Quad>& getQuads() const { return quads_; }

  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 protected:
  void updateColor() override;
  void rebuild();

  Sprite* sprite_ = nullptr;  // retained
  Type type_ = Type::RADIAL;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
  std::vector<Quad> quads_;
};

}  // namespace engine

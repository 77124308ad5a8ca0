#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  auto* s = new (std::nothrow) Scale9Sprite();
  if (s && s->initWithSpriteFrame(frame, capInsets)) return static_cast<Scale9Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrameName(name, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  Texture2D* texture = TextureCache::getInstance().addImage(file);
  if (!texture) return nullptr;
  return createWithSpriteFrame(
      SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::create() { return createRef<Scale9Sprite>(); }

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  if (!frame) return false;
  frame_ = frame;
  capInsets_ = capInsets;
  Node::setContentSize(frame->getRect().size);
  rebuild();
  return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame_ = frame;
  rebuild();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  capInsets_ = capInsets;
  rebuild();
}

void Scale9Sprite::setContentSize(const Size& size) {
  Node::setContentSize(size);
  rebuild();
}

void Scale9Sprite::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  updateColor();
}

void Scale9Sprite::setColor(const Color3B& color) {
  Node::setColor(color);
  updateColor();
}

void Scale9Sprite::updateColor() {
  const Color3B& c = getDisplayedColor();
  uint8_t a = getDisplayedOpacity();
  for (int i = 0; i < quadCount_; ++i) {
    for (QuadVertex* v : {&quads_[i].tl, &quads_[i].bl, &quads_[i].tr, &quads_[i].br}) {
      v->r = c.r;
      v->g = c.g;
      v->b = c.b;
      v->a = a;
    }
  }
}

void Scale9Sprite::rebuild() {
  quadCount_ = 0;
  if (!frame_ || !frame_->getTexture()) return;
  const Rect& r = frame_->getRect();
  Texture2D* t = frame_->getTexture();
  float tw = static_cast<float>(t->getPixelsWide()), th = static_cast<float>(t->getPixelsHigh());
  float fw = r.size.width, fh = r.size.height;

  Rect insets = capInsets_;
  if (insets.size.width <= 0 || insets.size.height <= 0) insets = Rect(fw / 3, fh / 3, fw / 3, fh / 3);
  // Caps in frame pixels: left, right, top, bottom.
  float left = std::clamp(insets.getMinX(), 0.0f, fw);
  float right = std::clamp(fw - insets.getMaxX(), 0.0f, fw - left);
  float top = std::clamp(insets.getMinY(), 0.0f, fh);
  float bottom = std::clamp(fh - insets.getMaxY(), 0.0f, fh - top);

  // Target sizes of the caps; they shrink together when the content is too small.
  const Size& size = getContentSize();
  float sx = (left + right) > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
  float sy = (top + bottom) > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
  float xs[4] = {0, left * sx, size.width - right * sx, size.width};
  float ys[4] = {size.height, size.height - top * sy, bottom * sy, 0};  // top to bottom
  float us[4] = {r.getMinX(), r.getMinX() + left, r.getMaxX() - right, r.getMaxX()};
  float vs[4] = {r.getMinY(), r.getMinY() + top, r.getMaxY() - bottom, r.getMaxY()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
      if (us[col + 1] - us[col] <= 0 || vs[row + 1] - vs[row] <= 0) continue;
      Quad& q = quads_[quadCount_++];
      float u0 = us[col] / tw, u1 = us[col + 1] / tw, v0 = vs[row] / th, v1 = vs[row + 1] / th;
      q.tl = {xs[col], ys[row], 0, 0, 0, 0, 0, u0, v0};
      q.bl = {xs[col], ys[row + 1], 0, 0, 0, 0, 0, u0, v1};
      q.tr = {xs[col + 1], ys[row], 0, 0, 0, 0, 0, u1, v0};
      q.br = {xs[col + 1], ys[row + 1], 0, 0, 0, 0, 0, u1, v1};
    }
  }
  updateColor();
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer || quadCount_ == 0) return;
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  renderer->drawQuads(state, quads_, static_cast<size_t>(quadCount_), frame_->getTexture(), blend_);
}

}  // namespace engine

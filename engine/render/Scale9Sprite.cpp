/*
 * Draws a frame as up to nine quads whose corners keep their size while the rest stretches to the
 * content size. Each change of frame, insets or size runs rebuild, which recomputes the quads and
 * then has updateColor fill in their colours. draw only submits the stored quads, so whatever
 * affects the geometry has to go through rebuild first.
 */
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
  // The file becomes an untrimmed frame: its rectangle is the whole texture and its offset is
  // zero.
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
  // Calls the base version directly, because the override would rebuild once here and again on the
  // next line.
  Node::setContentSize(frame->getOriginalSize());
  rebuild();
  return true;
}

// Keeps the content size and the insets, unlike Sprite::setSpriteFrame, which takes over the
// frame's size.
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
  // Reset before the early return, so a sprite without a frame or texture draws nothing. A count
  // above zero therefore implies that frame_ is set, which draw relies on.
  quadCount_ = 0;
  if (!frame_ || !frame_->getTexture()) return;
  const Rect& r = frame_->getRect();
  Texture2D* t = frame_->getTexture();
  float tw = static_cast<float>(t->getPixelsWide()), th = static_cast<float>(t->getPixelsHigh());
  // Insets count in the whole picture; a trimmed frame keeps only the part
  // at (keptX, keptY) of it, top-left origin, and only that part is drawn.
  const Size& whole = frame_->getOriginalSize();
  float fw = whole.width, fh = whole.height;
  // The offset runs from centre to centre. A 60-wide rectangle in a 100-wide picture with offset
  // 10 starts at (100 - 60) / 2 + 10 = 30 and covers 30..90. The vertical offset is subtracted
  // because it points up while picture rows count down.
  float keptX = (fw - r.size.width) / 2 + frame_->getOffset().x;
  float keptY = (fh - r.size.height) / 2 - frame_->getOffset().y;

  Rect insets = capInsets_;
  // One non-positive side is enough to replace the whole rectangle by the middle third.
  if (insets.size.width <= 0 || insets.size.height <= 0) insets = Rect(fw / 3, fh / 3, fw / 3, fh / 3);
  // Caps in frame pixels: left, right, top, bottom.
  float left = std::clamp(insets.getMinX(), 0.0f, fw);
  // Limited to what the left cap leaves over, so the caps cannot overlap. Insets reaching past the
  // frame give a cap of 0.
  float right = std::clamp(fw - insets.getMaxX(), 0.0f, fw - left);
  float top = std::clamp(insets.getMinY(), 0.0f, fh);
  float bottom = std::clamp(fh - insets.getMaxY(), 0.0f, fh - top);

  // Target sizes of the caps; they shrink together when the content is too small.
  const Size& size = getContentSize();
  // Two 90-pixel caps in a width of 120 give 120 / 180, so each becomes 60 wide and the centre
  // column shrinks to nothing.
  float sx = (left + right) > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
  float sy = (top + bottom) > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
  float xs[4] = {0, left * sx, size.width - right * sx, size.width};
  float ys[4] = {size.height, size.height - top * sy, bottom * sy, 0};  // top to bottom
  float px[4] = {0, left, fw - right, fw};                              // the same lines in the picture
  float py[4] = {0, top, fh - bottom, fh};
  // The kept part of one piece [p0, p1) of the picture and where it lands in [d0, d1).
  auto cut = [](float p0, float p1, float k0, float k1, float d0, float d1, float& a, float& b, float& e0,
                float& e1) {
    a = std::max(p0, k0);
    b = std::min(p1, k1);
    // Also catches a piece of zero length, before the division by p1 - p0.
    if (b <= a) return false;
    float scale = (d1 - d0) / (p1 - p0);
    // For a piece 10..20 landing in 100..200 and a kept part starting at 15, the scale is 10 and
    // e0 is 150. An uncut end takes d0 or d1 unchanged, so neighbouring pieces meet without a
    // rounding gap. Rows pass d0 above d1, which simply makes the scale negative.
    e0 = a == p0 ? d0 : d0 + (a - p0) * scale;
    e1 = b == p1 ? d1 : d0 + (b - p0) * scale;
    return true;
  };
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
      float a0, a1, x0, x1, b0, b1, y0, y1;
      if (!cut(px[col], px[col + 1], keptX, keptX + r.size.width, xs[col], xs[col + 1], a0, a1, x0, x1))
        continue;
      if (!cut(py[row], py[row + 1], keptY, keptY + r.size.height, ys[row], ys[row + 1], b0, b1, y0, y1))
        continue;
      Quad& q = quads_[quadCount_++];
      // Subtracting keptX turns a picture position into one inside the trimmed rectangle; adding
      // the rectangle's origin then gives texture pixels.
      float u0 = (r.getMinX() + a0 - keptX) / tw, u1 = (r.getMinX() + a1 - keptX) / tw;
      float v0 = (r.getMinY() + b0 - keptY) / th, v1 = (r.getMinY() + b1 - keptY) / th;
      // The colour fields stay zero until updateColor runs after the loops.
      q.tl = {x0, y0, 0, 0, 0, 0, 0, u0, v0};
      q.bl = {x0, y1, 0, 0, 0, 0, 0, u0, v1};
      q.tr = {x1, y0, 0, 0, 0, 0, 0, u1, v0};
      q.br = {x1, y1, 0, 0, 0, 0, 0, u1, v1};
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

/*
 * Turns a texture, a rectangle of it or a sprite frame into one coloured quad. The setters store
 * the source in texture_, rect_ and frameOffset_, then updateQuad derives positions and texture
 * coordinates and calls updateColor for the tint. draw passes the finished quad on with the blend
 * mode and optional program, so a change to any of its inputs must be followed by the matching
 * update.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

Sprite* Sprite::create() { return createRef<Sprite>(); }

// Like the other factories below, returns an autoreleased sprite: the caller must retain it or add
// it to a parent to keep it. A failed init deletes the object and gives nullptr.
Sprite* Sprite::create(const std::string& filename) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithFile(filename)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithFile(filename, rect)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithTexture(texture)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithTexture(texture, rect)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  auto* s = new (std::nothrow) Sprite();
  if (s && s->initWithSpriteFrameName(name)) return static_cast<Sprite*>(s->autorelease());
  delete s;
  return nullptr;
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Sprite::init() {
  // Leaves an untextured sprite with an empty rectangle, which draw skips until a rectangle,
  // texture or frame is set.
  setTexture(nullptr);
  setTextureRect(Rect::ZERO);
  return true;
}

bool Sprite::initWithFile(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) return false;
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) return false;
  texture_ = texture;
  frameOffset_ = Vec2::ZERO;
  setTextureRect(rect);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// ---------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
  texture_ = texture;
  frame_.reset();
  frameOffset_ = Vec2::ZERO;
  if (texture) {
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
  } else {
    // The rectangle and content size stay, so a sprite that loses its texture becomes a coloured
    // rectangle of the same size.
    updateQuad();
  }
}

void Sprite::setTexture(const std::string& filename) {
  // If the file cannot be loaded, the current picture stays.
  if (Texture2D* t = TextureCache::getInstance().addImage(filename)) setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  // The old frame no longer describes what is shown; getSpriteFrame makes a new one on demand.
  frame_.reset();
  frameOffset_ = Vec2::ZERO;
  setContentSize(rect.size);
  updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  // Holds the frame until the method returns, so replacing the sprite's references below cannot
  // free it midway.
  RefPtr<SpriteFrame> keep(frame);
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  frameOffset_ = frame->getOffset();
  // Must come before updateQuad, which centres the trimmed rectangle in the content size.
  setContentSize(frame->getOriginalSize());
  frame_ = frame;
  // Frame animations read the shown frame here (to restore it at their end).
  Node::setAnimationFrame(frame);
  updateQuad();
}

void Sprite::setSpriteFrame(const std::string& name) {
  if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() {
  // The new frame is stored, so repeated calls return the same object and isFrameDisplayed
  // recognises it. An untextured sprite without a frame gives nullptr.
  if (!frame_ && texture_)
    frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, frameOffset_, getContentSize());
  return frame_.get();
}

void Sprite::setAnimationFrame(Ref* frame) {
  Node::setAnimationFrame(frame);
  // A Ref of another type, or null, leaves the picture alone. setSpriteFrame calls
  // Node::setAnimationFrame by its qualified name; a virtual call there would come back here
  // without end.
  if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(f);
}

void Sprite::setFlippedX(bool flipped) {
  // The base class goes first, because updateQuad reads the flag through isFlippedX.
  Node::setFlippedX(flipped);
  updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
  Node::setFlippedY(flipped);
  updateQuad();
}

// ---------------------------------------------------------------------------
// Look
// ---------------------------------------------------------------------------

void Sprite::setGLProgram(GLProgram* program) {
  program_ = program;
  // A state belongs to one program, so its uniform values are kept only if the program stays the
  // same.
  if (programState_ && programState_->getGLProgram() != program) programState_.reset();
}

void Sprite::setGLProgramState(GLProgramState* state) {
  programState_ = state;
  // A null state clears both, which brings back the standard program.
  program_ = state ? state->getGLProgram() : nullptr;
}

void Sprite::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  updateColor();
}

void Sprite::setColor(const Color3B& color) {
  Node::setColor(color);
  updateColor();
}

void Sprite::updateColor() {
  const Color3B& c = getDisplayedColor();
  uint8_t a = getDisplayedOpacity();
  for (QuadVertex* v : {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br}) {
    v->r = c.r;
    v->g = c.g;
    v->b = c.b;
    v->a = a;
  }
}

void Sprite::updateQuad() {
  const Size& content = getContentSize();
  float w = rect_.size.width, h = rect_.size.height;
  // Trimmed frames sit inside the untrimmed picture; flips mirror the place too.
  float x0 = (content.width - w) / 2 + frameOffset_.x;
  float y0 = (content.height - h) / 2 + frameOffset_.y;
  // With content width 100, a 60-wide rectangle and offset 10, x0 is 30; flipped it becomes 100 -
  // 30 - 60 = 10, so the picture covers 10..70 instead of 30..90.
  if (isFlippedX()) x0 = content.width - x0 - w;
  if (isFlippedY()) y0 = content.height - y0 - h;
  float x1 = x0 + w, y1 = y0 + h;

  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v0 = top row
  if (texture_) {
    float tw = static_cast<float>(texture_->getPixelsWide()),
          th = static_cast<float>(texture_->getPixelsHigh());
    // Not limited to 1: a 128-pixel rectangle on a 64-pixel texture gives u1 = 2, which is what
    // makes a repeating texture show twice.
    u0 = rect_.getMinX() / tw;
    u1 = rect_.getMaxX() / tw;
    v0 = rect_.getMinY() / th;
    v1 = rect_.getMaxY() / th;
  }
  // Mirroring the place above moved only the rectangle; swapping the coordinates mirrors the
  // pixels inside it.
  if (isFlippedX()) std::swap(u0, u1);
  if (isFlippedY()) std::swap(v0, v1);
  // Node space has y up while v grows downwards, so the top corners pair y1 with v0.
  quad_.tl = {x0, y1, 0, 0, 0, 0, 0, u0, v0};
  quad_.bl = {x0, y0, 0, 0, 0, 0, 0, u0, v1};
  quad_.tr = {x1, y1, 0, 0, 0, 0, 0, u1, v0};
  quad_.br = {x1, y0, 0, 0, 0, 0, 0, u1, v1};
  updateColor();
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  // Only an empty rectangle is skipped. A null texture still goes to the renderer, as that is how
  // coloured rectangles are drawn.
  if (!renderer || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  renderer->drawQuads(state, &quad_, 1, texture_.get(), blend_, program_.get(), programState_.get());
}

}  // namespace engine

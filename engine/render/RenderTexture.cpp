/*
 * Redirects drawing into an off-screen texture and shows the result through a child sprite. begin
 * stores the renderer in active_, visitNode draws through it and end clears it, so a non-null
 * active_ also means "between begin and end".
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(float width, float height, PixelFormat) {
  auto* rt = new (std::nothrow) RenderTexture();
  if (rt && rt->init(static_cast<int>(width), static_cast<int>(height)))
    return static_cast<RenderTexture*>(rt->autorelease());
  delete rt;
  return nullptr;
}

RenderTexture::RenderTexture() { setAnchorPoint(Vec2::ZERO); }

bool RenderTexture::init(int width, int height) {
  texture_ = Texture2D::createRenderTarget(width, height);
  if (!texture_) {
    log("render texture: %d x %d is not a size", width, height);
    return false;
  }
  setContentSize(texture_->getContentSize());
  sprite_ = Sprite::createWithTexture(texture_.get());
  sprite_->setFlippedY(true);
  sprite_->setAnchorPoint(Vec2::ZERO);
  // The child link keeps the autoreleased sprite alive; sprite_ itself is a plain pointer.
  addChild(sprite_);
  return true;
}

void RenderTexture::beginInternal(bool clear, const Color4F& colour) {
  if (active_) {
    log("render texture: begin while already begun; ignored");
    return;
  }
  // Without a renderer active_ stays null, so a following visitNode only logs and end() does
  // nothing.
  active_ = Director::getInstance()->getRenderer();
  if (active_) active_->beginRenderTarget(texture_.get(), clear, colour);
}

void RenderTexture::begin() { beginInternal(false, Color4F()); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  beginInternal(true, Color4F(r, g, b, a));
}

void RenderTexture::visitNode(Node* node) {
  if (!node) return;
  if (!active_) {
    log("render texture: visitNode outside begin/end; ignored");
    return;
  }
  // The identity takes the place of the parent's transform, so where the node hangs in the scene
  // has no effect on the picture.
  node->visit(active_, AffineTransform::IDENTITY, FLAGS_TRANSFORM_DIRTY);
}

void RenderTexture::end() {
  if (!active_) return;
  Renderer* r = active_;
  // Once this is null, a second end() returns early and the node's own visit is no longer blocked.
  active_ = nullptr;
  r->endRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
  // The node's own picture must not be drawn into itself.
  if (renderer && renderer == active_) return;
  Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine

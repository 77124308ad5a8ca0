/*
 * Builds autoreleased frames that tie a texture to a rectangle of it and to the size and offset of
 * the untrimmed picture.
 */
#include "engine/render/SpriteFrame.h"

#include <new>

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                            const Size& originalSize) {
  if (!texture) return nullptr;
  auto* f = new (std::nothrow) SpriteFrame();
  if (!f) return nullptr;
  f->texture_ = texture;
  f->rect_ = rect;
  f->offset_ = offset;
  // If either side is zero or negative, the frame counts as untrimmed in size.
  f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
  f->autorelease();
  return f;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  // A failed load passes null on, so the result is nullptr.
  return createWithTexture(TextureCache::getInstance().addImage(filename), rect);
}

}  // namespace engine

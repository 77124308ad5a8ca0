#pragma once
// A named piece of a texture: the rectangle a sprite shows.
//
// The rectangle is in texture pixels with the texture's top-left as origin
// (as frame lists and image editors count). A trimmed frame also knows the
// size of the picture before trimming and where the rectangle sat in it; a
// sprite of the frame has the untrimmed size as its content size.

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  // Autoreleased; nullptr without a texture. originalSize 0 x 0 = rect's size.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                        const Size& originalSize);
  // The texture of an image file (through the texture cache); nullptr if unreadable.
  static SpriteFrame* create(const std::string& filename, const Rect& rect);

  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  // Centre of the rectangle relative to the centre of the untrimmed picture, y up.
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  bool isRotated() const { return false; }

 private:
  SpriteFrame() = default;
  RefPtr<Texture2D> texture_;
  Rect rect_;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace engine

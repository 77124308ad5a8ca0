#pragma once
// A nine-patch sprite: a frame cut into 3 x 3 pieces by its cap insets, so
// it can be stretched to any content size while the corners keep their size
// and the edges stretch along one axis only.
//
// The cap insets rectangle is the stretchable centre, in the frame's own
// pixels with a top-left origin: (90, 90, 90, 90) on a 270 x 270 frame leaves
// 90-pixel corners. A content size smaller than the two caps of an axis
// shrinks those caps in proportion. A trimmed frame stretches as its whole
// picture would; its transparent border is simply not drawn.

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"

namespace engine {

class Scale9Sprite : public Node {
 public:
  // nullptr when the frame or file is missing.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* create();

  Scale9Sprite();
  bool init() override { return true; }
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

  void setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  // Rect::ZERO = a third of the frame on every side.
  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return capInsets_; }
  void setContentSize(const Size& size) override;
  void setPreferredSize(const Size& size) { setContentSize(size); }
  // The frame's whole (untrimmed) size.
  Size getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size::ZERO; }

  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 protected:
  void updateColor() override;
  void rebuild();

  RefPtr<SpriteFrame> frame_;
  Rect capInsets_;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  Quad quads_[9]{};
  int quadCount_ = 0;
};

namespace ui {
using engine::Scale9Sprite;
}

}  // namespace engine

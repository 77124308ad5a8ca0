#pragma once
// RenderTexture: draw nodes into a texture instead of the screen.
//
//   RenderTexture* rt = RenderTexture::create(w, h);   // w, h truncated to whole pixels
//   rt->beginWithClear(0, 0, 0, 0);
//   rt->visitNode(layer);                              // the layer and its subtree
//   rt->end();                                         // the picture is complete here
//
// Between begin and end the target's coordinates are its own: (0, 0) is its
// bottom-left point, one point per pixel; nodes are drawn with their own
// position, scale and rotation relative to that origin. The picture is
// finished when end() returns, so a sprite may use getTexture() at once,
// inside a frame or outside one. Like every GL render target the picture is
// stored bottom row first: a sprite showing the texture directly must be
// flipped vertically to read upright (getSprite() is already flipped).
// On the null renderer nothing is drawn; sizes and sprites still work.

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class RenderTexture : public Node {
 public:
  enum class PixelFormat { RGBA8888 };

  // nullptr for a size below one pixel.
  static RenderTexture* create(float width, float height, PixelFormat format = PixelFormat::RGBA8888);

  RenderTexture();
  bool init() override { return false; }
  bool init(int width, int height);

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  // Draws `node` and its subtree into the target (between begin and end).
  void visitNode(Node* node);
  void end();
  // begin with a clear, then end.
  void clear(float r, float g, float b, float a);

  Texture2D* getTexture() const { return texture_.get(); }
  // Shows the picture upright (vertically flipped); drawn when this node is visited.
  Sprite* getSprite() const { return sprite_; }

  void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

 private:
  void beginInternal(bool clear, const Color4F& colour);

  RefPtr<Texture2D> texture_;
  Sprite* sprite_ = nullptr;  // a child
  Renderer* active_ = nullptr;
};

}  // namespace engine

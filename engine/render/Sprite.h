#pragma once
// Sprite: a node that shows a rectangle of a texture (or, without a texture,
// a rectangle of its colour).
//
//   Sprite::create("images/bg.png")                 whole file (nullptr if unreadable)
//   Sprite::create("images/bg.png", Rect(...))       a rectangle of it, texture pixels, top-left origin
//   Sprite::createWithSpriteFrameName("bean_00.png") a cached frame (nullptr if unknown)
//   Sprite::create() + setTextureRect(Rect(0, 0, 74, 74)) + setColor(...)
//                                                    an untextured coloured rectangle
//
// The content size is the frame's untrimmed size. Flips mirror the picture
// only, never the children. Colour tints and opacity fades the sprite alone
// (nothing cascades, see Node.h). A rectangle larger than the texture shows
// the texture repeated when the texture's parameters ask for repeat.

#include <string>

#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"

namespace engine {

class Sprite : public Node {
 public:
  static Sprite* create();
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  bool init() override;
  bool initWithFile(const std::string& filename);
  bool initWithFile(const std::string& filename, const Rect& rect);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);

  // --- picture ----------------------------------------------------------------
  // Shows the whole texture (nullptr: untextured).
  virtual void setTexture(Texture2D* texture);
  void setTexture(const std::string& filename);
  Texture2D* getTexture() const { return texture_.get(); }
  // The rectangle of the texture shown (texture pixels, top-left origin);
  // the content size becomes the rectangle's size.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setSpriteFrame(SpriteFrame* frame);
  // Unknown names leave the sprite as it is (and log).
  void setSpriteFrame(const std::string& name);
  // The frame shown (made from the texture and rectangle when none was set).
  SpriteFrame* getSpriteFrame();
  bool isFrameDisplayed(SpriteFrame* frame) const { return frame && frame == frame_.get(); }

  // Frame animations (Animate) set frames through this hook.
  void setAnimationFrame(Ref* frame) override;
  void setFlippedX(bool flipped) override;
  void setFlippedY(bool flipped) override;

  // --- look -------------------------------------------------------------------
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // A program for this sprite (nullptr restores the standard one), e.g.
  // GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE).
  void setGLProgram(GLProgram* program);
  GLProgram* getGLProgram() const { return program_.get(); }
  // A program with uniform values; also sets the program.
  void setGLProgramState(GLProgramState* state);
  GLProgramState* getGLProgramState() const { return programState_.get(); }

  void setOpacity(uint8_t opacity) override;
  void setColor(const Color3B& color) override;

  // The vertices in node space (tests and subclasses).
  const Quad& getQuad() const { return quad_; }

  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 protected:
  void updateColor() override;
  void updateQuad();

  RefPtr<Texture2D> texture_;
  RefPtr<SpriteFrame> frame_;
  Rect rect_;
  Vec2 frameOffset_;  // trimmed frames: rectangle centre from the picture centre, y up
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  RefPtr<GLProgram> program_;
  RefPtr<GLProgramState> programState_;
  Quad quad_{};
};

}  // namespace engine

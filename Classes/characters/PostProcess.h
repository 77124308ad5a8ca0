#pragma once
// A layer that shows another layer's picture through a custom shader:
// draw(layer) renders the layer into a window-sized texture, and the
// layer's full-window sprite shows that texture with the shader program.
// The picture changes only when draw is called.

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

class PostProcess : public engine::Layer {
 public:
  static PostProcess* create(const std::string& vertexFile, const std::string& fragmentFile);
  using engine::Layer::init;
  bool init(const std::string& vertexFile, const std::string& fragmentFile);

  // Renders `layer` and its subtree into the texture, cleared first.
  void draw(engine::Layer* layer);
  using engine::Layer::draw;

  engine::RenderTexture* getRenderTexture() const { return _renderTexture.get(); }
  engine::Sprite* getOutputSprite() const { return _sprite; }
  engine::GLProgram* getProgram() const { return _program.get(); }

 private:
  engine::RefPtr<engine::GLProgram> _program;
  engine::RefPtr<engine::GLProgramState> _programState;
  engine::RefPtr<engine::RenderTexture> _renderTexture;
  engine::Sprite* _sprite = nullptr;  // a child
};

#pragma once
// Batches textured quads: consecutive quads that share texture, program,
// blend function and uniform state go to the GPU in one draw call. Anything
// that changes GL state behind the batch's back (stencil, framebuffer,
// viewport) must call flush() first.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Quad.h"

namespace engine::gl {

class ShaderProgram;

using engine::BlendFunc;
using engine::Quad;
using engine::QuadVertex;

// Extra per-draw uniforms (custom programs). Applied after the program is
// bound; quads with different states never share a draw call.
class UniformApplier {
 public:
  virtual ~UniformApplier() = default;
  virtual void apply(const ShaderProgram& program) const = 0;
};

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Column-major projection (and view) matrix for the following draws.
  void setMatrix(const float mvp[16]);
  void setTime(float seconds) { time_ = seconds; }
  void setAlphaThreshold(float threshold);

  void draw(const Quad* quads, size_t count, unsigned texture, const ShaderProgram* program, BlendFunc blend,
            const UniformApplier* uniforms = nullptr);
  void flush();

  // Counters since the last resetStats().
  size_t drawCalls() const { return drawCalls_; }
  size_t quadsDrawn() const { return quadsDrawn_; }
  void resetStats() { drawCalls_ = quadsDrawn_ = 0; }

  // A 1x1 opaque white texture for untextured quads.
  unsigned whiteTexture() const { return white_; }

 private:
  std::vector<Quad> pending_;
  unsigned texture_ = 0;
  const ShaderProgram* program_ = nullptr;
  BlendFunc blend_{};
  const UniformApplier* uniforms_ = nullptr;
  float mvp_[16];
  float time_ = 0;
  float alphaThreshold_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned white_ = 0;
  size_t drawCalls_ = 0;
  size_t quadsDrawn_ = 0;
};

}  // namespace engine::gl

/*
 * Collects quads on the CPU and uploads them when the state they share is about to change or
 * flush() is called. draw() compares the incoming state with that of the pending quads, while the
 * matrix and alpha threshold setters flush before storing a new value, so waiting quads are still
 * drawn with the old one. flush() sets the program, uniforms, texture, blending and vertex layout
 * anew each time, and so does not rely on GL state left by others. A current context is needed
 * from construction to destruction.
 */
#include "engine/render/gl/QuadBatch.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/GL.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {

namespace {
// 16-bit indices address 65,536 vertices: 16,384 quads per draw call.
constexpr size_t kMaxQuadsPerDraw = 16384;
}  // namespace

// flush() hands the blend factors to GL unconverted, which works only while these values agree.
static_assert(BlendFunc::SRC_ALPHA == GL_SRC_ALPHA &&
              BlendFunc::ONE_MINUS_SRC_ALPHA == GL_ONE_MINUS_SRC_ALPHA && BlendFunc::ONE == GL_ONE &&
              BlendFunc::ZERO == GL_ZERO && BlendFunc::DST_COLOR == GL_DST_COLOR);
// Each of the 4 vertices takes 24 bytes: 12 for the position, 4 for the colour and 8 for the
// texture coordinate.
static_assert(sizeof(Quad) == 4 * 24, "vertex layout is what the attribute pointers expect");

QuadBatch::QuadBatch() {
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::memcpy(mvp_, kIdentity, sizeof mvp_);
  pending_.reserve(1024);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
  for (size_t i = 0; i < kMaxQuadsPerDraw; ++i) {
    // The last quad starts at 16383 * 4 = 65532 and ends at vertex 65535, the highest a 16-bit
    // index can hold.
    auto base = static_cast<uint16_t>(i * 4);
    uint16_t* q = &indices[i * 6];
    // Two triangles share the edge between vertices 1 and 2: quad 1 becomes 4, 5, 6 and 7, 6, 5.
    q[0] = base;
    q[1] = base + 1;
    q[2] = base + 2;
    q[3] = base + 3;
    q[4] = base + 2;
    q[5] = base + 1;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteTextures(1, &white_);
}

// An unchanged matrix returns early so that setting it again does not split a batch.
void QuadBatch::setMatrix(const float mvp[16]) {
  if (std::memcmp(mvp, mvp_, sizeof mvp_) == 0) return;
  flush();
  std::memcpy(mvp_, mvp, sizeof mvp_);
}

void QuadBatch::setAlphaThreshold(float threshold) {
  if (threshold == alphaThreshold_) return;
  flush();
  alphaThreshold_ = threshold;
}

// The quads are copied, but the program and uniforms are kept as bare pointers and must stay alive
// until the flush. Uniforms are compared by address, so two equal appliers still split the batch.
void QuadBatch::draw(const Quad* quads, size_t count, unsigned texture, const ShaderProgram* program,
                     BlendFunc blend, const UniformApplier* uniforms) {
  if (count == 0 || !program) return;
  // Replaced before the comparison, so untextured quads also batch with quads that name the white
  // texture explicitly.
  if (texture == 0) texture = white_;
  if (!pending_.empty() &&
      (texture != texture_ || program != program_ || blend != blend_ || uniforms != uniforms_)) {
    flush();
  }
  texture_ = texture;
  program_ = program;
  blend_ = blend;
  uniforms_ = uniforms;
  pending_.insert(pending_.end(), quads, quads + count);
}

void QuadBatch::flush() {
  if (pending_.empty()) return;
  // The program must be in use before its uniforms are set; custom uniforms come after the
  // standard ones.
  program_->use();
  program_->setStandardUniforms(mvp_, time_, alphaThreshold_);
  if (uniforms_) uniforms_->apply(*program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glEnable(GL_BLEND);
  // Alpha accumulates as "over" whatever the colour blend, so a render
  // texture keeps sensible coverage for later compositing.
  glBlendFuncSeparate(blend_.src, blend_.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // The vertex buffer must be bound before the attribute pointers are set, because each pointer
  // records the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(ShaderProgram::kPosition);
  glEnableVertexAttribArray(ShaderProgram::kColor);
  glEnableVertexAttribArray(ShaderProgram::kTexCoord);
  glVertexAttribPointer(ShaderProgram::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, r)));
  glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, u)));

  // Each chunk is uploaded to the start of the buffer, so the same indices and attribute offsets
  // serve again: 20,000 quads go out as 16,384 and then 3,616, in two draw calls.
  for (size_t first = 0; first < pending_.size(); first += kMaxQuadsPerDraw) {
    size_t n = std::min(kMaxQuadsPerDraw, pending_.size() - first);
    glBufferData(GL_ARRAY_BUFFER, n * sizeof(Quad), &pending_[first], GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
  }
  quadsDrawn_ += pending_.size();
  pending_.clear();
}

}  // namespace engine::gl

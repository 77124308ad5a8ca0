/*
 * Records a frame's drawing as quads and callbacks in queue_, then plays it through batch_ when
 * the frame or a render target ends. Transforms, group opacity and the choice of shader are
 * settled while recording; GL state such as the stencil setup changes during playback, inside
 * callbacks. Hence clipping keeps two stacks: stencilRecords_ for recording and clipLayers_ for
 * playback. A render target records into a detached group that is played into its texture as soon
 * as it is closed, ahead of the frame around it.
 */
#include "engine/render/gl/GLRenderer.h"

#include <algorithm>
#include <variant>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/ReadPixels.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {

namespace {

// Column-major, as OpenGL expects, and maps the given rectangle to -1..1. With left 0 and right
// 800, out[0] is 0.0025 and out[12] is -1, so x = 400 lands on 0. The rectangle must have a width
// and a height, or the divisions fail.
void ortho(float out[16], float left, float right, float bottom, float top) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2.0f / (right - left);
  out[5] = 2.0f / (top - bottom);
  out[10] = -1;
  out[12] = -(right + left) / (right - left);
  out[13] = -(top + bottom) / (top - bottom);
  out[15] = 1;
}

// Uniform values of a GLProgramState, applied after its program is bound.
class StateApplier final : public UniformApplier {
 public:
  explicit StateApplier(GLProgramState* state) : state_(state) {}
  void apply(const ShaderProgram& program) const override {
    // Unit 0 is left alone; texture uniforms take units 1, 2 and so on, in the order of the
    // state's uniforms.
    int unit = 1;
    for (const auto& [name, value] : state_->uniforms()) {
      int location = program.uniformLocation(name);
      // A negative location means the program has no such active uniform, so the value is skipped
      // and uses up no unit.
      if (location < 0) continue;
      if (auto* f = std::get_if<float>(&value)) {
        glUniform1f(location, *f);
      } else if (auto* i = std::get_if<int>(&value)) {
        glUniform1i(location, *i);
      } else if (auto* v2 = std::get_if<Vec2>(&value)) {
        glUniform2f(location, v2->x, v2->y);
      } else if (auto* v4 = std::get_if<GLProgramState::Vec4>(&value)) {
        glUniform4f(location, v4->x, v4->y, v4->z, v4->w);
      } else if (auto* t = std::get_if<RefPtr<Texture2D>>(&value)) {
        GLTexture* texture = *t ? (*t)->glTexture() : nullptr;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : 0);
        glUniform1i(location, unit);
        ++unit;
      }
    }
    // Makes unit 0 active again, so that later texture binds do not land on the last unit used
    // here.
    glActiveTexture(GL_TEXTURE0);
  }

 private:
  // Keeps the state alive until playback. The values are read in apply, so a uniform changed after
  // recording also affects quads recorded earlier with this state.
  RefPtr<GLProgramState> state_;
};

}  // namespace

// A render texture's framebuffer: its texture plus a depth-stencil buffer.
struct GLRenderer::Target {
  // Weak, so that a target does not keep its texture alive; targetFor drops targets whose texture
  // has died.
  WeakRef<Texture2D> texture;
  // The GL name the framebuffer was built on, used to notice that the texture has since got a new
  // one.
  unsigned textureId = 0;
  GLuint framebuffer = 0;
  GLuint depthStencil = 0;
  ~Target() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  }
};

GLRenderer::GLRenderer(GLContext* context) : context_(context) {
  context_->makeCurrent();
  batch_ = std::make_unique<QuadBatch>();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

GLRenderer::~GLRenderer() {
  // Deletes framebuffers through GL, so the context has to be alive still when the renderer is
  // destroyed.
  targets_.clear();
  batch_.reset();
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

void GLRenderer::beginFrame(const FrameInfo& frame) {
  Renderer::beginFrame(frame);
  // A render target that is still open has its recorded group in this queue, so clearing must wait
  // until it closes.
  if (openTargets_.empty()) queue_.clear();
  appliers_.clear();
  // Starting from full opacity and no clips keeps an unbalanced push in one frame from leaking
  // into the next.
  opacity_.clear();
  groupAlpha_ = 255;
  stencilRecords_.clear();
  drawingStencil_ = 0;
  inFrame_ = true;
}

void GLRenderer::setFrameState(QuadBatch& batch) {
  context_->bindDefaultFramebuffer();
  glViewport(0, 0, context_->width(), context_->height());
  Rect view = frame_.visibleRect;
  // An empty visible rectangle would make ortho divide by zero, so one unit per pixel of the
  // drawable is used instead.
  if (view.size.width <= 0 || view.size.height <= 0) {
    view = Rect(0, 0, static_cast<float>(context_->width()), static_cast<float>(context_->height()));
  }
  float m[16];
  ortho(m, view.getMinX(), view.getMaxX(), view.getMinY(), view.getMaxY());
  batch.setMatrix(m);
}

void GLRenderer::endFrame() {
  // In this mode a frame that nobody captures is dropped without drawing, but the queue is still
  // emptied so that it does not grow.
  if (drawOnlyCaptured_ && captures_.empty()) {
    if (openTargets_.empty()) queue_.clear();
    inFrame_ = false;
    return;
  }
  setFrameState(*batch_);
  // glClear obeys the colour and stencil masks, and clipping can leave these closed, so they are
  // opened first.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glDisable(GL_STENCIL_TEST);
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  clipLayers_.clear();
  batch_->resetStats();
  queue_.play(*batch_);
  glDisable(GL_STENCIL_TEST);
  lastDrawCalls_ = batch_->drawCalls();
  lastQuads_ = batch_->quadsDrawn();

  if (!captures_.empty()) {
    std::vector<Capture> captures;
    captures.swap(captures_);
    // Read before present, because a window's back buffer is undefined after a swap. One picture
    // serves all the captures waiting for this frame.
    Bitmap shot = readPixels(0, 0, context_->width(), context_->height());
    for (Capture& c : captures) {
      bool ok = saveImage(shot, c.path);
      if (!ok) log("capture: cannot write \"%s\"", c.path.c_str());
      reportCaptureLater(ok, c.path, std::move(c.done));
    }
  }
  if (present_) context_->present();
  if (openTargets_.empty()) queue_.clear();
  inFrame_ = false;
}

void GLRenderer::captureScreen(const std::string& path, CaptureCallback done) {
  captures_.push_back({path, std::move(done)});
}

// ---------------------------------------------------------------------------
// Quads
// ---------------------------------------------------------------------------

void GLRenderer::pushGroupOpacity(uint8_t opacity) {
  opacity_.push_back(opacity);
  // Integer product of the nested opacities: 128 inside 128 gives 128 * 128 / 255 = 64.
  groupAlpha_ = groupAlpha_ * opacity / 255;
}

void GLRenderer::popGroupOpacity() {
  if (opacity_.empty()) return;
  opacity_.pop_back();
  // Rebuilt from the stack, because the division drops remainders and an opacity of 0 wipes out
  // the product; neither could be undone by dividing.
  groupAlpha_ = 255;
  for (uint8_t o : opacity_) groupAlpha_ = groupAlpha_ * o / 255;
}

void GLRenderer::drawSolidRect(const DrawState& state, const Rect& rect, const Color4B& color) {
  float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
  Quad q;
  q.tl = {x0, y1, 0, color.r, color.g, color.b, color.a, 0, 0};
  q.bl = {x0, y0, 0, color.r, color.g, color.b, color.a, 0, 1};
  q.tr = {x1, y1, 0, color.r, color.g, color.b, color.a, 1, 0};
  q.br = {x1, y0, 0, color.r, color.g, color.b, color.a, 1, 1};
  // The quad is a local, which works because drawQuads copies it into the queue before returning.
  drawQuads(state, &q, 1, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, nullptr, nullptr);
}

const ShaderProgram* GLRenderer::programFor(GLProgram* program) {
  // While a clip shape with a threshold below 1 is recorded, the alpha test program replaces the
  // caller's, so that transparent texels leave no mark in the stencil. A threshold of 1 keeps the
  // caller's program.
  if (drawingStencil_ > 0 && !stencilRecords_.empty() && stencilRecords_.back().alphaThreshold < 1.0f) {
    program = GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST);
  }
  if (program) {
    if (const ShaderProgram* p = program->shaderProgram()) return p;
  }
  GLProgram* standard =
      GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
  return standard ? standard->shaderProgram() : nullptr;
}

std::shared_ptr<const UniformApplier> GLRenderer::applierFor(GLProgramState* state) {
  if (!state || state->uniforms().empty()) return nullptr;
  // Quads that use the same state within a frame share one applier. The applier holds a reference
  // to the state, so its address cannot be reused while it serves as a key here.
  auto it = appliers_.find(state);
  if (it != appliers_.end()) return it->second;
  auto applier = std::make_shared<StateApplier>(state);
  appliers_[state] = applier;
  return applier;
}

void GLRenderer::drawQuads(const DrawState& state, const Quad* quads, size_t count, Texture2D* texture,
                           BlendFunc blend, GLProgram* program, GLProgramState* programState) {
  if (count == 0) return;
  // An explicit program wins over the one in the state.
  if (!program && programState) program = programState->getGLProgram();
  const ShaderProgram* shader = programFor(program);
  if (!shader) return;
  unsigned textureId = 0;
  if (texture) {
    GLTexture* t = texture->glTexture();
    if (!t) return;
    textureId = t->id();
  }
  Quad* world = queue_.appendQuads(state.globalZ, count, textureId, shader, blend, applierFor(programState));
  if (!world) return;
  const AffineTransform& m = state.transform;
  for (size_t i = 0; i < count; ++i) {
    world[i] = quads[i];
    for (QuadVertex* v : {&world[i].tl, &world[i].bl, &world[i].tr, &world[i].br}) {
      // Both coordinates are saved first, since v->x is overwritten before v->y is computed from
      // the old x.
      float x = v->x, y = v->y;
      v->x = m.a * x + m.c * y + m.tx;
      v->y = m.b * x + m.d * y + m.ty;
      // Scales alpha only and leaves the colour as it is: 200 under a group alpha of 128 becomes
      // 100.
      if (groupAlpha_ != 255) v->a = static_cast<uint8_t>(v->a * groupAlpha_ / 255);
    }
  }
}

// ---------------------------------------------------------------------------
// Clipping (one stencil bit per nesting level)
// ---------------------------------------------------------------------------

void GLRenderer::applyClipTest(QuadBatch& batch) {
  batch.setAlphaThreshold(0);
  if (clipLayers_.empty()) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  unsigned mask = 0, ref = 0;
  for (const ClipLayer& l : clipLayers_) {
    // A pixel passes when its bits match at all levels at once. With a normal clip on bit 1 and an
    // inverted one on bit 2, mask is 3 and ref is 1: the first bit must be set and the second
    // clear.
    mask |= l.bit;
    if (!l.inverted) ref |= l.bit;
  }
  glEnable(GL_STENCIL_TEST);
  // Content is only tested against the marks and must not change them.
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The group is unsorted because its steps depend on their order: set up the stencil, draw the
// shape, draw the content, restore. Call beginClipContent and then endClip after it. The callback
// captures its values because the record may be popped before playback.
void GLRenderer::beginClipStencil(const DrawState& state, float alphaThreshold, bool inverted) {
  queue_.pushGroup(state.globalZ, /*sorted=*/false);
  stencilRecords_.push_back({alphaThreshold, inverted});
  ++drawingStencil_;
  queue_.addCallback(state.globalZ, [this, alphaThreshold, inverted](QuadBatch& batch) {
    if (clipLayers_.size() >= 8) log("clipping: more than 8 nested clips; the innermost reuse the last bit");
    // One bit per level: the first clip gets 1, the third 4, the eighth 128.
    unsigned bit = 1u << std::min<size_t>(clipLayers_.size(), 7);
    clipLayers_.push_back({bit, inverted});
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);  // only this level's bit, through the mask
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL_NEVER fails every fragment, and the fail operation then writes this level's bit. The
    // shape thus marks the stencil without touching colour or depth.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    batch.setAlphaThreshold(alphaThreshold);
  });
}

void GLRenderer::beginClipContent(const DrawState& state) {
  // Quads recorded from here on are content, so programFor goes back to their own programs unless
  // an outer shape is still being recorded.
  if (drawingStencil_ > 0) --drawingStencil_;
  queue_.addCallback(state.globalZ, [this](QuadBatch& batch) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyClipTest(batch);
  });
}

void GLRenderer::endClip(const DrawState& state) {
  // Recorded before the group is popped, so that the outer clip's test is back in force when the
  // group has played.
  queue_.addCallback(state.globalZ, [this](QuadBatch& batch) {
    if (!clipLayers_.empty()) clipLayers_.pop_back();
    applyClipTest(batch);
  });
  if (!stencilRecords_.empty()) stencilRecords_.pop_back();
  if (queue_.depth() > 1) queue_.popGroup();
}

// ---------------------------------------------------------------------------
// Render targets
// ---------------------------------------------------------------------------

GLRenderer::Target* GLRenderer::targetFor(Texture2D* texture) {
  GLTexture* colour = texture->glTexture();
  if (!colour) return nullptr;
  auto& slot = targets_[texture];
  // The map is keyed by address, which a new texture can inherit from a dead one, and a live
  // texture can get a new GL name. Either way the old framebuffer no longer fits and is rebuilt.
  if (slot && (slot->texture.get() != texture || slot->textureId != colour->id())) slot.reset();
  if (!slot) {
    auto target = std::make_unique<Target>();
    target->texture = WeakRef<Texture2D>(texture);
    target->textureId = colour->id();
    glGenFramebuffers(1, &target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->id(), 0);
    glGenRenderbuffers(1, &target->depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, colour->width(), colour->height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target->depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      log("render texture: %d x %d target incomplete (0x%x)", colour->width(), colour->height(), status);
      // Removes the empty slot, since the sweep below dereferences every entry. The local target
      // frees its GL objects on return.
      targets_.erase(texture);
      return nullptr;
    }
    slot = std::move(target);
  }
  // Forget targets whose textures died.
  for (auto it = targets_.begin(); it != targets_.end();) {
    it = it->second->texture.get() ? std::next(it) : targets_.erase(it);
  }
  return targets_.count(texture) ? targets_[texture].get() : nullptr;
}

void GLRenderer::beginRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor) {
  size_t group = queue_.pushDetachedGroup();
  // The reference keeps the texture alive until endRenderTarget. Open targets form a stack, so
  // nested ones close innermost first.
  openTargets_.push_back({group, RefPtr<Texture2D>(target)});
  if (clear) {
    // The very low z puts the clear ahead of the target's drawing, and the colour is captured by
    // value because the callback runs later.
    queue_.addCallback(-1e30f, [clearColor](QuadBatch&) {
      glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    });
  }
}

void GLRenderer::endRenderTarget() {
  if (openTargets_.empty()) return;
  OpenTarget open = openTargets_.back();
  openTargets_.pop_back();
  queue_.popGroup();
  Texture2D* texture = open.texture.get();
  Target* target = texture ? targetFor(texture) : nullptr;
  if (target) {
    // Quads still pending in the batch belong to the framebuffer bound so far, so they go out
    // before the switch.
    batch_->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, texture->getPixelsWide(), texture->getPixelsHigh());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    float m[16];
    ortho(m, 0, static_cast<float>(texture->getPixelsWide()), 0,
          static_cast<float>(texture->getPixelsHigh()));
    batch_->setMatrix(m);
    std::vector<ClipLayer> outerClips;
    // The target has its own stencil buffer without the outer clips' marks, so those clips are set
    // aside while the group plays and put back afterwards.
    outerClips.swap(clipLayers_);
    queue_.playGroup(open.group, *batch_);
    clipLayers_.swap(outerClips);
    glDisable(GL_STENCIL_TEST);
    context_->bindDefaultFramebuffer();
    glViewport(0, 0, context_->width(), context_->height());
  }
  // Outside a frame no endFrame follows to empty the queue, so the last target to close does it.
  if (!inFrame_ && openTargets_.empty()) queue_.clear();
}

}  // namespace engine::gl

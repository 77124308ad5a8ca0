#pragma once
// The OpenGL renderer: draws the scene walk into a GLContext (window or
// offscreen target).
//
// During the walk every draw is transformed to design points on the CPU and
// recorded in a RenderQueue; endFrame() plays the queue sorted by global z,
// batching quads that share texture, program and blend function, then takes
// the screen captures asked for and presents the frame. The view maps the
// frame's visible rectangle (design points) onto the whole drawable, which
// is how the no-border policy crops.

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/gl/RenderQueue.h"
#include "engine/scene/Renderer.h"

namespace engine::gl {

class GLContext;
class QuadBatch;

class GLRenderer : public Renderer {
 public:
  // The context must outlive the renderer and be current.
  explicit GLRenderer(GLContext* context);
  ~GLRenderer() override;

  void beginFrame(const FrameInfo& frame) override;
  void endFrame() override;

  void drawSolidRect(const DrawState& state, const Rect& rect, const Color4B& color) override;
  void pushGroupOpacity(uint8_t opacity) override;
  void popGroupOpacity() override;
  void drawQuads(const DrawState& state, const Quad* quads, size_t count, Texture2D* texture, BlendFunc blend,
                 GLProgram* program, GLProgramState* programState) override;

  void beginClipStencil(const DrawState& state, float alphaThreshold, bool inverted) override;
  void beginClipContent(const DrawState& state) override;
  void endClip(const DrawState& state) override;

  void beginRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor) override;
  void endRenderTarget() override;

  void captureScreen(const std::string& path, CaptureCallback done) override;

  // Colour the frame starts from (default opaque black).
  void setClearColor(const Color4F& color) { clearColor_ = color; }
  // endFrame() presents the frame itself (off by default: the view presents
  // in swapBuffers after the director has drawn).
  void setPresentOnEndFrame(bool present) { present_ = present; }

  // Headless runs that only want a screenshot: frames without a pending
  // capture are walked and recorded but not drawn (render textures still
  // draw, their pictures may be needed later).
  void setDrawOnlyCapturedFrames(bool on) { drawOnlyCaptured_ = on; }

  GLContext* context() const { return context_; }
  // Draw calls and quads of the last played frame.
  size_t lastDrawCalls() const { return lastDrawCalls_; }
  size_t lastQuads() const { return lastQuads_; }

 private:
  struct Target;
  struct ClipLayer {
    unsigned bit;
    bool inverted;
  };
  void setFrameState(QuadBatch& batch);
  void applyClipTest(QuadBatch& batch);
  Target* targetFor(Texture2D* texture);
  std::shared_ptr<const UniformApplier> applierFor(GLProgramState* state);
  const ShaderProgram* programFor(GLProgram* program);

  GLContext* context_;
  std::unique_ptr<QuadBatch> batch_;
  RenderQueue queue_;
  Color4F clearColor_{0, 0, 0, 1};
  bool present_ = false;
  bool drawOnlyCaptured_ = false;
  bool inFrame_ = false;

  // Recording state.
  std::vector<uint8_t> opacity_;  // group opacities, multiplied
  unsigned groupAlpha_ = 255;
  struct StencilRecord {
    float alphaThreshold;
    bool inverted;
  };
  std::vector<StencilRecord> stencilRecords_;  // clips open during recording
  int drawingStencil_ = 0;                     // > 0 between beginClipStencil and beginClipContent
  struct OpenTarget {
    size_t group;
    RefPtr<Texture2D> texture;
  };
  std::vector<OpenTarget> openTargets_;

  // Playing state.
  std::vector<ClipLayer> clipLayers_;

  std::map<Texture2D*, std::unique_ptr<Target>> targets_;
  std::map<GLProgramState*, std::shared_ptr<const UniformApplier>> appliers_;
  struct Capture {
    std::string path;
    CaptureCallback done;
  };
  std::vector<Capture> captures_;
  size_t lastDrawCalls_ = 0;
  size_t lastQuads_ = 0;
};

}  // namespace engine::gl

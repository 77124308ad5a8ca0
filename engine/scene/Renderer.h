#pragma once
// The drawing interface the scene walk talks to.
//
// Each frame the director calls beginFrame(), visits the running scene
// (Node::visit -> Node::draw), then endFrame(). Drawing nodes receive their
// world transform in draw() and describe what they draw through a backend's
// own calls; a backend (the GL renderer, the null renderer of logic tests)
// derives from this class. Everything here has a no-op default so that a
// backend overrides only what it supports and new calls never break others.
//
// Ordering contract: the walk visits nodes in tree order (children with
// negative local z, the node, then the other children); a backend draws
// commands sorted by global z, keeping the walk's order between equal global
// z (a stable sort). nextVisitOrder() numbers the walk so a backend or a test
// can tell the walk order of any two draws.
//
// Engine thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Quad.h"

namespace engine {

class GLProgram;
class GLProgramState;
class Node;
class Texture2D;

// What the director knows about the frame being drawn.
struct FrameInfo {
  Size frameSize;    // window (or off-screen surface) in pixels
  Size designSize;   // design resolution in points
  Rect visibleRect;  // visible part of the design area, in points
  float scaleX = 1;  // pixels per point
  float scaleY = 1;
  uint64_t frameNumber = 0;
};

// Per-draw state handed to a backend: everything a drawing node knows about
// its place in the frame.
struct DrawState {
  AffineTransform transform;  // node space -> design (world) space
  float globalZ = 0;
  uint32_t visitOrder = 0;  // position in this frame's walk
  const Node* node = nullptr;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void beginFrame(const FrameInfo& frame) {
    frame_ = frame;
    visitOrder_ = 0;
  }
  virtual void endFrame() {}

  // A filled rectangle in node space (colour layers). Colour alpha is the
  // node's own opacity: nothing cascades from parents.
  virtual void drawSolidRect(const DrawState& state, const Rect& rect, const Color4B& color) {}

  // Everything drawn until the matching pop is composited with this extra
  // opacity (0-255): the cross-fade fades a whole scene in this way.
  virtual void pushGroupOpacity(uint8_t opacity) {}
  virtual void popGroupOpacity() {}

  // Textured quads in node space (sprites, labels, nine-patches, particles).
  // A null texture draws the vertex colours alone; a null program is the
  // standard one. `programState` carries a custom program's uniforms.
  virtual void drawQuads(const DrawState& state, const Quad* quads, size_t count, Texture2D* texture,
                         BlendFunc blend, GLProgram* program = nullptr,
                         GLProgramState* programState = nullptr) {}

  // Stencil clipping (ClippingNode). Draws between beginClipStencil and
  // beginClipContent shape the stencil and show nothing (with an alpha
  // threshold below 1 only their pixels above it count); draws up to
  // endClip show only inside that shape, or only outside it when inverted.
  // Clips nest.
  virtual void beginClipStencil(const DrawState& state, float alphaThreshold, bool inverted) {}
  virtual void beginClipContent(const DrawState& state) {}
  virtual void endClip(const DrawState& state) {}

  // Draws between begin and end go into `target` (a render texture's
  // picture) in its own coordinates: (0, 0) is its bottom-left point, one
  // point per pixel. The picture is complete when endRenderTarget returns.
  // Usable inside and outside a frame.
  virtual void beginRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor) {}
  virtual void endRenderTarget() {}

  // Writes the next finished frame to a PNG file at `path`, then calls
  // `done(succeeded, path)` on the engine thread. A backend that cannot
  // capture reports failure the same way.
  using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;
  virtual void captureScreen(const std::string& path, CaptureCallback done);

  // Numbers the scene walk; called once per visited node by Node::visit.
  uint32_t nextVisitOrder() { return visitOrder_++; }
  const FrameInfo& frame() const { return frame_; }

 protected:
  // Posts done(succeeded, path) to the engine-thread queue.
  static void reportCaptureLater(bool succeeded, const std::string& path, CaptureCallback done);

  FrameInfo frame_;
  uint32_t visitOrder_ = 0;
};

inline void Renderer::captureScreen(const std::string& path, CaptureCallback done) {
  reportCaptureLater(false, path, std::move(done));
}

}  // namespace engine

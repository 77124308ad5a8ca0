#pragma once
// ClippingNode: shows its children only where its stencil node draws (or,
// inverted, only where it does not).
//
// The stencil is any node (typically a sprite); it is drawn into the GL
// stencil buffer in the clipping node's space and never shows itself. With
// an alpha threshold below 1 only the stencil's pixels whose alpha is above
// the threshold count (threshold 0: every pixel that is not fully
// transparent); at 1 (the default) its whole quads count. The stencil runs
// its actions like a child (an iris grows by scaling it). Clipping nodes
// nest. Without a stencil the children draw unclipped.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  ClippingNode();
  ~ClippingNode() override;
  bool init() override { return true; }
  bool init(Node* stencil);

  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

  void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

 private:
  Node* stencil_ = nullptr;  // retained
  bool inverted_ = false;
  float alphaThreshold_ = 1.0f;
};

}  // namespace engine

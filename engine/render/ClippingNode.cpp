/*
 * Draws a node's children through a mask made by a second node, the stencil, which is retained
 * here but is not a child. Life cycle calls are therefore passed on to it by hand. visit brackets
 * the drawing with three renderer calls that must keep their order: begin the stencil, begin the
 * content, end the clip.
 */
#include "engine/render/ClippingNode.h"

#include "engine/scene/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createRef<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* c = new (std::nothrow) ClippingNode();
  if (c && c->init(stencil)) return static_cast<ClippingNode*>(c->autorelease());
  delete c;
  return nullptr;
}

ClippingNode::ClippingNode() { setAnchorPoint(Vec2::ZERO); }

ClippingNode::~ClippingNode() {
  if (stencil_) stencil_->release();
}

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_) return;
  // Retained before the old stencil is released, in case only the old one was keeping the new one
  // alive.
  if (stencil) stencil->retain();
  if (stencil_) {
    if (isRunning()) stencil_->onExit();
    stencil_->release();
  }
  stencil_ = stencil;
  // A stencil set on a running node missed onEnter, so it is entered now; otherwise onEnter below
  // does it.
  if (stencil_ && isRunning()) stencil_->onEnter();
}

// The stencil lives outside the child list, so it follows the life cycle by hand.
void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  // The stencil leaves before the node, the reverse of onEnter.
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!stencil_ || !renderer) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The stencil is placed in this node's space, so it gets world as its parent transform.
  // Node::visit gets parentTransform instead, since passing world would apply this node's own
  // transform twice.
  AffineTransform world = parentTransform * getNodeToParentTransform();
  DrawState state{world, getGlobalZOrder(), renderer->nextVisitOrder(), this};
  renderer->beginClipStencil(state, alphaThreshold_, inverted_);
  stencil_->visit(renderer, world, parentFlags);
  renderer->beginClipContent(state);
  Node::visit(renderer, parentTransform, parentFlags);
  renderer->endClip(state);
}

}  // namespace engine

/*
 * Draws an animated skeleton as a batch of textured quads. The factories and init overloads end in
 * initWithData, which builds a Skeleton and an AnimationState from the same shared data. Each
 * update advances the state and then calls pose, which writes the result into the skeleton; draw
 * later turns the posed parts into quads with texture coordinates and tint. Both pointers stay
 * null when there is no data, and the methods called from outside check for that before using
 * them.
 */
#include "engine/spine/SkeletonNode.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"
#include "engine/spine/SkeletonLoader.h"

namespace engine {

SkeletonNode* SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile,
                                   float scale) {
  return createRef<SkeletonNode>(skeletonFile, atlasFile, scale);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const spine::SkeletonData> data,
                                           const std::string& texturePath) {
  return createRef<SkeletonNode>(std::move(data), texturePath);
}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::init(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
  return initWithFiles(skeletonFile, atlasFile, scale);
}

bool SkeletonNode::init(std::shared_ptr<const spine::SkeletonData> data, const std::string& texturePath) {
  return initWithData(std::move(data), texturePath);
}

bool SkeletonNode::initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
  spine::LoadedSkeleton loaded = spine::loadSkeleton(skeletonFile, atlasFile, scale);
  // A skeleton that cannot be loaded still makes a node, one that draws nothing.
  return initWithData(loaded.data, loaded.texturePath);
}

bool SkeletonNode::initWithData(std::shared_ptr<const spine::SkeletonData> data,
                                const std::string& texturePath) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2::ZERO);
  if (data) {
    // The skeleton and the state are set together or not at all. Other methods rely on this:
    // update and setAnimation test only state_, yet pose() uses both.
    skeleton_ = std::make_unique<spine::Skeleton>(data);
    state_ = std::make_unique<spine::AnimationState>(data);
    texturePath_ = texturePath;
  }
  // Scheduled even without data; update then returns at its first line.
  scheduleUpdate();
  return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  if (!state_) return false;
  if (!state_->setAnimation(track, name, loop)) return false;
  // Pose at once, so that a bounding box read right after shows the new start.
  pose();
  return true;
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
  if (state_) state_->setMix(from, to, seconds);
}

void SkeletonNode::setCompleteListener(CompleteListener listener) {
  if (state_) state_->setCompletionListener(std::move(listener));
}

std::string SkeletonNode::getCurrentAnimationName() const {
  const spine::Animation* current = state_ ? state_->current() : nullptr;
  return current ? current->name : std::string();
}

bool SkeletonNode::hasAnimation(std::string_view name) const {
  return skeleton_ && skeleton_->data().findAnimation(name) != nullptr;
}

void SkeletonNode::setFlippedX(bool flipped) {
  Node::setFlippedX(flipped);
  if (skeleton_) skeleton_->setFlipX(flipped);
}

Rect SkeletonNode::getSkeletonBounds() const {
  if (!skeleton_) return Rect::ZERO;
  spine::Bounds b = skeleton_->boundingBox();
  return Rect(b.x, b.y, b.width, b.height);
}

// Overridden because the content size is zero, so the box has to come from the posed skeleton. The
// node's own scale and position enter here through the transform.
Rect SkeletonNode::getBoundingBox() const { return getNodeToParentTransform().apply(getSkeletonBounds()); }

void SkeletonNode::update(float dt) {
  if (!state_) return;
  // The completion listener may remove this node from its parent; keep it
  // alive until the pose is done.
  RefPtr<SkeletonNode> keepAlive(this);
  // A listener run from this step may call setAnimation, which poses by itself. The pose() after
  // it applies whatever animation is current by then.
  state_->update(dt);
  pose();
}

// Needs both state_ and skeleton_, so callers check first. The order matters: apply changes the
// pose, and the world transforms are then worked out from it. Without the second step the box and
// the quads would still show the previous pose.
void SkeletonNode::pose() {
  state_->apply(skeleton_->pose());
  skeleton_->updateWorldTransform();
}

void SkeletonNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer || !skeleton_ || texturePath_.empty()) return;
  Texture2D* texture = TextureCache::getInstance().addImage(texturePath_);
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
    // An unreadable picture is reported once, not every frame.
    log("skeleton: cannot read picture \"%s\"; the skeleton draws nothing", texturePath_.c_str());
    // The empty path makes the check at the top of draw return early from now on. The skeleton
    // itself stays, so isLoaded, the bounds and the animation go on working.
    texturePath_.clear();
    return;
  }
  float tw = static_cast<float>(texture->getPixelsWide());
  float th = static_cast<float>(texture->getPixelsHigh());

  std::vector<spine::SkeletonQuad> parts = skeleton_->quads();
  // clear keeps the vector's capacity, so later frames with no more parts than before need no new
  // allocation.
  quads_.clear();
  quads_.reserve(parts.size());
  // The node's own colour and opacity tint every part (nothing cascades to children).
  const Color3B& tint = getColor();
  float opacity = getOpacity() / 255.0f;
  for (const spine::SkeletonQuad& part : parts) {
    const spine::AtlasRegion& r = *part.region;
    // Region pixels become fractions of the texture: x 64 and width 32 in a 256 pixel wide texture
    // give u0 = 0.25 and u1 = 0.375.
    float u0 = r.x / tw, u1 = (r.x + r.w) / tw;
    float v0 = r.y / th, v1 = (r.y + r.h) / th;  // v = 0 at the top row
    // Both factors run to 255, so the product is divided by 255 once: 200 with a node value of 128
    // gives 100.4, cut to 100. The clamp comes before the cast because converting an out-of-range
    // float to uint8_t is undefined.
    auto channel = [](float slot, uint8_t node) {
      return static_cast<uint8_t>(std::clamp(slot * node / 255.0f, 0.0f, 255.0f));
    };
    uint8_t cr = channel(part.color.r, tint.r);
    uint8_t cg = channel(part.color.g, tint.g);
    uint8_t cb = channel(part.color.b, tint.b);
    uint8_t ca = static_cast<uint8_t>(std::clamp(part.color.a * opacity, 0.0f, 255.0f));
    // Part corners: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
    auto vertex = [&](int k, float u, float v) {
      return QuadVertex{part.x[k], part.y[k], 0, cr, cg, cb, ca, u, v};
    };
    // The quad takes its corners as top-left, bottom-left, top-right, bottom-right, hence the part
    // indices 3, 0, 2, 1. Top corners get v0 and bottom corners v1; a mismatch would show the
    // picture upside down or twisted.
    quads_.push_back(Quad{vertex(3, u0, v0), vertex(0, u0, v1), vertex(2, u1, v0), vertex(1, u1, v1)});
  }
  if (quads_.empty()) return;
  DrawState state;
  state.transform = transform;
  state.globalZ = getGlobalZOrder();
  state.visitOrder = getVisitOrder();
  state.node = this;
  // The colour channels above were not multiplied by opacity, so the blend function has to apply
  // alpha itself.
  renderer->drawQuads(state, quads_.data(), quads_.size(), texture, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace engine

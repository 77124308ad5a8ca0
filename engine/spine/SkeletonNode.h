#pragma once
// A node that plays a skeletal animation (files described in FORMAT.md).
//
//   auto* rabbit = SkeletonNode::create("spine/talk_usa_00.json", "spine/talk_usa_00.atlas", 0.4f);
//   rabbit->setMix("idle_0", "tap_0", 0.1f);
//   rabbit->setCompleteListener([](int track, const std::string& name) { ... });
//   rabbit->setAnimation(0, "idle_0", false);
//
// It is an ordinary node otherwise: position, scale, z, actions, children
// that move with it. Its skeleton origin is the node's position; the content
// size stays zero, so the anchor point has no effect.
//
// Per frame, update(dt) advances the animation by the frame time (the
// scheduler's time scale already applied) and poses the skeleton; a subclass
// that overrides update calls SkeletonNode::update(dt) first. The update is
// scheduled at creation and runs while the node is running.
//
// A skeleton that cannot be loaded still gives a node: it draws nothing,
// plays nothing (every setAnimation returns false) and its bounding box is
// empty.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"

namespace engine {

class SkeletonNode : public Node {
 public:
  using CompleteListener = spine::AnimationState::CompletionListener;

  static SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile,
                              float scale = 1.0f);
  // From an already parsed skeleton (tests, tools); `texturePath` may be "".
  static SkeletonNode* createWithData(std::shared_ptr<const spine::SkeletonData> data,
                                      const std::string& texturePath = "");

  SkeletonNode() = default;
  using Node::init;
  bool init(const std::string& skeletonFile, const std::string& atlasFile, float scale);
  bool init(std::shared_ptr<const spine::SkeletonData> data, const std::string& texturePath);
  bool initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale);
  bool initWithData(std::shared_ptr<const spine::SkeletonData> data, const std::string& texturePath);
  ~SkeletonNode() override;

  // --- Animation (track 0 only) ---------------------------------------------
  // Starts `name` from its beginning. An unknown name is logged, returns
  // false and keeps the current animation.
  bool setAnimation(int track, const std::string& name, bool loop);
  // Cross-fade time from one named animation to the next.
  void setMix(const std::string& from, const std::string& to, float seconds);
  // Called when a non-looping animation reaches its end; never for a looping
  // one. An empty function clears it.
  void setCompleteListener(CompleteListener listener);
  void clearCompleteListener() { setCompleteListener(nullptr); }
  // Name of the current animation ("" before any).
  std::string getCurrentAnimationName() const;
  bool hasAnimation(std::string_view name) const;

  // --- Look -------------------------------------------------------------------
  // Mirrors the skeleton about its vertical axis; children are not mirrored.
  void setFlippedX(bool flipped) override;
  // Box around the current pose, in the node's own coordinates (skeleton
  // scale and mirroring included, the node's scale not).
  Rect getSkeletonBounds() const;
  // The same box in the parent's coordinates.
  Rect getBoundingBox() const override;
  bool isLoaded() const { return skeleton_ != nullptr; }

  // --- Per frame ----------------------------------------------------------------
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

  // Direct access for tests and tools (null when not loaded).
  const spine::Skeleton* getSkeleton() const { return skeleton_.get(); }
  const spine::AnimationState* getAnimationState() const { return state_.get(); }

 private:
  void pose();

  std::unique_ptr<spine::Skeleton> skeleton_;
  std::unique_ptr<spine::AnimationState> state_;
  std::string texturePath_;
  std::vector<Quad> quads_;  // reused between frames
};

}  // namespace engine

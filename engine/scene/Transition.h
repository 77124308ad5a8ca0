#pragma once
// Scene transitions.
//
// TransitionScene plays between two scenes. The director makes it the
// running scene at a switch; its onEnter freezes the outgoing scene (it keeps
// drawing, its actions, timers and listeners stop advancing) and runs the
// incoming scene's onEnter at once. After `duration` seconds of ticks the
// director completes it: the outgoing scene exits and is cleaned up, the
// incoming scene becomes the running scene and gets
// onEnterTransitionDidFinish(). No scene-graph listener receives touches or
// keys while a transition runs.
//
// TransitionFade is the cross-fade: the outgoing scene is drawn as it
// stands and the incoming one over it, its opacity rising from 0 to 255.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 public:
  bool initWithDuration(float duration, Scene* scene);
  ~TransitionScene() override;

  bool isTransition() const override { return true; }
  Scene* getInScene() const { return inScene_; }
  Scene* getOutScene() const { return outScene_; }
  float getDuration() const { return duration_; }
  // 0..1 through the transition.
  float getProgress() const;
  bool isFinished() const { return finished_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;

  // Director use: the scene being left (set before onEnter).
  void setOutScene(Scene* scene);
  // Director use: the transition ends; the old scene exits.
  void finishForDirector();

 protected:
  Scene* inScene_ = nullptr;   // retained
  Scene* outScene_ = nullptr;  // retained
  float duration_ = 0;
  double elapsed_ = 0;
  bool finished_ = false;
  bool handedOver_ = false;
};

class TransitionFade : public TransitionScene {
 public:
  // nullptr when `scene` is null.
  static TransitionFade* create(float duration, Scene* scene);
  void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
};

// The same cross-fade under its descriptive name.
using TransitionCrossFade = TransitionFade;

}  // namespace engine

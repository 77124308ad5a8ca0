#pragma once
// Loading: the short scene between the pre-stage window (or the tutorial's
// play button) and the play scene. It shows the loading picture with a
// random tip and a "Loading" text that gains a full stop every 0.3 s, and
// after 0.6, 0.9 or 1.2 s (one chance in three each) cross-fades for 1 s to
// the play scene of its stage. It loads nothing itself: the play scene sets
// itself up. Engine thread only.

#include "engine/scene/Scene.h"

class Loading : public engine::Scene {
 public:
  static constexpr const char* kLabelName = "loading_label";
  static constexpr float kTickSeconds = 0.3f;
  static constexpr float kFadeSeconds = 1.0f;

  // The caller replaces the running scene with it; nullptr when set-up fails.
  static Loading* create(int stageNumber);
  bool init() override;
  void onEnter() override;

  // One tick: the next text, or the switch to the play scene.
  void load();

  int getStageNumber() const { return stageNumber; }
  int getTickLimit() const { return tickLimit; }

 private:
  int stageNumber = 0;
  int tickCount = 0;
  int tickLimit = 1;
};

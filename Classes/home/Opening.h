#pragma once
// Opening: the game's premise told as a slowly rising text over a picture,
// shown at every start until the tutorial is finished. After 20 s (or at
// once on the skip button) it goes on to a new home scene.

#include "engine/scene/Scene.h"

class Opening : public engine::Scene {
 public:
  ENGINE_CREATE_FUNC(Opening)
  // A new opening scene; nullptr when its set-up fails.
  static engine::Scene* createScene();

  ~Opening() override;
  bool init() override;

  static constexpr const char* kName = "Opening";
  static constexpr float kShowSeconds = 20.0f;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr const char* kSkipButtonName = "skip";
  static constexpr const char* kTextViewName = "text";
};

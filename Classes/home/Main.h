#pragma once
// Main: the home scene, the hub between stages.
//
// Every screen that returns home builds a new one with `create`. On entry it
// charges the life of a stage that was left unfinished (a set game-end
// stamp), then builds the background of the player's area and its cover.
// At the very first start (tutorial state 0) it plays the opening story
// (episode 0) over the scene. Once the tutorial is finished it listens for
// the Java bridge's "video_reload" and "interstitial_reload" while it is on
// the stage.

#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class EventListenerCustom;
namespace ui {
class Button;
}
}  // namespace engine

class Main : public engine::Scene {
 public:
  // A new home scene named "Main"; nullptr when its set-up fails.
  // `lifeWindowFlg` asks for the life window when no life is left (only the
  // retry path passes true).
  static Main* create(bool lifeWindowFlg);

  ~Main() override;
  void onEnter() override;
  void onExit() override;
  bool init() override;

  bool getLifeWindowFlg() const { return lifeWindowFlg; }

  // Removes the status header and the footer and header buttons that are
  // present, by tag.
  void removeAllBtn();
  // The tutorial's next step, run 1 s after the opening story ends.
  void tutorial();

  static constexpr const char* kName = "Main";
  static constexpr int kBackgroundTag = 0;
  static constexpr int kCoverTag = 1;
  static constexpr int kStoryTag = 8370;
  static constexpr int kFinishedMapTag = 4320;
  static constexpr int kPlayButtonTag = 4323;
  static constexpr int kStageLabelTag = 3435;

 private:
  // The play button for the next stage (the last one once all are cleared).
  void showPlayButton(const engine::Vec2& centre, const engine::Vec2& origin);
  void playButtonTouched(engine::ui::Button* button, int stage);
  // The pre-stage window for `stage`.
  void showBooster(int stage);

  bool lifeWindowFlg = false;
  engine::EventListenerCustom* videoReloadListener = nullptr;
  engine::EventListenerCustom* interstitialReloadListener = nullptr;
};

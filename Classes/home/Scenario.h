#pragma once
// Scenario: the story player. A dimming full-screen layer that plays one
// story file as a talk scene: speech balloons with a line of text, a
// character at each side and emotion pictures near them. Each tap shows the
// next entry; the tap after the last one closes the scene. A skip button and
// a close button end it early.
//
//   auto* player = new Scenario();
//   if (!player->init()) { delete player; return; }
//   player->autorelease();
//   player->loadFile("story/_story_03_en.plist");
//   scene->addChild(player, Scenario::kTag, Scenario::kTag);
//   player->setCallBack([] { ... });         // optional
//   player->start();
//
// Story file: a dictionary with "title" (read by the story list, not here)
// and "scenario", an array of tap entries. Every key of an entry is
// optional; an absent key leaves the screen as it is, an empty string
// removes what the key stands for (or skips the balloon):
//   "balloon"   balloon image; earlier balloons grey out and move up
//   "reverse"   non-zero mirrors the balloon (not its text)
//   "text"      the balloon's line; backslash-n breaks it
//   "r_chara"   right character          "r_shade" 1 darkens a new one
//   "l_chara"   left character, mirrored "l_shade" 1 darkens a new one
//   "r_emotion" / "l_emotion" emotion pictures (the left one mirrored)
// Images are files under "scenario/"; a missing one is left out.
//
// Ending: closing (the close button, the tap after the last entry, or the
// home scene's back key) slides the talk scene up and removes the player
// 0.9 s later; skipping folds it away in 0.2 s. Either runs the callback at
// its start, once: a second close or skip, and every tap while the player
// leaves, does nothing. Engine thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class Scenario : public engine::LayerColor {
 public:
  // The z-order and tag its callers add it at, and its node name.
  static constexpr int kTag = 8370;
  static constexpr const char* kName = "scenario";
  // Tags (equal to z-orders) on the talk layer.
  static constexpr int kRightCharaTag = 2;
  static constexpr int kLeftCharaTag = 3;
  static constexpr int kBalloonTag = 4;
  static constexpr int kRightEmotionTag = 5;
  static constexpr int kLeftEmotionTag = 6;
  static constexpr int kSkipMenuTag = 10;
  static constexpr int kTapMarkerTag = 11;
  static constexpr int kCloseMenuTag = 10000;
  // Tags on the player itself.
  static constexpr int kBandTag = 0;
  static constexpr int kTalkLayerTag = 1;

  static constexpr float kCloseSeconds = 0.9f;
  static constexpr float kSkipSeconds = 0.2f;

  Scenario();
  ~Scenario() override;
  bool init() override;

  void setCallBack(std::function<void()> callback);
  // Reads the story file (through the search paths) in place of the one
  // loaded before; shows nothing and keeps the entry index.
  void loadFile(const std::string& path);
  void start();
  // Shows the next entry, or closes after the last one.
  void story();
  // The flag is accepted for the callers' sake and not used.
  void close(bool runCallback);
  void showBg();
  void showSkip();

  // For tests and the story list.
  int getStoryIndex() const { return storyIndex; }
  const engine::ValueMap& getStoryData() const { return storyData; }
  engine::Layer* getTalkLayer() const { return talkLayer; }
  const std::vector<engine::Sprite*>& getBalloons() const { return balloons; }
  // True from the moment closing or skipping began.
  bool isLeaving() const { return leaving; }

 private:
  void skip();
  // Marks the player as leaving and hands back the callback to run, once.
  std::function<void()> leave();
  void showEntry(const engine::ValueMap& entry);
  void showBalloon(const engine::ValueMap& entry);
  void showCharacter(const engine::ValueMap& entry, const char* key, const char* shadeKey, int tag,
                     bool left);
  void showEmotion(const engine::ValueMap& entry, const char* key, int tag, bool left);
  int entryCount() const;

  std::function<void()> callBack;
  engine::ValueMap storyData;
  int32_t storyIndex = 0;
  engine::Size visibleSize;
  engine::Size winSize;
  engine::Vec2 visibleOrigin;
  engine::Layer* talkLayer = nullptr;
  std::vector<engine::Sprite*> balloons;
  bool leaving = false;
};

#pragma once
// Cheat: a developer scene that edits the saved state by hand. One text
// button per value (tags 1-15 in the scroll view 3911), each showing the
// current value and changing it by a fixed step when tapped; a reset button
// that deletes the save database and ends the app. Its texts are fixed
// developer texts, shown as they stand in every language.
//
//   Director::getInstance()->replaceScene(Cheat::createScene());
//
// Changes go to the save store in memory; they reach the file at its next
// save. After a reset the store is dropped, so nothing writes the old values
// back. Nothing in the game opens this scene. Engine thread only.

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace engine::ui {
class ScrollView;
}

class Cheat : public engine::Scene {
 public:
  static constexpr int kTagScroll = 3911;
  static constexpr int kTagStoryOverlay = 8378;
  static constexpr float kInnerHeight = 1400;

  static Cheat* createScene();
  bool init() override;

  const int titleFontSize = 30;
  const float buttonPosX = 250;

  void showResetBtn();
  void showItem0Btn();
  void showItem1Btn();
  void showItem2Btn();
  void showItem3Btn();
  void showItem4Btn();
  void showItem5Btn();
  void showItem6Btn();
  void showItem7Btn();
  void showLifeMailBtn();
  void showPigCoinBtn();
  void showStarBtn();
  void showCoinBtn();
  void showLvBtn();
  void showLvBtn2();
  // Shows or hides the list of story files ("_" names) in the writable
  // folder, read by full path.
  void showStoryTest();

 private:
  engine::ui::ScrollView* scroll() const;
  // Builds the button with `tag` and `title`; a tap runs `change` then
  // `rebuild`, so the title follows the value.
  void putButton(int tag, const std::string& title, std::function<void()> change, void (Cheat::*rebuild)());
  void showItemBtn(int item);
  void reset();
};

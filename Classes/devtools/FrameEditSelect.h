#pragma once
// FrameEditSelect: the level editor's stage list. One button per editor
// level file ("s%04d.sqlite" in the writable folder), packed five to a row in
// the order of their numbers; a tap chooses the file and shows EDIT, PLAY and
// COPY with its number. NEW starts a level at the next free number, COPY
// writes the chosen file's bytes unchanged to the smallest free number, PLAY
// test-plays it. Files are read and written by full path; the writable folder
// never joins the search paths.
//
//   Director::getInstance()->replaceScene(FrameEditSelect::createScene());
//
// Nothing in the game opens this scene; the editor's save-and-back button
// returns here. Engine thread only.

#include <functional>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"

class FrameEditSelect : public engine::Scene {
 public:
  static constexpr const char* kScrollName = "scroll";
  static constexpr float kInnerWidth = 400;
  static constexpr float kInnerHeight = 2000;
  static constexpr int kPerRow = 5;
  static constexpr float kPitch = 70;

  static FrameEditSelect* createScene();
  bool init() override;

  void showScrollView();
  void showSelectBtn();
  void showNewBtn();
  void showEditBtn();
  void showPlayBtn();
  void showCopyBtn();

  int getSelectedArea() const { return selectedArea; }
  // The chosen file's bytes written to the next free number; the number
  // written, or -1 (logged) when nothing was copied.
  int copySelected();

  // Where the k-th file button stands in an inner container of `height`.
  static engine::Vec2 slotPosition(int k, float height);
  // The inner container's height for `count` buttons: the fixed height, or
  // taller when more rows are needed, so every file can be scrolled to.
  static float innerHeightFor(int count);

  // A file button's tap: chooses `area` and shows EDIT, PLAY and COPY for it.
  void choose(int area);

 private:
  // A white 100 x 70 one-item menu with a black label, named `name`.
  void addTextButton(const std::string& text, const engine::Vec2& at, const std::string& name,
                     std::function<void()> onTap);

  int selectedArea = -1;
};

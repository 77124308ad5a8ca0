#pragma once
// StageSelect: the stage map, a modal window of pages, 32 stages a page,
// each with its area's picture (a secret one until the area is reached), a
// scrolling grid of level buttons on the area background, a close button
// and arrows to the neighbouring pages. An open stage (cleared, or the next
// one) opens the pre-stage booster window for it over the map (tag 8357).
//
//   auto* map = StageSelect::create();
//   scene->addChild(map);
//   map->showPageView(Size());
//
// The map is drawn for the clear level of the moment it is built. Nothing
// in the game opens it. Engine thread only.

#include "engine/math/Vec2.h"
#include "ui/Modal.h"

namespace engine::ui {
class Layout;
}

class StageSelect : public Modal {
 public:
  static constexpr int kStagesPerPage = 32;
  static constexpr int kTagBooster = 8357;
  static constexpr const char* kPageViewName = "win";
  static constexpr const char* kScrollName = "map";

  static StageSelect* create();
  // Builds the page view "win" with every page; the size is not used.
  void showPageView(const engine::Size& size);
  // Builds page `page` (stages 32 * page + 1 to 32 * page + 32).
  engine::ui::Layout* getScroll(int page);

  // floor(stages / 32) + 1: a count that is a multiple of 32 ends on a page
  // without buttons.
  static int pageCount(int stages);

 private:
  void openStage(int stage);

  int stages = 0;
  float pageHeight = 0;
};

#pragma once
// StoryList: the window listing the 32 story episodes, opened from the tent.
//
// Rows, from episode 0 down: a seen episode shows a stamp with the date it
// was first shown and replays for free; the first unseen one shows a 3-star
// badge ("open_btn_%d") and opens for 3 stars; every later one is locked,
// with a lock badge and question marks for its title. Opening or replaying
// plays the episode with the story player on the window's parent (tag
// 8370) and rebuilds the list in place, keeping its scroll position.
//
//   auto* list = StoryList::create();
//   home->addChild(list, 8356, 8356);
//   list->setName("storylist");
//   list->createLayer();
//
// Too few stars sends "error_star"; spending them sends "show_star" (the
// status header listens to both). Nothing is written to the save file here.
// Engine thread only.

#include <string>

#include "engine/math/Vec2.h"
#include "ui/Modal.h"

class StoryList : public Modal {
 public:
  static constexpr int kTag = 8356;
  static constexpr const char* kName = "storylist";
  static constexpr const char* kBookName = "book";
  static constexpr int kStarPrice = 3;
  static constexpr const char* kLockedTitle = "?????????????";

  static StoryList* create();
  // Builds the window: frame, title and the list.
  void createLayer();
  // Builds (or rebuilds) the scroll list "book".
  void showList();

  // "story/" + the episode's name pattern in the current language.
  static std::string storyPath(const std::string& pattern);

 private:
  void openStory(int episode);

  engine::Vec2 scrollPosition;
};

#pragma once
// Review: the once-per-installation prompt to rate the game.
//
// Five stars; a tap chooses a rating and the stars stop taking taps. Four
// or five stars open the game's store page 1 s later and close the window;
// one to three only show a thank-you text. The home scene sets the review
// flag before it opens the window, so closing it unrated uses it up too.

#include "ui/Modal.h"

class Review : public Modal {
 public:
  static constexpr const char* kPackageId = "jp.zarn.kambri";
  static constexpr const char* kScheduleKey = "review";

  // A new window with no rating; nullptr when its set-up fails.
  static Review* create();
  // Builds the window's content.
  void show();

  int getRating() const { return rating; }

 private:
  void starTapped(int index);

  int rating = 0;
};

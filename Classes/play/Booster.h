#pragma once
// Booster: the window between the player and a stage: the stage number, its
// goals, the four boosters (items 4-7) as toggles with their stock, and the
// start button.
//
// Two places, told apart by the parent's node name:
// - on the home scene ("Main", tag 8357): with the stage's rival and the
//   rabbit at the bottom-left corner; closing it leaves home as it was;
// - in the play scene after a lost stage (tag 8356, `createWindow(true)`):
//   the retry window; its start charges the lost attempt's life at once, and
//   closing it leads home.
//
// The choice lives in the board model's booster flags, not here; building
// the window deletes the model, so every window starts with nothing chosen.
// A booster with none left opens the item shop, after which the window is
// built anew (tag 8357 on either scene).
//
// Engine thread only.

#include "ui/Modal.h"

class Booster : public Modal {
 public:
  static constexpr int kHomeTag = 8357;
  static constexpr int kRetryTag = 8356;
  static constexpr int kTagItem = 3476;  // + booster 4-7
  static constexpr int kTagGoalIcon = 3443;
  static constexpr int kTagGoalCount = 3454;

  static Booster* create(int level);

  void createWindow(bool retry);
  // Draws or redraws booster `item`'s button (4-7).
  void showItemBtn(int item);
  // Loads the stage's level into the level store and shows its goals.
  void showConditions();

  int getLevel() const { return level; }

 private:
  using Modal::createWindow;
  void onItemTouched(int item);
  void openItemShop(int item);
  void onStart();

  int level = 0;
  bool retry = false;
};

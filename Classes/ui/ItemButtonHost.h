#pragma once
// ItemButtonHost: a screen that shows buttons for the in-stage items (0-3)
// with their counts; the play scene is one. The item shop of the status
// header, opened on such a screen, asks it to show a bought item's new count.

class ItemButtonHost {
 public:
  virtual ~ItemButtonHost() = default;
  // Redraws the button of `item` with the count the save store holds now.
  virtual void showItemBtn(int item) = 0;
};

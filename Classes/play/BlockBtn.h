#pragma once
// BlockBtn: the invisible 74 x 74 button of one player cell. The play scene
// turns every touch into the custom events "touchBegan" and "touchMove" (the
// point in scene coordinates as user data); the button under the point hands
// them to the player's piece that stands on its cell, or, when the cell is
// empty, lets the selected neighbour move into it. The rival's board has no
// buttons.
//
// The button is a child of the play scene (tag 610 + cell) beside the
// pieces (tag 811 + cell). Engine thread only.

#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"

namespace engine {
class EventListenerCustom;
}

class BlockBtn : public engine::Sprite {
 public:
  // nullptr when the sprite cannot be set up.
  static BlockBtn* create(int grid);
  virtual bool init(int grid);
  ~BlockBtn() override;

  virtual int getGrid() const { return grid; }
  virtual void setGrid(int value) { grid = value; }

  void onExit() override;

 private:
  using engine::Sprite::init;
  void touchBegan(const engine::Vec2& point);
  void touchMove(const engine::Vec2& point);
  void removeListeners();

  int grid = -1;
  engine::EventListenerCustom* beganListener = nullptr;
  engine::EventListenerCustom* moveListener = nullptr;
};

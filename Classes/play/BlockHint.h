#pragma once
// BlockHint: the looping hint ring on a player cell, placed at the cell by
// create; the play scene adds it (tag 408 + cell). It removes itself on the
// custom event "removeHint".

#include "engine/render/Sprite.h"

namespace engine {
class EventListenerCustom;
}

class BlockHint : public engine::Sprite {
 public:
  // nullptr when the frame "hint_00.png" is missing.
  static BlockHint* create(int cell);
  virtual bool init(int cell);
  ~BlockHint() override;

  void onExit() override;

 private:
  using engine::Sprite::init;
  void removeListener();

  engine::EventListenerCustom* removeHintListener = nullptr;
};

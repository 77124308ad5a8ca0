#pragma once
// EBlock: a piece of the rival's small board (tag base 1819, scale 0.35). It
// shows "bean_00.png" until it enters the stage and listens to no board-wide
// event; the rival moves it directly.

#include "play/BlockBase.h"

class EBlock : public BlockBase {
 public:
  // nullptr when "bean_00.png" is not among the loaded sprite frames.
  static EBlock* create(BlockStruct cell);
  virtual bool init(BlockStruct cell);

  int getBaseTag() override { return kTagEBlock; }
  bool isEnemy() override { return true; }
  float getBaseScale() override { return 0.35f; }

 private:
  using BlockBase::init;
};

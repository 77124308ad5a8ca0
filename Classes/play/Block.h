#pragma once
// Block: a piece of the player's board (tag base 811, scale 1.0). It answers
// the board-wide custom events from its creation until it leaves the stage.

#include "play/BlockBase.h"

class Block : public BlockBase {
 public:
  // nullptr when the first picture of the cell's kind is not among the
  // loaded sprite frames.
  static Block* create(BlockStruct cell);
  virtual bool init(BlockStruct cell);

 private:
  using BlockBase::init;
};

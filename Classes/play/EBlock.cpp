/*
 * Creates a rival piece and shrinks it to its base scale.
 */
#include "play/EBlock.h"

EBlock* EBlock::create(BlockStruct cell) { return engine::createRef<EBlock>(cell); }

bool EBlock::init(BlockStruct cell) {
  if (!initWithCell("bean_00.png", cell)) return false;
  setScale(getBaseScale());
  return true;
}

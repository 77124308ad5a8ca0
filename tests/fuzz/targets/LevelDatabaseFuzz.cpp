// Level databases: a shipped or downloaded stage file read by the level
// store, then the loaded level handed to the board rules as the play scene
// does (matches, hints, stop bars, warps).

#include "DbKeys.h"
#include "FuzzSupport.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  const std::string path = fuzzing::scratch() + "s0001.dat";
  const auto form = static_cast<fuzzing::DatabaseForm>(size == 0 ? 0 : data[0] % 3);
  fuzzing::writeDatabase(path, kambri::levelDbKey(), "frames", form, fuzzing::rest(data, size));

  FrameManager* store = FrameManager::getInstance();
  store->resetLevel();
  store->load(path, true);

  BlocksManager* model = BlocksManager::getInstance();
  model->reset();
  model->setMaxTile(store->getMaxTile());
  const std::vector<BlockStruct> cells = store->getBlocks();
  model->setBlocks(cells);
  const std::vector<BlockStruct> board = model->getBlocks();
  model->getMatches(board);
  model->getHints(board, false);
  for (int cell = 0; cell < FrameManager::kCells; ++cell) {
    store->canMoveStopBar(cell, cell + 1);
    store->canMoveStopBar(cell, cell + 9);
    store->isWarpExit(store->getWarp(cell));
    model->isTopGrid(cell);
  }
  for (int i = 0; i < 2; ++i) {
    store->getVConditionsColor(i);
    store->getVConditionsNum(i);
  }
  store->getSaveData(1);
  return 0;
}

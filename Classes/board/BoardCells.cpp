/*
 * Keeps a borrowed pointer to the installed board and answers with the board without cells while
 * that pointer is null.
 */
#include "board/BoardCells.h"

namespace {

class NoCells final : public BoardCells {
 public:
  bool isEnableGrid(int) const override { return false; }
};

const NoCells noCells;
const BoardCells* installed = nullptr;

}  // namespace

const BoardCells& BoardCells::current() { return installed ? *installed : noCells; }

void BoardCells::install(const BoardCells* board) { installed = board; }

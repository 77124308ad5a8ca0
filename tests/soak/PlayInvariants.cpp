/*
 * Checks a running puzzle and returns each broken rule as a line of text, so an empty list means
 * that all held. Pieces among the puzzle's children are compared with the board model, goal counts
 * with those of the previous call, and the saved values in memory with a store rebuilt from its
 * file. The piece comparison is meant for a side that atRest() reports as settled, since moving
 * pieces are away from their cells. The goal check carries state from call to call, while the save
 * check replaces the DataManager singleton, so pointers to the old one must not be kept across it.
 */
#include "PlayInvariants.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "board/BlocksManager.h"
#include "core/DataManager.h"
#include "play/BlockBase.h"
#include "play/Puzzle.h"

namespace soak {

namespace {

constexpr int kCells = 81;

// Patterns may hold up to five %d and no other conversion; unused arguments are ignored. Text
// beyond 191 characters is cut off.
std::string format(const char* pattern, int a, int b = 0, int c = 0, int d = 0, int e = 0) {
  char text[192];
  std::snprintf(text, sizeof text, pattern, a, b, c, d, e);
  return text;
}

std::string describe(const BlockStruct& cell) {
  char text[64];
  std::snprintf(text, sizeof text, "{%d, %d, %d, %d}", cell.grid, cell.color, cell.type, cell.stage);
  return text;
}

}  // namespace

// Takes the starting counts as the baseline for the first goals() call. The puzzle is only
// borrowed and must outlive this object.
PlayInvariants::PlayInvariants(const Puzzle* puzzle) : puzzle_(puzzle) {
  for (int goal : {0, 1}) {
    player_[goal] = puzzle->getGoalCount(goal, false);
    rival_[goal] = puzzle->getGoalCount(goal, true);
  }
}

bool PlayInvariants::atRest(const Puzzle* puzzle, bool rival) {
  for (int g = 0; g < kCells; ++g)
    if (puzzle->isBusy(g, rival)) return false;
  // A swap, bump or warp under way moves its pieces before it marks a cell.
  for (const engine::Node* child : puzzle->getChildren()) {
    // Children that are not pieces give null here and are skipped, as are pieces of the other
    // side.
    const auto* piece = dynamic_cast<const BlockBase*>(child);
    if (!piece || const_cast<BlockBase*>(piece)->isEnemy() != rival) continue;
    for (int tag :
         {BlockBase::kActionMove, BlockBase::kActionSpeed, BlockBase::kActionBump, BlockBase::kActionWarp})
      if (piece->getNumberOfRunningActionsByTag(tag) > 0) return false;
  }
  BlocksManager* model = BlocksManager::getInstance();
  // Even with no piece moving, a pending drop or shuffle, or a match still on the board, means
  // more changes are to come.
  return !puzzle->isScheduled(rival ? "downBlocks_1" : "downBlocks_0") &&
         !puzzle->isScheduled(rival ? "shuffleAllEBlock" : "shuffleAllBlock") &&
         model->getMatches(model->getBlocks(rival)).empty();
}

// Compares in both directions: each model cell against the pieces found on it, then the pieces
// against cells the model does not list.
std::vector<std::string> PlayInvariants::pieces(bool rival) const {
  std::vector<std::string> faults;
  const char* side = rival ? "rival" : "player";
  const int base = rival ? kTagEBlock : kTagBlock;
  BlocksManager* model = BlocksManager::getInstance();

  std::map<int, std::vector<const BlockBase*>> byCell;
  for (const engine::Node* child : puzzle_->getChildren()) {
    const auto* piece = dynamic_cast<const BlockBase*>(child);
    if (!piece || const_cast<BlockBase*>(piece)->isEnemy() != rival) continue;
    // A piece's tag is its side's base plus its cell, so base + 80 is the last valid tag and base
    // + 81 is reported as off the board.
    const int cell = piece->getTag() - base;
    if (cell < 0 || cell >= kCells) {
      faults.push_back(std::string(side) + format(": a piece on tag %d, off the board", piece->getTag()));
      continue;
    }
    byCell[cell].push_back(piece);
  }

  std::vector<bool> seen(kCells, false);
  for (const BlockStruct& cell : model->getBlocks(rival)) {
    if (cell.grid < 0 || cell.grid >= kCells) continue;
    seen[cell.grid] = true;
    // Indexing the map adds an empty list for a cell without pieces, so the checks below need no
    // separate lookup.
    const std::vector<const BlockBase*>& found = byCell[cell.grid];
    if (cell.color < 0) {
      if (!found.empty())
        faults.push_back(std::string(side) + format(": cell %d is empty in the model but has %d piece(s)",
                                                    cell.grid, static_cast<int>(found.size())));
      continue;
    }
    // An occupied cell needs exactly one piece: zero means it has gone missing, two or more that
    // pieces are stacked.
    if (found.size() != 1) {
      faults.push_back(std::string(side) + format(": cell %d holds kind %d in the model but has %d piece(s)",
                                                  cell.grid, cell.color, static_cast<int>(found.size())));
      continue;
    }
    const BlockBase* piece = found.front();
    if (piece->getBlockStruct() != cell)
      faults.push_back(std::string(side) + format(": cell %d", cell.grid) + " is " + describe(cell) +
                       " in the model but " + describe(piece->getBlockStruct()) + " on its piece");
    const BoardPoint at = model->getPosition(cell.grid, rival);
    const engine::Vec2 p = piece->getPosition();
    // Allows half a unit on each axis for float positions: for a target of 100, 100.4 passes and
    // 100.6 is reported.
    if (std::abs(p.x - at.x) > 0.5f || std::abs(p.y - at.y) > 0.5f)
      faults.push_back(std::string(side) +
                       format(": the piece of cell %d stands at (%d, %d), not (%d, %d)", cell.grid,
                              static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                              static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
  }
  for (const auto& [cell, found] : byCell)
    if (!seen[cell] && !found.empty())
      faults.push_back(std::string(side) + format(": %d piece(s) on cell %d, which the model lacks",
                                                  static_cast<int>(found.size()), cell));
  return faults;
}

std::vector<std::string> PlayInvariants::goals(bool continued) {
  std::vector<std::string> faults;
  for (int goal : {0, 1}) {
    const int player = puzzle_->getGoalCount(goal, false);
    if (player < player_[goal])
      faults.push_back(format("player: goal %d fell from %d to %d", goal, player_[goal], player));
    // The baseline moves even after a fall, so counts of 5, 3, 3 give one fault, not two.
    player_[goal] = player;
    const int rival = puzzle_->getGoalCount(goal, true);
    // A continued game excuses a drop in the rival's counts only; the player's must still not
    // fall.
    if (rival < rival_[goal] && !continued)
      faults.push_back(format("rival: goal %d fell from %d to %d", goal, rival_[goal], rival));
    rival_[goal] = rival;
  }
  return faults;
}

std::vector<std::string> PlayInvariants::saveStore(const std::set<std::string>& changedSince) {
  std::vector<std::string> faults;
  const std::vector<keyValue> memory = DataManager::getInstance()->getSaveData();
  // The values in memory were copied above, because destroying the store is what forces the next
  // getInstance() to read the file again.
  DataManager::destroyInstance();
  const std::vector<keyValue> file = DataManager::getInstance()->getSaveData();
  if (file.size() != memory.size()) {
    faults.push_back(format("save: %d values in memory, %d read back", static_cast<int>(memory.size()),
                            static_cast<int>(file.size())));
    // The loop below pairs entries by index, so lists of different lengths cannot be compared.
    return faults;
  }
  // A key in changedSince may differ in value but not in position: with "A" listed, A=5 against
  // A=4 passes, while A=5 against B=5 is a fault.
  for (size_t i = 0; i < memory.size(); ++i)
    if (!(memory[i] == file[i]) && !(memory[i].key == file[i].key && changedSince.count(memory[i].key)))
      faults.push_back("save: " + memory[i].key + " is " + memory[i].value + " in memory but " + file[i].key +
                       " = " + file[i].value + " read back");
  return faults;
}

}  // namespace soak

/*
 * Works on two flat cell lists, one per side, that are searched by index, while the dimensions and
 * the player's layout decide who neighbours whom. Swaps, hits and refills edit entries in place;
 * the match and hint searches read a list and return indices or moves. The existence and neighbour
 * tables are built on demand by existingCells, so a change of layout or dimensions must be
 * followed by invalidateCells before the next geometry query. A reshuffle chains these parts:
 * rearrange, look for a move, clean away matches, look again.
 */
#include "board/BlocksManager.h"

#include <algorithm>
#include <array>

#include "board/BoardCells.h"
#include "board/BoardGeometry.h"
#include "board/BoardRandom.h"
#include "board/HintSearch.h"
#include "board/LevelFeatures.h"
#include "board/PieceKinds.h"
#include "core/GameIdentity.h"
#include "engine/base/Log.h"

namespace {

BlocksManager* instance = nullptr;

// The player's board as the level store sees it.
class ModelCells final : public BoardCells {
 public:
  bool isEnableGrid(int grid) const override { return instance && instance->isEnableGrid(grid); }
};

const ModelCells modelCells;

using enum BoardGeometry::Neighbour;

using PieceKind::isMatchKind;

// The pieces that the clean-up and the reshuffle may recolour or move about. Special pieces,
// obstacles and anything under an overlay fail this test and stay as they are.
bool isPlain(const BlockStruct& cell) { return isMatchKind(cell.color) && cell.type == Overlay::kNone; }

// Kinds of a board indexed by cell, for the match search. The first entry of
// an index wins, as every lookup by index does; missing cells hold kMissing
// and never match.
constexpr int kMissing = -1000;

struct KindGrid {
  std::vector<int> kind;

  // The table grows past `size` when an entry has a higher index, so every non-negative index on
  // the board has a slot. An emptied cell is stored with its kind of -1, which differs from
  // kMissing: it exists but equals no kind that can match.
  explicit KindGrid(const std::vector<BlockStruct>& board, size_t size) {
    for (const BlockStruct& cell : board)
      size = std::max(size, static_cast<size_t>(std::max(cell.grid + 1, 0)));
    kind.assign(size, kMissing);
    for (const BlockStruct& cell : board)
      if (cell.grid >= 0 && kind[cell.grid] == kMissing) kind[cell.grid] = cell.color;
  }
  bool has(int grid) const {
    return grid >= 0 && grid < static_cast<int>(kind.size()) && kind[grid] != kMissing;
  }
  int kindAt(int grid) const { return has(grid) ? kind[grid] : kMissing; }
};

}  // namespace

// ============================================================================
// Creation and board access
// ============================================================================

BlocksManager* BlocksManager::getInstance() {
  if (!instance) {
    instance = new BlocksManager();
    BoardCells::install(&modelCells);
  }
  return instance;
}

void BlocksManager::destroyInstance() {
  // The view is withdrawn first because its lookups go through `instance`, which would point at a
  // freed object between the delete and the reset to null.
  BoardCells::install(nullptr);
  delete instance;
  instance = nullptr;
}

void BlocksManager::reset() {
  blocks.clear();
  invalidateCells();
}

void BlocksManager::setBlocks(std::vector<BlockStruct> cells) {
  blocks = std::move(cells);
  invalidateCells();
}

std::vector<BlockStruct> BlocksManager::getBlocks() const { return blocks; }

std::vector<BlockStruct> BlocksManager::getBlocks(bool rival) const { return board(rival); }

BlockStruct BlocksManager::getBlock(int grid, bool rival) const {
  for (const BlockStruct& cell : board(rival))
    if (cell.grid == grid) return cell;
  return BlockStruct{-1, -1, -1, 0};
}

// The pointer leads into the board's vector: it serves for editing in place and must not be kept
// once the list is replaced or resized. Null means no entry has that index.
BlockStruct* BlocksManager::findCell(int grid, bool rival) {
  for (BlockStruct& cell : board(rival))
    if (cell.grid == grid) return &cell;
  return nullptr;
}

void BlocksManager::cpBlockToEblock() { eBlocks = blocks; }

void BlocksManager::changeGrid(int a, int b, bool rival) {
  // Two existing cells trading places leave the layout as it was: a fall
  // step is one such swap, and the planner asks for neighbours after each.
  const bool layoutKept = rival || (existsValid && isEnableGrid(a) && isEnableGrid(b));
  // One pass with an else, so an entry just renamed from a to b is not renamed back. If only one
  // of the two indices has an entry, that entry simply moves.
  for (BlockStruct& cell : board(rival)) {
    if (cell.grid == a)
      cell.grid = b;
    else if (cell.grid == b)
      cell.grid = a;
  }
  // A trade with a hole or an absent index changes which cells exist, so the cached neighbours
  // would be wrong. Rival swaps never matter here, as existence is read from the player's board
  // alone.
  if (!layoutKept) invalidateCells();
}

void BlocksManager::changeColor(int grid, int kind, bool rival) {
  for (BlockStruct& cell : board(rival))
    if (cell.grid == grid && !PieceKind::isObstacle(cell.color) && cell.color != PieceKind::kMoon &&
        cell.stage <= 0)
      cell.color = kind;
}

// ============================================================================
// Geometry
// ============================================================================

const std::vector<bool>& BlocksManager::existingCells() const {
  // Rebuilds both tables when the layout was marked stale. `exists` has to be complete before the
  // neighbour loop starts, since each neighbour is checked against it, including those with higher
  // indices.
  if (!existsValid) {
    // Covers the whole rectangle and also entries that lie beyond it, so writing by index stays
    // inside the vector.
    size_t size = static_cast<size_t>(std::max(row * col, 0));
    for (const BlockStruct& cell : blocks)
      size = std::max(size, static_cast<size_t>(std::max(cell.grid + 1, 0)));
    exists.assign(size, false);
    for (const BlockStruct& cell : blocks)
      if (cell.grid >= 0 && cell.type >= Overlay::kNone) exists[cell.grid] = true;
    around.resize(size);
    for (size_t grid = 0; grid < size; ++grid) {
      std::array<int, 8> n = BoardGeometry::neighbours(static_cast<int>(grid), row, col);
      for (int& cell : n)
        if (cell >= 0 && !(cell < static_cast<int>(size) && exists[cell])) cell = -1;
      around[grid] = n;
    }
    existsValid = true;
  }
  return exists;
}

// `row` is the length of a row, so the remainder is the column: on a board 9 wide, index 38 gives
// 2 here and 4 from getColNum.
int BlocksManager::getRowNum(int grid) const { return grid < 0 || row <= 0 ? -1 : grid % row; }

int BlocksManager::getColNum(int grid) const { return grid < 0 || row <= 0 ? -1 : grid / row; }

bool BlocksManager::isEnableGrid(int grid) const {
  const std::vector<bool>& cells = existingCells();
  return grid >= 0 && grid < static_cast<int>(cells.size()) && cells[grid];
}

std::vector<int> BlocksManager::getGridNo(int grid, bool existing) const {
  std::array<int, 8> n = neighboursOf(grid, existing);
  return std::vector<int>(n.begin(), n.end());
}

std::array<int, 8> BlocksManager::neighboursOf(int grid, bool existing) const {
  if (existing) {
    // Called for its side effect of bringing `around` up to date. An index outside that table,
    // such as -1, falls through to the direct calculation below.
    existingCells();
    if (grid >= 0 && grid < static_cast<int>(around.size())) return around[grid];
  }
  std::array<int, 8> result = BoardGeometry::neighbours(grid, row, col);
  if (existing)
    for (int& n : result)
      if (n >= 0 && !isEnableGrid(n)) n = -1;
  return result;
}

// Indices that differ by one can lie at opposite edges: on a board 9 wide, 9 and 8 are
// consecutive, but 9 is in column 0, so 8 is not its left neighbour and the result is true.
bool BlocksManager::inValidGrid(int a, int b) const {
  if (b == a - row || b == a + row) return false;
  if (b == a - 1) return getRowNum(a) == 0;
  if (b == a + 1) return getRowNum(a) == row - 1;
  return true;
}

// Walks down column x and returns its first existing cell, or -1 when the column holds only holes.
int BlocksManager::getColTop(int x) const {
  for (int i = 0; i < col; ++i) {
    const int grid = x + i * row;
    if (grid >= 0 && isEnableGrid(grid)) return grid;
  }
  return -1;
}

bool BlocksManager::isTopGrid(int grid) const {
  if (grid < 0 || row <= 0) return true;
  // Index of the first cell in the same row: for 38 on a board 9 wide it is 36, so the answer is
  // true only if cells 0 to 35 hold no existing cell.
  const int firstOfRow = (grid / row) * row;
  if (firstOfRow == 0) return true;
  for (const BlockStruct& cell : blocks)
    if (cell.grid >= 0 && cell.grid < firstOfRow && cell.type >= Overlay::kNone) return false;
  return true;
}

// Finds the cell from which a piece can drop into `grid`: straight above if possible, otherwise
// diagonally, with `leftFirst` deciding which side is tried first. A cell of the top row returns
// itself and -1 means there is no source. The neighbours follow the player's layout, while the
// pieces come from the chosen board.
int BlocksManager::getMoveTopGrid(int grid, bool leftFirst, bool rival) const {
  if (grid >= 0 && grid < row) return grid;
  const std::vector<int> n = getGridNo(grid, true);
  auto lookup = [&](int g) {
    BlockStruct cell = getBlock(g, rival);
    if (cell.grid < 0) return BlockStruct{g, PieceKind::kNone, Overlay::kNoCell, 0};
    return cell;
  };
  if (n[kUp] >= 0) {
    BlockStruct up = lookup(n[kUp]);
    if (up.type != Overlay::kChain && !PieceKind::isObstacle(up.color)) return n[kUp];
  }
  // A diagonal source counts only if the cell beside `grid` on that side exists too; what that
  // side cell holds does not matter.
  auto qualifies = [&](int side, int diagonal) {
    if (n[side] < 0 || n[diagonal] < 0) return false;
    BlockStruct cell = lookup(n[diagonal]);
    return cell.type != Overlay::kChain && !PieceKind::isObstacle(cell.color);
  };
  const bool upLeft = qualifies(kLeft, kUpLeft);
  const bool upRight = qualifies(kRight, kUpRight);
  if (leftFirst) {
    if (upLeft) return n[kUpLeft];
    if (upRight) return n[kUpRight];
  } else {
    if (upRight) return n[kUpRight];
    if (upLeft) return n[kUpLeft];
  }
  return -1;
}

BoardPoint BlocksManager::getPosition(int grid, bool rival) {
  // Cached points are not recalculated when the viewport or the dimensions change, so both must be
  // in place before the first query for an index.
  std::map<int, BoardPoint>& cache = rival ? ePositions : positions;
  if (auto found = cache.find(grid); found != cache.end()) return found->second;

  const float pitch = rival ? 26.0f : 75.0f;
  BoardRect area = viewport ? viewport->getVisibleArea()
                            : BoardRect{0, 0, GameIdentity::kDesignWidth, GameIdentity::kDesignHeight};
  const float cx = area.x + area.width / 2;
  const float cy = area.y + area.height / 2;
  // Centres the columns for odd and even widths. With a pitch of 75, 9 columns start at cx - 300
  // and column 4 lies on cx; 8 columns start at cx - 262.5, which puts columns 3 and 4 at 37.5 on
  // either side of cx.
  const float x0 = cx - pitch * (row / 2) + pitch * (1 - row % 2) / 2;
  const float y0 = cy - 120 + pitch * (col / 2) - pitch * (1 - col % 2) / 2;
  BoardPoint point;
  if (grid >= 0) {
    point = {x0 + pitch * (grid % row), y0 - pitch * (grid / row)};
  } else {
    // A negative index has no cell and gets the point one step up and left of the top-left cell.
    point = {x0 - pitch, y0 + pitch};
  }
  if (rival) {
    point.x += -220;
    point.y += 470;
  }
  cache[grid] = point;
  return point;
}

// ============================================================================
// Piece-kind rules and boosters
// ============================================================================

bool BlocksManager::isSpBlock(BlockStruct cell) const { return PieceKind::isSpecial(cell.color); }

bool BlocksManager::canMoveBlock(BlockStruct cell) const {
  // A type of -1 passes as well, so a true result does not prove that the cell exists.
  return cell.type <= Overlay::kNone && !PieceKind::isObstacle(cell.color);
}

bool BlocksManager::canRemoveBlock(BlockStruct cell) const {
  return !PieceKind::isObstacle(cell.color) && cell.stage <= 0;
}

// Differs from canMoveBlock on overlays: a frozen piece can fall although canMoveBlock refuses it,
// while chain and jelly hold a piece in place. Holes are refused here.
bool BlocksManager::isDownBlock(BlockStruct cell) const {
  if (cell.grid < 0 || cell.type < Overlay::kNone || cell.type == Overlay::kChain ||
      cell.type == Overlay::kJelly)
    return false;
  return !PieceKind::isKnownObstacle(cell.color);
}

void BlocksManager::setUseBoostItem(int item, bool on) { boostItems[item] = on; }

bool BlocksManager::getUseBoostItem(int item) const {
  // Uses find because operator[] would insert missing items and cannot be called on a const map.
  auto found = boostItems.find(item);
  return found != boostItems.end() && found->second;
}

bool BlocksManager::didUseBoostItem() const {
  // Only items 4 to 7 count; other items can be stored and read back without changing this answer.
  for (int item = 4; item <= 7; ++item)
    if (getUseBoostItem(item)) return true;
  return false;
}

// ============================================================================
// Matches and special shapes
// ============================================================================

namespace {

// The match search on an indexed board; `neighbours` is getGridNo(_, true).
template <typename Neighbours>
std::vector<int> matchSingleOn(const KindGrid& kinds, BlockStruct start, int row, int col,
                               const Neighbours& neighbours) {
  std::vector<int> result;
  if (!isMatchKind(start.color) || start.type > 0) return result;
  const int kind = start.color;
  // Compares kinds only. A piece under an overlay cannot start a match, but it does count as a
  // member of one started by a neighbour.
  auto same = [&](int k) { return k >= 0 && kinds.kindAt(k) == kind; };
  const std::array<int, 8> n = neighbours(start.grid);

  std::vector<int> squares;
  // The four 2 x 2 squares that contain the start cell, each given by its diagonal cell and the
  // two cells beside the start.
  const int squareCells[4][3] = {
      {kDownRight, kRight, kDown},
      {kDownLeft, kLeft, kDown},
      {kUpLeft, kLeft, kUp},
      {kUpRight, kRight, kUp},
  };
  for (const auto& square : squareCells) {
    if (same(n[square[0]]) && same(n[square[1]]) && same(n[square[2]])) {
      for (int slot : square) squares.push_back(n[slot]);
      squares.push_back(start.grid);
    }
  }

  // Collects cells of the same kind in one direction, without the start cell, until the kind
  // changes or the board ends. `limit` bounds the steps to the board's size.
  auto walk = [&](int slot, int limit, std::vector<int>& out) {
    int at = start.grid;
    for (int step = 0; step < limit; ++step) {
      const int next = neighbours(at)[slot];
      if (!same(next)) break;
      out.push_back(next);
      at = next;
    }
  };
  std::vector<int> across;
  walk(kRight, row, across);
  walk(kLeft, row, across);
  std::vector<int> down;
  walk(kDown, col, down);
  walk(kUp, col, down);

  auto add = [&](int grid) {
    if (std::find(result.begin(), result.end(), grid) == result.end()) result.push_back(grid);
  };
  // Two cells besides the start make a run of three. With one kind at 10, 11 and 12 and the start
  // at 11, `across` is 12, 10 and the result begins 11, 12, 10.
  if (across.size() >= 2) {
    result.push_back(start.grid);
    for (int g : across) add(g);
  }
  if (down.size() >= 2) {
    add(start.grid);
    for (int g : down) add(g);
  }
  // Squares may repeat cells of each other and of the runs, so they go through `add` as well.
  for (int g : squares) add(g);
  return result;
}

}  // namespace

std::vector<int> BlocksManager::getMatchSingle(const std::vector<BlockStruct>& cells,
                                               BlockStruct start) const {
  // Tested before the index is built, to spare that work for pieces that cannot match. The kind is
  // taken from `start` and not from the list, so a piece can be tried at a cell that holds
  // something else.
  if (!isMatchKind(start.color) || start.type > 0) return {};
  KindGrid kinds(cells, static_cast<size_t>(std::max(row * col, 0)));
  auto neighbours = [this](int grid) { return neighboursOf(grid, true); };
  return matchSingleOn(kinds, start, row, col, neighbours);
}

std::vector<int> BlocksManager::getMatch(bool rival, BlockStruct cell) const {
  if (cell.color < 0 || cell.color == PieceKind::kCaptive) return {};
  const std::vector<BlockStruct>& cells = board(rival);
  std::vector<int> first = getMatchSingle(cells, cell);
  std::vector<int> result = first;
  // Widens the group by one step: each cell of the first match adds the runs and squares through
  // itself, which picks up the other arm of an L or T. Cells found this way are not expanded
  // again.
  for (int grid : first) {
    std::vector<int> more = getMatchSingle(cells, getBlock(grid, rival));
    result.insert(result.end(), more.begin(), more.end());
  }
  // unique drops only adjacent duplicates, so the sort has to come first.
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

std::vector<int> BlocksManager::getMatches(const std::vector<BlockStruct>& cells) const {
  std::vector<int> result;
  // One index serves all starts; calling getMatchSingle for each cell would rebuild it every time.
  KindGrid kinds(cells, static_cast<size_t>(std::max(row * col, 0)));
  auto neighbours = [this](int grid) { return neighboursOf(grid, true); };
  for (const BlockStruct& cell : cells) {
    for (int grid : matchSingleOn(kinds, cell, row, col, neighbours))
      if (std::find(result.begin(), result.end(), grid) == result.end()) result.push_back(grid);
  }
  return result;
}

// Judges a group only by its size and by how many distinct columns and rows it touches, not by its
// exact outline.
int BlocksManager::getNewBlockColor(const std::vector<int>& cells) const {
  const size_t n = cells.size();
  if (n < 4) return -1;
  std::vector<int> columns, rows;
  for (int grid : cells) {
    const int x = getRowNum(grid), y = getColNum(grid);
    if (std::find(columns.begin(), columns.end(), x) == columns.end()) columns.push_back(x);
    if (std::find(rows.begin(), rows.end(), y) == rows.end()) rows.push_back(y);
  }
  const size_t C = columns.size(), R = rows.size();
  if (n == 4) {
    // The line runs across the match: four in one column (C is 1) give a row line, four in one row
    // give a column line.
    if (C == 1) return PieceKind::kRowLine;
    if (R == 1) return PieceKind::kColumnLine;
    if (C == 2 && R == 2) return PieceKind::kAirplane;
    return -1;
  }
  // The order ranks the results, as a group can pass several tests. Cells 0, 1, 2, 9, 18 on a
  // board 9 wide touch 3 rows and 3 columns and give a bomb; 0, 1, 2, 9, 10 touch 2 rows and 3
  // columns and give an airplane.
  if (R >= 5 || C >= 5) return PieceKind::kColourBomb;
  if (R >= 3 && C >= 3) return PieceKind::kBomb;
  if (R >= 4) return PieceKind::kRowLine;
  if (C >= 4) return PieceKind::kColumnLine;
  if ((R == 2 && C >= 2) || (C == 2 && R >= 2)) return PieceKind::kAirplane;
  return -1;
}

bool BlocksManager::isMovingGrid(int a, int b, bool rival) const {
  // The bar test comes first, so a stop bar also refuses the swaps of special pieces that are
  // otherwise allowed without a match.
  if (!LevelFeatures::current().canMoveStopBar(a, b)) return false;
  std::vector<BlockStruct> copy = board(rival);
  BlockStruct* cellA = nullptr;
  BlockStruct* cellB = nullptr;
  for (BlockStruct& cell : copy) {
    if (cell.grid == a && !cellA) cellA = &cell;
    if (cell.grid == b && !cellB) cellB = &cell;
  }
  const int kindA = cellA ? cellA->color : PieceKind::kNone;
  const int kindB = cellB ? cellB->color : PieceKind::kNone;
  if (PieceKind::isSpecial(kindA) || PieceKind::isSpecial(kindB)) return true;
  if (cellA) cellA->color = kindB;
  if (cellB) cellB->color = kindA;
  // Searches the whole trial board, so a match that was already there also gives true. The answer
  // is about this swap only when the board was free of matches before it.
  return !getMatches(copy).empty();
}

// ============================================================================
// Removal, refill and reshuffle
// ============================================================================

namespace {

// The board `init` loads before a level is installed.
struct BuiltInCell {
  int type;
  int stage;
};

constexpr int kTestKinds[81] = {
    20,  10, 30, 1,   3,   1, 2,   1,  0,   //
    50,  1,  2,  2,   3,   0, 3,   5,  5,   //
    50,  30, 4,  0,   0,   9, 5,   4,  3,   //
    103, 5,  50, 20,  20,  4, 2,   3,  9,   //
    103, 0,  2,  103, 103, 3, 0,   2,  9,   //
    103, 2,  2,  0,   2,   3, 4,   4,  9,   //
    103, 3,  0,  1,   3,   2, 2,   3,  1,   //
    2,   5,  1,  0,   5,   4, 1,   4,  3,   //
    1,   0,  5,  0,   112, 1, 103, 11, 30,  //
};

std::vector<BlockStruct> testBlocks() {
  std::vector<BlockStruct> cells;
  for (int grid = 0; grid < 81; ++grid) {
    BlockStruct cell{grid, kTestKinds[grid], 0, 0};
    // A type of -1 makes cell 0 a hole, which init filters out, so the built-in board has 80
    // cells.
    if (grid == 0) cell.type = -1;
    if (grid == 38) cell = {grid, kTestKinds[grid], 1, 2};
    if (grid == 43) cell = {grid, kTestKinds[grid], 2, 2};
    cells.push_back(cell);
  }
  return cells;
}

// A clean-up that recolours this many times without clearing every match
// gives up: only a board whose fixed pieces force a match gets here.
constexpr int kCleanRounds = 1000;

}  // namespace

// `rows` becomes the length of a row. The tables are invalidated after the dimensions and cells
// are set and before the clean-up, whose match search reads them. Only the player's board is
// filled; the rival's stays as it was until cpBlockToEblock.
void BlocksManager::init(int rows, int cols, int tiles) {
  row = rows;
  col = cols;
  maxTile = tiles;
  blocks.clear();
  for (const BlockStruct& cell : testBlocks())
    if (cell.grid >= 0 && cell.type >= 0) blocks.push_back(cell);
  invalidateCells();
  matchesShuffle();
}

void BlocksManager::removeGrid(int grid, bool rival) {
  BlockStruct* cell = findCell(grid, rival);
  if (!cell) return;
  // The overlay takes the hit and the piece beneath survives. From stage 2, the first hit leaves
  // 1, the second lifts the overlay, and only the third reaches the piece.
  if (cell->stage >= 1) {
    cell->stage -= 1;
    if (cell->stage == 0) cell->type = 0;
    return;
  }
  if (cell->color == PieceKind::kMoon && !LevelFeatures::current().getMoonExit(grid)) return;
  if (PieceKind::isObstacle(cell->color)) {
    // An obstacle keeps its remaining hits in its kind number, so a hit turns 103 into 102. The
    // cell is emptied once the new kind has no hits left.
    cell->color -= 1;
    if (PieceKind::obstacleHits(cell->color) == 0) {
      cell->color = PieceKind::kNone;
      cell->stage = 0;
    }
    return;
  }
  const int kind = cell->color;
  const int goal = LevelFeatures::current().getVConditionsColor(1);
  // An empty cell is no goal piece, even when there is no second goal (-1).
  if (kind >= 0 && kind == goal) {
    // The player's queue takes any goal kind, the rival's only collectibles and moons.
    // getNewBlockStruct later puts queued pieces back on the board.
    if (!rival)
      victoryColors.push_back(kind);
    else if (kind == PieceKind::kCollectible || kind == PieceKind::kMoon)
      eVictoryColors.push_back(kind);
  }
  cell->color = PieceKind::kNone;
  cell->stage = 0;
}

BlockStruct BlocksManager::getNewBlockStruct(int grid, bool rival, int kind, bool mayGoal) {
  BlockStruct* cell = findCell(grid, rival);
  if (!cell) return BlockStruct{-1, -1, -1, 0};
  std::vector<int>& queue = rival ? eVictoryColors : victoryColors;
  if (mayGoal && kind == PieceKind::kNone && !queue.empty()) {
    // The number is drawn only when a goal piece is waiting, so the queue affects the sequence of
    // random draws. A failed draw leaves the piece at the front for a later refill.
    if (BoardRandom::next() % 5 == 0) {
      kind = queue.front();
      queue.erase(queue.begin());
    }
  }
  if (kind < 0) {
    // The colour limit of the level is lifted for the player's refills while the clear state is
    // set; the rival's refills keep it.
    const int colours = (!rival && clearState > 0) ? PieceKind::kColours : maxTile;
    kind = static_cast<int>(BoardRandom::below(colours));
  }
  // Only the kind is written; overlay and stage stay as they were, and the caller receives a copy.
  cell->color = kind;
  return *cell;
}

std::vector<int> BlocksManager::getEmptyGrid(const std::vector<BlockStruct>& cells) const {
  std::vector<int> result;
  for (const BlockStruct& cell : cells)
    if (cell.color < 0) result.push_back(cell.grid);
  return result;
}

// One round of the clean-up: recolours the plain pieces among the current
// matches; false when there was no match.
bool BlocksManager::matchesRound(bool rival) {
  // The matches are listed once before any recolouring. New colours may form new matches, which
  // the next round finds.
  const std::vector<int> matched = getMatches(board(rival));
  if (matched.empty()) return false;
  for (int grid : matched) {
    BlockStruct* cell = findCell(grid, rival);
    if (cell && isPlain(*cell)) cell->color = static_cast<int>(BoardRandom::below(maxTile));
  }
  return true;
}

void BlocksManager::cleanMatches(bool rival) {
  for (int round = 0; round < kCleanRounds; ++round)
    if (!matchesRound(rival)) return;
  // The last permitted round may have cleared the board, so it is searched once more before the
  // failure is logged.
  if (!getMatches(board(rival)).empty())
    engine::log("board %d keeps a match after %d recolourings", rival ? 1 : 0, kCleanRounds);
}

void BlocksManager::matchesShuffle() { cleanMatches(false); }

void BlocksManager::matchesEShuffle() { cleanMatches(true); }

bool BlocksManager::shuffleBoard(bool rival) {
  std::vector<BlockStruct>& cells = board(rival);
  // A reference to the member, so getShuffleCount shows the progress. Both exits set it back to 0,
  // otherwise the next reshuffle would begin with fewer attempts. Values 0 to 50 rearrange and 51
  // to 250 recolour.
  int& counter = rival ? eShuffleCount : shuffleCount;
  while (counter < kShuffleAttempts + kRecolourAttempts) {
    if (counter < kShuffleAttempts) {
      // The plain pieces are taken out, shuffled and dealt back into the same cells, so everything
      // else keeps its place. A cell is tested before it is overwritten, so as many pieces are
      // dealt as were collected.
      std::vector<BlockStruct> plain;
      for (const BlockStruct& cell : cells)
        if (isPlain(cell)) plain.push_back(cell);
      BoardRandom::shuffle(plain);
      size_t next = 0;
      for (BlockStruct& cell : cells) {
        if (!isPlain(cell)) continue;
        const BlockStruct& from = plain[next++];
        cell.color = from.color;
        cell.type = from.type;
        cell.stage = from.stage;
      }
    } else {
      // No arrangement of these pieces gave a move: try fresh colours.
      for (BlockStruct& cell : cells)
        if (isPlain(cell)) cell.color = static_cast<int>(BoardRandom::below(maxTile));
    }
    // A negative grid means no move was found. Testing this first avoids cleaning up an
    // arrangement that is dropped anyway.
    if (getHints(cells, false).grid < 0) {
      ++counter;
      continue;
    }
    if (!getMatches(cells).empty()) {
      cleanMatches(rival);
      // The clean-up may take the only move away; then keep trying.
      if (getHints(cells, false).grid < 0) {
        ++counter;
        continue;
      }
    }
    counter = 0;
    return true;
  }
  // Logged before the counter is cleared. The clean-up then removes the matches left by the last
  // attempt, as it does on a successful exit.
  engine::log("board %d has no move after %d reshuffles", rival ? 1 : 0, counter);
  counter = 0;
  cleanMatches(rival);
  return false;
}

bool BlocksManager::shuffleAllBlock() { return shuffleBoard(false); }

bool BlocksManager::shuffleAllEBlock() { return shuffleBoard(true); }

// ============================================================================
// Hints
// ============================================================================

HintStruct BlocksManager::getHints(const std::vector<BlockStruct>& cells, bool) const {
  // Calling existingCells also refreshes `around`, whose address is passed along, so both tables
  // are current when the search is built. The unnamed flag has no effect: the layout is the
  // player's for either board.
  return HintSearch(cells, row, col, existingCells(), LevelFeatures::current(), &around).best();
}

std::vector<HintStruct> BlocksManager::getHintSp4(const std::vector<BlockStruct>& cells,
                                                  BlockStruct piece) const {
  // This and the three queries below differ only in the search method they call. Each builds its
  // own HintSearch, so a changed list is taken into account at the next call.
  return HintSearch(cells, row, col, existingCells(), LevelFeatures::current(), &around).lineMoves(piece);
}

std::vector<HintStruct> BlocksManager::getHintSpAirPlane(const std::vector<BlockStruct>& cells,
                                                         BlockStruct piece) const {
  return HintSearch(cells, row, col, existingCells(), LevelFeatures::current(), &around).airplaneMoves(piece);
}

std::vector<HintStruct> BlocksManager::getHintSpBom(const std::vector<BlockStruct>& cells,
                                                    BlockStruct piece) const {
  return HintSearch(cells, row, col, existingCells(), LevelFeatures::current(), &around).bombMoves(piece);
}

std::vector<HintStruct> BlocksManager::getHintSp5(const std::vector<BlockStruct>& cells,
                                                  BlockStruct piece) const {
  return HintSearch(cells, row, col, existingCells(), LevelFeatures::current(), &around)
      .colourBombMoves(piece);
}

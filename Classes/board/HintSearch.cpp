/*
 * Lists the moves open on a board, each with a weight for how many cells it would affect, and
 * picks one of the heaviest as a hint. The constructor turns the board's entries into per-cell
 * tables of kind and overlay, which the searches read together with a table of neighbours. Found
 * moves go into one list and their cells into one shared pool, where a move holds just a start and
 * a length. Every search empties both before it starts and returns copies, so results survive the
 * next search, but two searches must not overlap on one object.
 */
#include "board/HintSearch.h"

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/BoardRandom.h"
#include "board/LevelFeatures.h"
#include "board/PieceKinds.h"

namespace {

using enum BoardGeometry::Neighbour;

// Table value of a cell that has no board entry. When a piece would move onto such a cell, the
// searches read it as kind 0 with overlay 0.
constexpr int kMissing = -1000;

// Cells of the 7 x 7 blast of two bombs around the centre.
constexpr int kBigBlast[36][2] = {
    {0, -1},  {-1, 0}, {0, 1},   {1, 0},  {1, -1}, {1, 1},  {-1, -1}, {-1, 1},  {-1, -3},
    {0, -3},  {1, -3}, {-1, -2}, {0, -2}, {1, -2}, {-3, 0}, {-3, -1}, {-3, 1},  {-2, 0},
    {-2, -1}, {-2, 1}, {-1, 2},  {0, 2},  {1, 2},  {-1, 3}, {0, 3},   {1, 3},   {3, -1},
    {3, 0},   {3, 1},  {2, -1},  {2, 0},  {2, 1},  {2, -2}, {2, 2},   {-2, -2}, {-2, 2},
};

}  // namespace

HintSearch::HintSearch(const std::vector<BlockStruct>& board, int width, int height,
                       const std::vector<bool>& cells, const LevelFeatures& level,
                       const std::vector<Neighbours>* around)
    : board(board), existing(cells), level(level), width(width), height(height), neighbours(around) {
  // The tables must reach every index used later: the width by height area, the cell list and the
  // highest grid on the board. On a 9 x 9 board with an entry at grid 85 the size is 86, not 81.
  // Negative grids are clamped to 0 before the cast, which would otherwise make them huge.
  size_t size = std::max<size_t>(static_cast<size_t>(std::max(width * height, 0)), cells.size());
  for (const BlockStruct& cell : board)
    size = std::max(size, static_cast<size_t>(std::max(cell.grid + 1, 0)));
  kind.assign(size, kMissing);
  type.assign(size, kMissing);
  for (const BlockStruct& cell : board) {
    // Entries off the board are ignored, and when two entries share a cell the first one wins.
    if (cell.grid < 0 || kind[cell.grid] != kMissing) continue;
    kind[cell.grid] = cell.color;
    type[cell.grid] = cell.type;
  }
  // A table handed in is used in place, so it must outlive the searches. One too short for the
  // kind table is replaced by a table built here, in which missing cells become -1, the value the
  // searches test for.
  if (neighbours && neighbours->size() >= size) return;
  ownNeighbours.resize(size);
  for (size_t cell = 0; cell < size; ++cell) {
    Neighbours n = BoardGeometry::neighbours(static_cast<int>(cell), width, height);
    for (int& g : n)
      if (!exists(g)) g = -1;
    ownNeighbours[cell] = n;
  }
  neighbours = &ownNeighbours;
}

int HintSearch::kindAt(int cell) const {
  return cell >= 0 && cell < static_cast<int>(kind.size()) ? kind[cell] : kMissing;
}

// ============================================================================
// The whole board
// ============================================================================

void HintSearch::findAll() {
  moves.clear();
  pool.clear();
  moves.reserve(64);
  pool.reserve(256);
  for (const BlockStruct& piece : board) {
    // A piece under an overlay, or an obstacle, starts no move.
    if (piece.type > Overlay::kNone || PieceKind::isObstacle(piece.color)) continue;
    addSpecialMoves(piece);
    addSwaps(piece);
  }
}

std::vector<HintStruct> HintSearch::candidates() {
  findAll();
  return movesOf(0);
}

HintStruct HintSearch::best() {
  findAll();
  // The candidates are put in a random order and the first of the heaviest
  // wins. Only where the heaviest weight is shared does the order matter;
  // otherwise the draw is taken and the order left alone.
  uint64_t weight = 0;
  // Weights 3, 5, 5 end with weight 5, heaviest 1 and tied 2, so the shuffle decides. Weights 3,
  // 5, 4 end with tied 1 and index 1 is taken directly.
  size_t heaviest = 0;
  size_t tied = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].count > weight) {
      weight = moves[i].count;
      heaviest = i;
      tied = 1;
    } else if (moves[i].count == weight) {
      ++tied;
    }
  }
  // Either there are no moves or all of them weigh nothing; a move of weight 0 is never given as a
  // hint.
  if (weight == 0) {
    BoardRandom::skipShuffle(moves.size());
    return HintStruct{};
  }
  if (tied == 1) {
    BoardRandom::skipShuffle(moves.size());
    return toHint(moves[heaviest]);
  }
  // Reordering the moves is harmless to their cells, because each move carries its own range in
  // the pool and the pool stays in place.
  const size_t at =
      BoardRandom::shuffleUntil(moves, [weight](const Move& move) { return move.count == weight; });
  return at < moves.size() ? toHint(moves[at]) : HintStruct{};
}

// Tries the piece in its four straight neighbours and keeps the swaps that complete a match there.
// Only the match of this piece is weighed; what the other piece gains shows up when findAll
// reaches that piece, so one swap can be listed from both ends.
void HintSearch::addSwaps(const BlockStruct& piece) {
  // Only a kind that can start a match makes one by moving.
  if (!PieceKind::isMatchKind(piece.color)) return;
  const int g = piece.grid;
  if (g < 0) return;
  const std::array<int, 8>& n = (*neighbours)[g];
  const std::pair<int, int> sides[4] = {{kUp, 1}, {kDown, 2}, {kRight, 4}, {kLeft, 3}};
  for (auto [slot, direction] : sides) {
    const int t = n[slot];
    if (t < 0) continue;
    const bool hasT = kind[t] != kMissing;
    const int otherKind = hasT ? kind[t] : 0;
    const int otherType = hasT ? type[t] : 0;
    if (otherType > Overlay::kNone || PieceKind::isObstacle(otherKind)) continue;
    // The trial swap, made on the table and undone at once.
    const int kindT = kind[t], kindG = kind[g];
    if (hasT) kind[t] = piece.color;
    // The old cell must stop showing the piece's kind. Otherwise a piece moved right would find
    // itself as its own left neighbour and count towards the match.
    kind[g] = otherKind;
    const uint32_t first = static_cast<uint32_t>(pool.size());
    const uint32_t matched = matchAt(t, piece.color);
    kind[t] = kindT;
    kind[g] = kindG;
    if (matched == 0) continue;
    // matchAt has already put its cells into the pool, so a swap blocked by a stop bar has to cut
    // the pool back to where it began.
    if (!level.canMoveStopBar(g, t)) {
      pool.resize(first);
      continue;
    }
    // The weight is the number of matched cells without the moved piece: completing three in a row
    // weighs 2.
    moves.push_back(Move{g, direction, matched, first, matched});
  }
}

// Appends to the pool the cells that would match a piece of kind k standing in t, and returns how
// many. It looks only at the cells around t, never at t itself, so t may be without an entry. When
// it returns 0 the pool is unchanged.
uint32_t HintSearch::matchAt(int t, int k) {
  const std::vector<Neighbours>& around = *neighbours;
  auto same = [&](int cell) { return cell >= 0 && kind[cell] == k; };
  const Neighbours& n = around[t];
  const bool right = same(n[kRight]), left = same(n[kLeft]), down = same(n[kDown]), up = same(n[kUp]);
  // Most trial swaps match nothing: look at the few cells a match needs
  // before walking any run.
  const bool across =
      (right && (left || same(around[n[kRight]][kRight]))) || (left && same(around[n[kLeft]][kLeft]));
  const bool square = (right && down && same(n[kDownRight])) || (left && down && same(n[kDownLeft])) ||
                      (left && up && same(n[kUpLeft])) || (right && up && same(n[kUpRight]));
  const bool column = (down && (up || same(around[n[kDown]][kDown]))) || (up && same(around[n[kUp]][kUp]));
  if (!across && !square && !column) return 0;

  // Earlier moves' cells lie before this index, so the duplicate search below starts here. The row
  // and column walks cannot overlap, but a square can share cells with them: with two matches to
  // the right, one below and one down-right, the walk adds 2 and the square 2 more, giving 4.
  const uint32_t first = static_cast<uint32_t>(pool.size());
  auto walk = [&](int slot, int limit) {
    int at = t;
    for (int step = 0; step < limit; ++step) {
      const int next = around[at][slot];
      if (!same(next)) break;
      pool.push_back(next);
      at = next;
    }
  };
  if (across) {
    walk(kRight, width);
    walk(kLeft, width);
  }
  if (column) {
    walk(kDown, height);
    walk(kUp, height);
  }
  if (square) {
    const int squares[4][3] = {
        {kDownRight, kRight, kDown},
        {kDownLeft, kLeft, kDown},
        {kUpLeft, kLeft, kUp},
        {kUpRight, kRight, kUp},
    };
    for (const auto& cells : squares) {
      if (!(same(n[cells[0]]) && same(n[cells[1]]) && same(n[cells[2]]))) continue;
      for (int slot : cells) {
        const int cell = n[slot];
        if (std::find(pool.begin() + first, pool.end(), cell) == pool.end()) pool.push_back(cell);
      }
    }
  }
  return static_cast<uint32_t>(pool.size() - first);
}

// ============================================================================
// Special pieces
// ============================================================================

void HintSearch::addSpecialMoves(const BlockStruct& piece) {
  switch (piece.color) {
    case PieceKind::kColumnLine:
    case PieceKind::kRowLine:
      addLineMoves(piece);
      break;
    case PieceKind::kAirplane:
      addAirplaneMoves(piece);
      break;
    case PieceKind::kBomb:
      addBombMoves(piece);
      break;
    case PieceKind::kColourBomb:
      addColourBombMoves(piece);
      break;
    default:
      break;
  }
}

// Fills `out` with the cells the piece can act on and returns their number, at most five, so `out`
// needs room for five. Directions are 1 up, 2 down, 3 left, 4 right and 5 in place. The piece's
// own cell passes the same kind and overlay tests as a neighbour.
int HintSearch::specialTargets(const BlockStruct& piece, bool inPlace, bool needsCells, Target* out) const {
  const int g = piece.grid;
  if (g < 0) return 0;
  const std::array<int, 8>& n = (*neighbours)[g];
  const std::pair<int, int> order[5] = {{g, 5}, {n[kUp], 1}, {n[kLeft], 3}, {n[kDown], 2}, {n[kRight], 4}};
  int found = 0;
  for (int i = inPlace ? 0 : 1; i < 5; ++i) {
    const auto [t, direction] = order[i];
    if (t < 0) continue;
    if (needsCells && !(exists(t) && exists(g))) continue;
    const bool hasT = kindAt(t) != kMissing;
    const int targetKind = hasT ? kind[t] : 0;
    const int targetType = hasT ? type[t] : 0;
    // A moon piece is never a special piece's partner.
    if (targetKind < 0 || targetKind == PieceKind::kMoon || targetType > Overlay::kNone ||
        PieceKind::isObstacle(targetKind))
      continue;
    if (t != g && !level.canMoveStopBar(g, t)) continue;
    out[found++] = Target{t, direction, targetKind};
  }
  return found;
}

void HintSearch::addMove(int grid, int direction, uint64_t count, std::initializer_list<int> cells) {
  const uint32_t first = static_cast<uint32_t>(pool.size());
  pool.insert(pool.end(), cells);
  moves.push_back(Move{grid, direction, count, first, static_cast<uint32_t>(cells.size())});
}

void HintSearch::addLineMoves(const BlockStruct& piece) {
  const int g = piece.grid;
  if (g < 0 || width <= 0) return;
  // Entries per column and row are counted on first use and kept for later pieces. The extra row
  // leaves room for a last, partly filled one: 86 cells at width 9 give 10 rows.
  if (!linesCounted) {
    columnEntries.assign(static_cast<size_t>(width), 0);
    rowEntries.assign(kind.size() / static_cast<size_t>(width) + 1, 0);
    for (const BlockStruct& cell : board) {
      if (cell.grid < 0) continue;
      ++columnEntries[cell.grid % width];
      ++rowEntries[cell.grid / width];
    }
    linesCounted = true;
  }
  const uint64_t column = columnEntries[g % width];
  const uint64_t line = rowEntries[g / width];
  const uint64_t own = piece.color == PieceKind::kColumnLine ? column : line;
  Target targets[5];
  const int found = specialTargets(piece, true, true, targets);
  for (int i = 0; i < found; ++i) {
    // A line next to another line yields two moves in the same direction. With 9 entries in the
    // column and 8 in the row, a column line weighs 9 alone and 17 as a pair, so best() prefers
    // the pair.
    addMove(g, targets[i].direction, own, {g});
    if (targets[i].grid != g && PieceKind::isLine(targets[i].kind))
      addMove(g, targets[i].direction, column + line, {g});
  }
}

void HintSearch::addAirplaneMoves(const BlockStruct& piece) {
  const int g = piece.grid;
  Target targets[5];
  const int found = specialTargets(piece, true, true, targets);
  for (int i = 0; i < found; ++i) {
    const int t = targets[i].grid;
    const std::array<int, 8>& around = (*neighbours)[t];
    // One for the target plus one for each straight neighbour that exists: 5 inside a full board,
    // 3 in its corner.
    uint64_t weight = 1;
    for (int slot : {kUp, kDown, kLeft, kRight})
      if (around[slot] >= 0) ++weight;
    if (t == g)
      addMove(g, targets[i].direction, weight, {g});
    else
      addMove(g, targets[i].direction, weight, {g, t});
  }
}

// Counts the existing cells a blast around t reaches, without t itself. On a full 9 x 9 board one
// bomb gives 20 in the middle and 7 in a corner; two bombs give 36 and 12. The two-bomb case
// divides by width, which must be above 0.
uint64_t HintSearch::blastCells(int t, bool twoBombs) const {
  uint64_t weight = 0;
  if (twoBombs) {
    const int x = t % width, y = t / width;
    for (const auto& offset : kBigBlast) {
      const int cx = x + offset[0], cy = y + offset[1];
      if (cx >= 0 && cx < width && cy >= 0 && cy < height && exists(cy * width + cx)) ++weight;
    }
    return weight;
  }
  const std::array<int, 8>& around = (*neighbours)[t];
  for (int cell : around)
    if (cell >= 0) ++weight;
  // Two steps out, each only through the straight neighbour between.
  const std::pair<int, std::array<int, 3>> reach[4] = {
      {kUp, {kUpLeft, kUp, kUpRight}},
      {kLeft, {kLeft, kUpLeft, kDownLeft}},
      {kDown, {kDownLeft, kDown, kDownRight}},
      {kRight, {kUpRight, kRight, kDownRight}},
  };
  for (const auto& [via, slots] : reach) {
    if (around[via] < 0) continue;
    const std::array<int, 8>& outer = (*neighbours)[around[via]];
    for (int slot : slots)
      if (outer[slot] >= 0) ++weight;
  }
  return weight;
}

void HintSearch::addBombMoves(const BlockStruct& piece) {
  const int g = piece.grid;
  if (width <= 0) return;
  Target targets[5];
  const int found = specialTargets(piece, true, true, targets);
  for (int i = 0; i < found; ++i) {
    const int t = targets[i].grid;
    // The piece's own cell also holds a bomb, so without the t != g test setting it off in place
    // would count as a pair.
    const bool twoBombs = t != g && targets[i].kind == PieceKind::kBomb;
    if (t == g)
      addMove(g, targets[i].direction, blastCells(t, twoBombs), {g});
    else
      addMove(g, targets[i].direction, blastCells(t, twoBombs), {g, t});
  }
}

void HintSearch::addColourBombMoves(const BlockStruct& piece) {
  const int g = piece.grid;
  const uint64_t entries = board.size();
  // Stops at 0, since an unsigned difference would wrap to a huge weight on a tiny board.
  auto minus = [entries](uint64_t n) { return entries > n ? entries - n : 0; };
  Target targets[5];
  const int found = specialTargets(piece, false, false, targets);
  for (int i = 0; i < found; ++i) {
    uint64_t weight = 0;
    switch (targets[i].kind) {
      case PieceKind::kColumnLine:
      case PieceKind::kRowLine:
        weight = minus(2);
        break;
      case PieceKind::kAirplane:
        weight = minus(3);
        break;
      case PieceKind::kBomb:
        weight = minus(1);
        break;
      case PieceKind::kColourBomb:
        weight = entries;
        break;
      default:
        for (const BlockStruct& cell : board)
          if (cell.color == targets[i].kind) ++weight;
        break;
    }
    addMove(g, targets[i].direction, weight, {g, targets[i].grid});
  }
}

// ============================================================================
// One special piece's moves, for the board model's callers
// ============================================================================

HintStruct HintSearch::toHint(const Move& move) const {
  return HintStruct{move.grid, move.direction,
                    std::vector<int32_t>(pool.begin() + move.first, pool.begin() + move.first + move.size),
                    move.count};
}

// `from` must not exceed the number of moves, because the difference passed to reserve is
// unsigned.
std::vector<HintStruct> HintSearch::movesOf(size_t from) const {
  std::vector<HintStruct> result;
  result.reserve(moves.size() - from);
  for (size_t i = from; i < moves.size(); ++i) result.push_back(toHint(moves[i]));
  return result;
}

// Unlike findAll, this does not test the piece for an overlay first. A covered piece loses its
// in-place move in specialTargets but keeps the moves towards its neighbours; airplaneMoves and
// bombMoves behave alike.
std::vector<HintStruct> HintSearch::lineMoves(BlockStruct piece) {
  moves.clear();
  pool.clear();
  addLineMoves(piece);
  return movesOf(0);
}

std::vector<HintStruct> HintSearch::airplaneMoves(BlockStruct piece) {
  moves.clear();
  pool.clear();
  addAirplaneMoves(piece);
  return movesOf(0);
}

std::vector<HintStruct> HintSearch::bombMoves(BlockStruct piece) {
  moves.clear();
  pool.clear();
  addBombMoves(piece);
  return movesOf(0);
}

std::vector<HintStruct> HintSearch::colourBombMoves(BlockStruct piece) {
  moves.clear();
  pool.clear();
  addColourBombMoves(piece);
  return movesOf(0);
}

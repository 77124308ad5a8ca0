// The hint search against a plain reference: the same moves, in the same
// order, with the same weights and the same pick under one seed, over many
// random boards with holes, empty cells, overlays, obstacles, every special
// piece, moon pieces and stop bars.
//
// The reference is the search written as plainly as it reads: a lookup per
// call, a copy of the board for every trial swap and the model's own match
// query on it, the neighbour query for every cell it looks at.
#include <map>
#include <random>

#include "BoardTestSupport.h"
#include "board/HintSearch.h"
#include "board/LevelFeatures.h"
#include "board/PieceKinds.h"

namespace {

// Builds the expected hints straight from the rules so the fast search can be compared with it.
// candidates lists the moves in a fixed order and best picks one; the four public move functions
// are also compared one by one with the model's own. The order of the lists is part of the result,
// because the shuffle in best turns the same seed into the same pick only for equal lists.
class ReferenceHints {
 public:
  explicit ReferenceHints(const BlocksManager& model) : model(model) {}

  // Walks the board in entry order, not cell order. For each piece its special moves come first,
  // then the swaps that make a match. Pieces with an overlay (type above 0) or a kind above 99
  // offer nothing.
  std::vector<HintStruct> candidates(const std::vector<BlockStruct>& board) const {
    std::vector<HintStruct> result;
    const std::map<int, BlockStruct> cells = lookup(board);
    for (const BlockStruct& piece : board) {
      if (piece.type > 0 || piece.color > 99) continue;
      std::vector<HintStruct> special;
      if (piece.color == 10 || piece.color == 11) special = lineMoves(board, piece);
      if (piece.color == 20) special = airplaneMoves(board, piece);
      if (piece.color == 30) special = bombMoves(board, piece);
      if (piece.color == 50) special = colourBombMoves(board, piece);
      result.insert(result.end(), special.begin(), special.end());

      const std::vector<int> n = model.getGridNo(piece.grid, true);
      // Pairs of neighbour cell and direction code. The order 1, 2, 4, 3 differs from the 1, 3, 2,
      // 4 used in targets; both show in the compared lists, so neither can be changed alone.
      const std::pair<int, int> sides[4] = {{n[2], 1}, {n[3], 2}, {n[0], 4}, {n[1], 3}};
      for (auto [t, direction] : sides) {
        if (t == -1) continue;
        // A neighbour without an entry reads as a plain piece of kind 0, so a swap with it is
        // still tried.
        const BlockStruct other = entry(cells, t);
        if (other.type > 0 || other.color > 99) continue;
        if (!LevelFeatures::current().canMoveStopBar(piece.grid, t)) continue;
        std::vector<BlockStruct> copy = board;
        // Only the kinds change places; type and stage stay with their cells.
        for (BlockStruct& cell : copy) {
          if (cell.grid == t)
            cell.color = piece.color;
          else if (cell.grid == piece.grid)
            cell.color = other.color;
        }
        // Asks only for the match of the moved piece at its new cell. What the other piece
        // completes at the old cell is found when the outer loop reaches that piece's entry.
        std::vector<int> matched = model.getMatchSingle(copy, BlockStruct{t, piece.color, 0, 0});
        // The target cell itself does not count: if the query returns three cells including t, the
        // weight is 2.
        matched.erase(std::remove(matched.begin(), matched.end(), t), matched.end());
        if (!matched.empty()) result.push_back(HintStruct{piece.grid, direction, matched, matched.size()});
      }
    }
    return result;
  }

  // Takes the heaviest candidate. The comparison is strict, so among equal weights the first after
  // the shuffle wins, and a candidate of weight 0 is never taken. With nothing to choose, the
  // result keeps grid -1.
  HintStruct best(const std::vector<BlockStruct>& board) const {
    std::vector<HintStruct> all = candidates(board);
    BoardRandom::shuffle(all);
    HintStruct chosen{-1, 0, {}, 0};
    for (const HintStruct& hint : all)
      if (hint.count > chosen.count) chosen = hint;
    return chosen;
  }

  // Weighs a line piece by the entries in its own column (kind 10) or row (kind 11), counted at
  // its present cell and not at the target. On a board with all 81 entries that is 9, and 18 for
  // the pair of two line pieces.
  std::vector<HintStruct> lineMoves(const std::vector<BlockStruct>& board, BlockStruct piece) const {
    uint64_t column = 0, row = 0;
    for (const BlockStruct& cell : board) {
      // Without this, an entry at -1 would count for row 0, since -1 / 9 is 0 in C++.
      if (cell.grid < 0) continue;
      column += cell.grid % 9 == piece.grid % 9;
      row += cell.grid / 9 == piece.grid / 9;
    }
    const uint64_t own = piece.color == 10 ? column : row;
    std::vector<HintStruct> result;
    for (auto [t, direction, kind] : targets(board, piece, true, true)) {
      result.push_back(HintStruct{piece.grid, direction, {piece.grid}, own});
      // Swapping with another line piece adds a second, heavier hint after the plain one. The
      // in-place target has the piece's own kind, so it must be excluded here.
      if (t != piece.grid && (kind == 10 || kind == 11))
        result.push_back(HintStruct{piece.grid, direction, {piece.grid}, column + row});
    }
    return result;
  }

  // The weight is the target cell plus its existing straight neighbours: 5 with all four present,
  // 3 with two.
  std::vector<HintStruct> airplaneMoves(const std::vector<BlockStruct>& board, BlockStruct piece) const {
    std::vector<HintStruct> result;
    for (auto [t, direction, kind] : targets(board, piece, true, true)) {
      const std::vector<int> n = model.getGridNo(t, true);
      uint64_t weight = 1;
      for (int slot = 0; slot < 4; ++slot) weight += n[slot] != -1;
      std::vector<int> grids{piece.grid};
      if (t != piece.grid) grids.push_back(t);
      result.push_back(HintStruct{piece.grid, direction, grids, weight});
    }
    return result;
  }

  std::vector<HintStruct> bombMoves(const std::vector<BlockStruct>& board, BlockStruct piece) const {
    std::vector<HintStruct> result;
    for (auto [t, direction, kind] : targets(board, piece, true, true)) {
      const uint64_t weight = t != piece.grid && kind == 30 ? bigBlast(t) : blast(t);
      std::vector<int> grids{piece.grid};
      if (t != piece.grid) grids.push_back(t);
      result.push_back(HintStruct{piece.grid, direction, grids, weight});
    }
    return result;
  }

  // Kind 50 has no in-place move, and its targets need not be cells of the player's board. Special
  // targets are weighed by the number of entries, so with 81 entries a line piece gives 79, kind
  // 20 gives 78, kind 30 gives 80 and another 50 gives 81. Other targets weigh as many entries as
  // share their kind.
  std::vector<HintStruct> colourBombMoves(const std::vector<BlockStruct>& board, BlockStruct piece) const {
    const uint64_t entries = board.size();
    std::vector<HintStruct> result;
    for (auto [t, direction, kind] : targets(board, piece, false, false)) {
      uint64_t weight = 0;
      if (kind == 10 || kind == 11)
        weight = entries - 2;
      else if (kind == 20)
        weight = entries - 3;
      else if (kind == 30)
        weight = entries - 1;
      else if (kind == 50)
        weight = entries;
      else
        for (const BlockStruct& cell : board) weight += cell.color == kind;
      result.push_back(HintStruct{piece.grid, direction, {piece.grid, t}, weight});
    }
    return result;
  }

 private:
  struct Target {
    int grid;
    int direction;
    int kind;
  };

  // insert keeps the first entry if a cell occurs twice.
  static std::map<int, BlockStruct> lookup(const std::vector<BlockStruct>& board) {
    std::map<int, BlockStruct> cells;
    for (const BlockStruct& cell : board) cells.insert({cell.grid, cell});
    return cells;
  }

  static BlockStruct entry(const std::map<int, BlockStruct>& cells, int grid) {
    auto found = cells.find(grid);
    return found == cells.end() ? BlockStruct{grid, 0, 0, 0} : found->second;
  }

  // Reads the player's board in the model even while another board is searched. An empty cell
  // (type 0, colour -1) counts as existing, a hole (type -1) does not.
  bool playerCell(int grid) const {
    for (const BlockStruct& cell : model.getBlocks(false))
      if (cell.grid == grid && cell.type >= 0) return true;
    return false;
  }

  // Lists where a special piece can act. inPlace puts its own cell first with direction 5;
  // needsCells demands that both ends exist on the player's board.
  std::vector<Target> targets(const std::vector<BlockStruct>& board, BlockStruct piece, bool inPlace,
                              bool needsCells) const {
    const std::map<int, BlockStruct> cells = lookup(board);
    const std::vector<int> n = model.getGridNo(piece.grid, true);
    std::vector<std::pair<int, int>> order;
    if (inPlace) order.push_back({piece.grid, 5});
    order.insert(order.end(), {{n[2], 1}, {n[1], 3}, {n[3], 2}, {n[0], 4}});
    std::vector<Target> result;
    for (auto [t, direction] : order) {
      if (t < 0) continue;
      if (needsCells && !(playerCell(t) && playerCell(piece.grid))) continue;
      const BlockStruct target = entry(cells, t);
      // Rules out empty cells and holes, kind 90, overlays and kinds above 99. The in-place target
      // passes the same test, so a special piece under an overlay has no move there either.
      if (target.color < 0 || target.color == 90 || target.type > 0 || target.color > 99) continue;
      if (t != piece.grid && !LevelFeatures::current().canMoveStopBar(piece.grid, t)) continue;
      result.push_back({t, direction, target.color});
    }
    return result;
  }

  // The 5 x 5 square without its corners, each cell two steps out reached
  // through the straight neighbour between.
  uint64_t blast(int t) const {
    const std::vector<int> n = model.getGridNo(t, true);
    uint64_t weight = 0;
    for (int cell : n) weight += cell != -1;
    // right, left, up, down, down-right, up-right, up-left, down-left
    const std::pair<int, std::array<int, 3>> reach[4] = {
        {2, {6, 2, 5}}, {1, {1, 6, 7}}, {3, {7, 3, 4}}, {0, {5, 0, 4}}};
    for (const auto& [via, slots] : reach) {
      // When a straight neighbour is absent, the three cells reached through it are not counted.
      if (n[via] == -1) continue;
      const std::vector<int> outer = model.getGridNo(n[via], true);
      for (int slot : slots) weight += outer[slot] != -1;
    }
    return weight;
  }

  // The 5 x 5 square and the three middle cells of each side of the 7 x 7.
  uint64_t bigBlast(int t) const {
    // At most 24 + 12 = 36 cells. In the corner t = 0 it is 8 from the inner square and 4 from the
    // sides, 12 if all exist.
    uint64_t weight = 0;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const bool inner = std::abs(dx) <= 2 && std::abs(dy) <= 2;
        const bool side =
            (std::abs(dx) == 3 && std::abs(dy) <= 1) || (std::abs(dy) == 3 && std::abs(dx) <= 1);
        if ((dx == 0 && dy == 0) || !(inner || side)) continue;
        const int x = t % 9 + dx, y = t / 9 + dy;
        // x and y are checked separately, because a cell index alone would run over into the next
        // row.
        if (x >= 0 && x < 9 && y >= 0 && y < 9 && playerCell(y * 9 + x)) ++weight;
      }
    }
    return weight;
  }

  const BlocksManager& model;
};

// A random stage-like board: mostly beans of a few colours (so that many
// swaps match), and everything else a level may hold.
std::vector<BlockStruct> randomBoard(std::mt19937& random, int colours) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  const int others[] = {7, 8, 9, 10, 11, 12, 20, 30, 50, 63, 90, 101, 102, 103, 111, 112, 121, 122};
  std::vector<BlockStruct> cells;
  for (int grid = 0; grid < 81; ++grid) {
    BlockStruct cell{grid, pick(colours), 0, 0};
    const int roll = pick(100);
    // One roll splits the cells: 5% holes, 4% empty, 15% other kinds, and the remaining 76% keep
    // their colour.
    if (roll < 5) {
      cell = {grid, -1, -1, 0};  // a hole
    } else if (roll < 9) {
      cell.color = -1;  // waiting for a refill
    } else if (roll < 24) {
      cell.color = others[pick(static_cast<int>(std::size(others)))];
    }
    // Holes keep type -1, but an empty cell may get an overlay.
    if (cell.type == 0 && pick(100) < 10) {
      cell.type = 1 + pick(3);
      cell.stage = pick(3);
    }
    cells.push_back(cell);
  }
  return cells;
}

using HintReference = BoardTest;

TEST_F(HintReference, TheSearchFindsWhatThePlainSearchFinds) {
  ReferenceHints reference(*model);
  std::mt19937 random(4711);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  int withMoves = 0;
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    frames->resetLevel();
    const std::vector<BlockStruct> player = randomBoard(random, 3 + pick(4));
    model->setBlocks(player);
    const int bars = pick(12);
    for (int i = 0; i < bars; ++i) frames->setStopBar(pick(81), static_cast<MovePosition>(1 + pick(4)), true);

    // The player's board, or another board on the same cells (the rival's),
    // sometimes with entries missing or out of cell order.
    std::vector<BlockStruct> searched = player;
    const int variant = pick(4);
    if (variant >= 1) {
      std::vector<BlockStruct> other = randomBoard(random, 3 + pick(4));
      // Cells are replaced only where neither board has a hole, so the holes of the player's board
      // stay in place.
      for (size_t i = 0; i < searched.size(); ++i)
        if (searched[i].type >= 0 && other[i].type >= 0) searched[i] = other[i];
    }
    // The range of pick shrinks with the vector, so each erase stays within it.
    if (variant == 2)
      for (int i = 0; i < 6; ++i) searched.erase(searched.begin() + pick(static_cast<int>(searched.size())));
    if (variant == 3) std::shuffle(searched.begin(), searched.end(), random);

    const std::vector<HintStruct> expected = reference.candidates(searched);
    std::vector<bool> exists(81, false);
    for (const BlockStruct& cell : player) exists[cell.grid] = cell.type >= 0;
    HintSearch search(searched, 9, 9, exists, LevelFeatures::current());
    ASSERT_EQ(search.candidates(), expected);

    // The same pick under one seed, leaving the source where it leaves it.
    const uint64_t seed = random();
    engine::Random::seed(seed);
    const HintStruct fast = model->getHints(searched, variant != 0);
    // Drawing one more number shows whether both searches used up equally many random numbers,
    // which an equal pick alone would not prove.
    const uint32_t after = engine::Random::next32();
    engine::Random::seed(seed);
    ASSERT_EQ(fast, reference.best(searched));
    ASSERT_EQ(after, engine::Random::next32());
    withMoves += fast.grid >= 0;

    // Calls the special searches directly for every such piece, including those under overlays,
    // which candidates passes over.
    for (const BlockStruct& piece : searched) {
      if (piece.grid < 0) continue;
      if (PieceKind::isLine(piece.color)) {
        ASSERT_EQ(model->getHintSp4(searched, piece), reference.lineMoves(searched, piece));
      } else if (piece.color == 20) {
        ASSERT_EQ(model->getHintSpAirPlane(searched, piece), reference.airplaneMoves(searched, piece));
      } else if (piece.color == 30) {
        ASSERT_EQ(model->getHintSpBom(searched, piece), reference.bombMoves(searched, piece));
      } else if (piece.color == 50) {
        ASSERT_EQ(model->getHintSp5(searched, piece), reference.colourBombMoves(searched, piece));
      }
    }
  }
  // The boards are meant to offer moves most of the time.
  EXPECT_GT(withMoves, 1000);
}

}  // namespace

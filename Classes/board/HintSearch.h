#pragma once
// HintSearch: one run of the hint search over one board, for the board model.
//
// Every legal move of the board is found in a fixed order: for each entry of
// the board list, the moves of a special piece first (line pieces, airplanes,
// bombs, colour bombs), then its swaps with the up, down, right and left
// neighbours that make a match. The best one is picked after a random
// reordering, so that equal moves split evenly.
//
// The rival plays a move found here every few seconds and the player's board
// asks for one after every settle, so the search works on flat per-cell
// tables built once per run: piece kinds, neighbour lists, and a trial swap
// made and undone in place. Candidates keep their cells in one shared pool
// until the chosen one is handed out.
//
// Neighbours are existing cells of the player's board, whichever
// board is searched; stop bars come from the level. An index that the board
// list lacks reads as a plain piece of kind 0 where a move needs its entry.
// The search changes nothing it is given. Engine thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "board/BlockStruct.h"
#include "board/HintStruct.h"

class LevelFeatures;

class HintSearch {
 public:
  using Neighbours = std::array<int, 8>;

  // `width` x `height` cells; `cells[cell]` is true where the player's board
  // holds a cell that is no hole. `around[cell]`, when given, lists the
  // existing neighbours of each cell in the board model's order (right, left,
  // up, down, down-right, up-right, up-left, down-left; -1 none); without it,
  // or when the board holds cells past its end, the search lists them itself.
  HintSearch(const std::vector<BlockStruct>& board, int width, int height, const std::vector<bool>& cells,
             const LevelFeatures& level, const std::vector<Neighbours>* around = nullptr);

  // Every move, in the order they are found.
  std::vector<HintStruct> candidates();
  // The heaviest move, ties broken at random (one fresh generator per call);
  // {-1, 0, {}, 0} when there is none.
  HintStruct best();

  // The moves of one special piece: a line piece (10, 11), an airplane (20),
  // a bomb (30), a colour bomb (50).
  std::vector<HintStruct> lineMoves(BlockStruct piece);
  std::vector<HintStruct> airplaneMoves(BlockStruct piece);
  std::vector<HintStruct> bombMoves(BlockStruct piece);
  std::vector<HintStruct> colourBombMoves(BlockStruct piece);

 private:
  struct Move {
    int32_t grid;
    int32_t direction;
    uint64_t count;
    uint32_t first;  // cells in `pool`
    uint32_t size;
  };
  struct Target {
    int grid;
    int direction;
    int kind;
  };

  bool exists(int cell) const {
    return cell >= 0 && cell < static_cast<int>(existing.size()) && existing[cell];
  }
  // The kind at a cell, or kMissing when the board list has no entry there.
  int kindAt(int cell) const;
  void findAll();
  void addSpecialMoves(const BlockStruct& piece);
  void addLineMoves(const BlockStruct& piece);
  void addAirplaneMoves(const BlockStruct& piece);
  void addBombMoves(const BlockStruct& piece);
  void addColourBombMoves(const BlockStruct& piece);
  void addSwaps(const BlockStruct& piece);
  // The usable partners of a special piece, in the order up, left, down,
  // right (after its own cell when it can go off in place); `needsCells`
  // asks that both cells exist on the player's board.
  int specialTargets(const BlockStruct& piece, bool inPlace, bool needsCells, Target* out) const;
  // Cells a piece of `kind` matches at `cell`, without `cell` itself.
  uint32_t matchAt(int cell, int kind);
  uint64_t blastCells(int target, bool twoBombs) const;
  void addMove(int grid, int direction, uint64_t count, std::initializer_list<int> cells);
  HintStruct toHint(const Move& move) const;
  std::vector<HintStruct> movesOf(size_t from) const;

  const std::vector<BlockStruct>& board;
  const std::vector<bool>& existing;
  const LevelFeatures& level;
  int width;
  int height;
  std::vector<int> kind;                      // per cell, first entry wins
  std::vector<int> type;                      // per cell
  const std::vector<Neighbours>* neighbours;  // per cell, existing only
  std::vector<Neighbours> ownNeighbours;
  std::vector<uint64_t> columnEntries;  // entries per column
  std::vector<uint64_t> rowEntries;     // entries per row
  bool linesCounted = false;
  std::vector<Move> moves;
  std::vector<int> pool;
};

#pragma once
// SpecialRules: the cell walks of the special pieces, without the screen:
// which cells a line, a bomb or a bomb with a line reaches, what a blast
// does to a special piece it catches, where an airplane flies and which
// colour a colour bomb takes. The play scene carries them out on its pieces.
//
// Blast tables are walked from the centre by neighbour steps without the
// existence test: a cell off the board is -1, a hole keeps its index (the
// hit passes it over). Line scans only list cells that hold a piece.

#include <array>
#include <vector>

#include "board/BlockStruct.h"
#include "board/GoalRules.h"

class BlocksManager;

class SpecialRules {
 public:
  // A column (kind 10) or row (kind 11) blast from `cell`: the cells holding
  // a piece, from the top (left) to the bottom (right), without `cell`
  // itself. Each direction stops after a wall piece (kinds 111 and 112).
  static std::vector<int> columnCells(const BlocksManager& model, int cell, bool rival);
  static std::vector<int> rowCells(const BlocksManager& model, int cell, bool rival);

  // A bomb: the 5 x 5 square without its corners, 20 cells in hit order.
  static std::vector<int> singleBlast(int centre);
  // Two bombs: the 5 x 5 square and the middle three cells of each side of
  // the 7 x 7 square, 36 cells in hit order.
  static std::vector<int> bigBlast(int centre);

  // A bomb with a line piece: three columns and three rows through `centre`.
  struct ThreeLines {
    // The column scans of the centre, its left and its right neighbour,
    // then the row scans of the centre, its upper and its lower neighbour;
    // a cell two scans reach is listed twice.
    std::vector<int> cells;
    // Where the beams start: centre, left, right (columns) and centre, up,
    // down (rows); -1 for a neighbour off the board.
    std::array<int, 3> columns;
    std::array<int, 3> rows;
  };
  static ThreeLines threeLines(const BlocksManager& model, int centre, bool rival);

  // What a blast does to the piece it catches.
  enum class Caught {
    Nothing,     // an empty cell or a hole
    Hit,         // one hit: a plain piece, an overlay, an obstacle, a cross
    Column,      // a column line goes off
    Row,         // a row line goes off
    Airplane,    // the airplane takes off
    Bomb,        // the bomb goes off
    ColourBomb,  // the colour bomb goes off alone
  };
  static Caught caught(BlockStruct cell);

  // The airplane's target among `cells` (the board in the order to try, the
  // first of equal priority wins), never one of `excluded`: below a moon
  // piece while the moon goal needs pieces, else the pieces of the goal in
  // use, then overlays, obstacles, collectibles, beans and last the special
  // pieces. -1 when no cell qualifies.
  static int advanceGrid(const BlocksManager& model, const std::vector<BlockStruct>& cells,
                         const std::vector<int>& excluded, const GoalRules::Goals& goals,
                         const GoalRules::Counts& counts);
  // The same over the board in a random order.
  static int advanceGrid(const BlocksManager& model, bool rival, const std::vector<int>& excluded,
                         const GoalRules::Goals& goals, const GoalRules::Counts& counts);

  // The colour bomb's colour: the kind of the first piece of `cells` whose
  // kind lies in 0..maxTile; 0 when there is none.
  static int targetColour(const std::vector<BlockStruct>& cells, int maxTile);
  // The same over the board in a random order.
  static int targetColour(const BlocksManager& model, bool rival);
};

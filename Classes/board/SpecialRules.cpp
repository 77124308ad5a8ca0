/*
 * Works out which cells special pieces reach and what they aim at, without changing the model.
 * Bombs map a fixed offset table onto the board, while lines walk cell by cell through scan() and
 * look at the pieces on the way; threeLines() joins both by running line scans from the neighbours
 * of its centre. The airplane and colour bomb choices each have a deterministic form over a given
 * cell order and a form that shuffles the board first and then calls it.
 */
#include "board/SpecialRules.h"

#include <algorithm>
#include <map>
#include <utility>

#include "board/BlocksManager.h"
#include "board/BoardGeometry.h"
#include "board/BoardRandom.h"
#include "board/PieceKinds.h"

namespace {

using Offset = std::pair<int, int>;  // (dx, dy): columns right, rows down

// The order of the entries is the order of the hits, so sorting the table would change how a blast
// plays out.
constexpr Offset kSingle[] = {{0, -1}, {-1, 0},  {0, 1},  {1, 0},  {1, -1}, {1, 1},   {-1, -1},
                              {-1, 1}, {-1, -2}, {0, -2}, {1, -2}, {-2, 0}, {-2, -1}, {-2, 1},
                              {-1, 2}, {0, 2},   {1, 2},  {2, -1}, {2, 0},  {2, 1}};

constexpr Offset kBig[] = {{0, -1},  {-1, 0}, {0, 1},   {1, 0},   {1, -1}, {1, 1},  {-1, -1}, {-1, 1},
                           {-1, -3}, {0, -3}, {1, -3},  {-1, -2}, {0, -2}, {1, -2}, {-3, 0},  {-3, -1},
                           {-3, 1},  {-2, 0}, {-2, -1}, {-2, 1},  {-1, 2}, {0, 2},  {1, 2},   {-1, 3},
                           {0, 3},   {1, 3},  {3, -1},  {3, 0},   {3, 1},  {2, -1}, {2, 0},   {2, 1},
                           {2, -2},  {2, 2},  {-2, -2}, {-2, 2}};

// Chained neighbour steps inside a rectangle reach the offset cell exactly
// when it lies on the board, so the walk is a bounds test.
int offsetCell(int centre, Offset offset) {
  if (centre < 0) return -1;
  const int x = centre % BoardGeometry::kWidth + offset.first;
  const int y = centre / BoardGeometry::kWidth + offset.second;
  // Column and row are checked apart because a bare index sum would wrap: cell 0 with offset (-1,
  // 1) would land at the end of row 0, but x = -1 gives -1 here.
  if (x < 0 || x >= BoardGeometry::kWidth || y < 0 || y >= BoardGeometry::kHeight) return -1;
  return y * BoardGeometry::kWidth + x;
}

template <size_t N>
std::vector<int> blast(int centre, const Offset (&table)[N]) {
  std::vector<int> cells;
  cells.reserve(N);
  // Cells off the board stay in the list as -1, so the result has N entries and entry i belongs to
  // offset i; callers must skip the -1 entries.
  for (const Offset& offset : table) cells.push_back(offsetCell(centre, offset));
  return cells;
}

bool isWall(int kind) { return kind == 111 || kind == 112; }

// One direction of a scan: visits cells while `next` stays on the line, lists
// those holding a piece and stops after a wall.
template <typename Next, typename OnLine, typename Add>
void scan(const BlocksManager& model, bool rival, int cell, Next next, OnLine onLine, Add add) {
  for (int c = next(cell); onLine(c); c = next(c)) {
    const int kind = model.getBlock(c, rival).color;
    // An empty cell is passed over without ending the scan, so a line reaches pieces beyond a gap.
    if (kind < 0) continue;
    add(c);
    // The wall is added before the break, so it takes the hit itself and shields what lies behind
    // it.
    if (isWall(kind)) break;
  }
}

bool contains(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

std::vector<int> SpecialRules::columnCells(const BlocksManager& model, int cell, bool rival) {
  std::vector<int> cells;
  if (cell < 0) return cells;
  const int column = model.getRowNum(cell);
  const int last = BoardGeometry::kCells - 1;
  // This scan moves away from the cell, so each find goes to the front to keep the list top to
  // bottom. Despite its name, getRowNum gives the number that cells of one column share.
  scan(
      model, rival, cell, [](int c) { return c - BoardGeometry::kWidth; },
      [&](int c) { return c >= 0 && model.getRowNum(c) == column; },
      [&](int c) { cells.insert(cells.begin(), c); });
  scan(
      model, rival, cell, [](int c) { return c + BoardGeometry::kWidth; }, [&](int c) { return c <= last; },
      [&](int c) { cells.push_back(c); });
  return cells;
}

std::vector<int> SpecialRules::rowCells(const BlocksManager& model, int cell, bool rival) {
  std::vector<int> cells;
  if (cell < 0) return cells;
  const int line = model.getColNum(cell);
  // The c >= 0 test must come first, so that getColNum is not asked about -1 when the scan steps
  // left from cell 0.
  scan(
      model, rival, cell, [](int c) { return c - 1; },
      [&](int c) { return c >= 0 && model.getColNum(c) == line; },
      [&](int c) { cells.insert(cells.begin(), c); });
  // Only the change of line number ends this scan, so getColNum must give another number for the
  // index after the row's end, even past the last cell.
  scan(
      model, rival, cell, [](int c) { return c + 1; }, [&](int c) { return model.getColNum(c) == line; },
      [&](int c) { cells.push_back(c); });
  return cells;
}

std::vector<int> SpecialRules::singleBlast(int centre) { return blast(centre, kSingle); }

std::vector<int> SpecialRules::bigBlast(int centre) { return blast(centre, kBig); }

SpecialRules::ThreeLines SpecialRules::threeLines(const BlocksManager& model, int centre, bool rival) {
  ThreeLines lines;
  const int left = offsetCell(centre, {-1, 0});
  const int right = offsetCell(centre, {1, 0});
  const int up = offsetCell(centre, {0, -1});
  const int down = offsetCell(centre, {0, 1});
  lines.columns = {centre, left, right};
  lines.rows = {centre, up, down};
  // A neighbour off the board is -1 and adds nothing, as the scans return an empty list for it.
  // The centre is not in `cells` either: its own column and row are scanned only from the centre,
  // which leaves it out.
  for (int c : lines.columns) {
    const std::vector<int> scanned = columnCells(model, c, rival);
    lines.cells.insert(lines.cells.end(), scanned.begin(), scanned.end());
  }
  for (int c : lines.rows) {
    const std::vector<int> scanned = rowCells(model, c, rival);
    lines.cells.insert(lines.cells.end(), scanned.begin(), scanned.end());
  }
  return lines;
}

SpecialRules::Caught SpecialRules::caught(BlockStruct cell) {
  // The overlay test comes first, so a bomb under an overlay level takes a plain hit and does not
  // go off.
  if (cell.stage >= 1) return Caught::Hit;
  switch (cell.color) {
    case PieceKind::kColumnLine:
      return Caught::Column;
    case PieceKind::kRowLine:
      return Caught::Row;
    case PieceKind::kAirplane:
      return Caught::Airplane;
    case PieceKind::kBomb:
      return Caught::Bomb;
    case PieceKind::kColourBomb:
      return Caught::ColourBomb;
    default:
      return cell.color < 0 ? Caught::Nothing : Caught::Hit;
  }
}

int SpecialRules::advanceGrid(const BlocksManager& model, const std::vector<BlockStruct>& cells,
                              const std::vector<int>& excluded, const GoalRules::Goals& goals,
                              const GoalRules::Counts& counts) {
  std::map<int, int> kindAt;
  // emplace keeps the first entry when a grid occurs twice.
  for (const BlockStruct& cell : cells) kindAt.emplace(cell.grid, cell.color);
  auto kindOf = [&](int grid) {
    auto found = kindAt.find(grid);
    return found == kindAt.end() ? PieceKind::kNone : found->second;
  };

  const int remaining1 = goals[1].num - counts[1];
  const int goal1 = goals[1].kind;

  // Moon pieces leave through the bottom: clear the way below one.
  if (goal1 == PieceKind::kMoon && remaining1 > 0) {
    // Only the first moon in the order of `cells` is tried; if nothing below it qualifies, the
    // general choice further down decides.
    auto moon = std::find_if(cells.begin(), cells.end(),
                             [](const BlockStruct& cell) { return cell.color == PieceKind::kMoon; });
    if (moon != cells.end()) {
      int at = moon->grid;
      for (int step = 0; step < BoardGeometry::kHeight; ++step) {
        at = model.getGridNo(at, true)[BoardGeometry::kDown];
        if (at < 0) break;
        const int kind = kindOf(at);
        // Kinds 10 to 99 are passed over, as are empty cells, and the walk goes on below them.
        const bool target = (kind >= 0 && kind <= PieceKind::kCollectible) || kind > 99;
        if (target && !contains(excluded, at)) return at;
      }
    }
  }

  // Goal 1 leads while it still needs pieces, then goal 0 takes over. A moon goal is handled
  // above, so here it also gives way to goal 0.
  const bool useGoal1 = remaining1 >= 1 && goal1 != PieceKind::kMoon;
  const int goalKind = useGoal1 ? goal1 : goals[0].kind;
  const int goalLeft = useGoal1 ? remaining1 : goals[0].num - counts[0];

  auto priority = [&](const BlockStruct& cell) {
    const int kind = cell.color;
    // An obstacle goal covers three kinds in a row: goal 101 also accepts 102 and 103. Once the
    // goal is met, its pieces fall back to their ordinary priority below.
    if (goalLeft >= 1 && (kind == goalKind || (goalKind >= 101 && kind >= goalKind && kind <= goalKind + 2)))
      return 10;
    if (cell.stage >= 1 && kind >= 0) return 30;
    if (kind >= 101) return 40;
    if (kind == PieceKind::kCollectible) return 50;
    if (kind >= 0 && kind <= PieceKind::kRandomColour) return 60;
    if (kind >= PieceKind::kColumnLine && kind <= 99) return 80;
    return 0;  // kind 100 and empty cells are never targets
  };

  int best = -1;
  int bestPriority = 0;
  for (const BlockStruct& cell : cells) {
    if (contains(excluded, cell.grid)) continue;
    const int p = priority(cell);
    // Lower numbers win, and the strict comparison keeps the earliest of equals: priorities 60,
    // 30, 30 pick the second cell.
    if (p != 0 && (best < 0 || p < bestPriority)) {
      best = cell.grid;
      bestPriority = p;
    }
  }
  return best;
}

int SpecialRules::advanceGrid(const BlocksManager& model, bool rival, const std::vector<int>& excluded,
                              const GoalRules::Goals& goals, const GoalRules::Counts& counts) {
  std::vector<BlockStruct> cells = model.getBlocks(rival);
  // Shuffles a local copy, so the model keeps its order; as the first of equals wins, this makes
  // ties random.
  BoardRandom::shuffle(cells);
  return advanceGrid(model, cells, excluded, goals, counts);
}

int SpecialRules::targetColour(const std::vector<BlockStruct>& cells, int maxTile) {
  for (const BlockStruct& cell : cells)
    if (cell.color >= 0 && cell.color <= maxTile) return cell.color;
  // 0 is also a real colour, so a caller cannot tell from it that nothing was found.
  return 0;
}

int SpecialRules::targetColour(const BlocksManager& model, bool rival) {
  std::vector<BlockStruct> cells = model.getBlocks(rival);
  // Cells are shuffled, not colours, so a colour with more pieces has more chances to come first.
  BoardRandom::shuffle(cells);
  return targetColour(cells, model.getMaxTile());
}

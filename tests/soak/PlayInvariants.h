#pragma once
// PlayInvariants: what must hold on a play scene between two moves, for
// soaks that play many stages. Each check returns the faults it found, one
// line each, empty when all is well.
//
//   soak::PlayInvariants checks(puzzle);
//   ... a move ...
//   for (const std::string& f : checks.pieces(false)) ...   // a board at rest
//   for (const std::string& f : checks.goals(continued)) ...
//   ... the stage over, the scene gone ...
//   for (const std::string& f : soak::PlayInvariants::saveStore()) ...
//
// Engine thread only.

#include <array>
#include <set>
#include <string>
#include <vector>

class Puzzle;

namespace soak {

class PlayInvariants {
 public:
  explicit PlayInvariants(const Puzzle* puzzle);

  // Whether a board has come to rest: no busy cell, no piece swapping,
  // bumping, falling or warping, no fall pass waiting and no match left. Only a board at rest is checked for
  // its pieces.
  static bool atRest(const Puzzle* puzzle, bool rival);

  // The pieces of a board in step with the board model: exactly one piece
  // node per cell that holds a piece and none on a cell without one, each
  // piece's record equal to the model's cell and the piece on its cell's
  // place; no piece node on a tag outside the board.
  std::vector<std::string> pieces(bool rival) const;

  // The goal counts of both sides never fall within a stage. A continue
  // gives the rival back part of its goal, so after one (`continued`) the
  // rival's counts are only taken as the new floor.
  std::vector<std::string> goals(bool continued);

  // The save database read afresh by a new store holds what the store had
  // in memory, but for the keys in `changedSince` (values that something
  // after the last save has changed on purpose). Destroys and recreates the
  // store.
  static std::vector<std::string> saveStore(const std::set<std::string>& changedSince = {});

 private:
  const Puzzle* puzzle_;
  std::array<int, 2> player_{};
  std::array<int, 2> rival_{};
};

}  // namespace soak

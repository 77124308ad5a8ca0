/*
 * Answers the rival's timing and move questions from the arguments alone: target() turns a hint's
 * direction into a cell, play() picks how the move is carried out.
 */
#include "board/RivalRules.h"

#include "board/BoardGeometry.h"
#include "board/PieceKinds.h"

namespace {

// Rivals 3 to 12 in turn; every other rival gives a whole second.
constexpr float kBonus[] = {0.9f, 0.8f, 0.8f, 0.8f, 0.7f, 0.7f, 0.7f, 0.6f, 0.6f, 0.6f};
constexpr double kBonusText[] = {0.9, 0.8, 0.8, 0.8, 0.7, 0.7, 0.7, 0.6, 0.6, 0.6};
// These bounds must span exactly the ten entries of both tables: rival 7 reads index 4, which is
// 0.7.
constexpr int kFirstRival = 3;
constexpr int kLastRival = 12;

}  // namespace

float RivalRules::plusWaitTime(int number) {
  return number >= kFirstRival && number <= kLastRival ? kBonus[number - kFirstRival] : 1.0f;
}

double RivalRules::plusWaitTimeText(int number) {
  return number >= kFirstRival && number <= kLastRival ? kBonusText[number - kFirstRival] : 1.0;
}

int RivalRules::target(int cell, int direction, const std::vector<int>& neighbours) {
  using enum BoardGeometry::Neighbour;
  // A list too short for the slot reads as no neighbour.
  auto at = [&](int slot) { return slot < static_cast<int>(neighbours.size()) ? neighbours[slot] : -1; };
  switch (direction) {
    case 1:
      return at(kUp);
    case 2:
      return at(kDown);
    case 3:
      return at(kLeft);
    case 4:
      return at(kRight);
    case 5:
      return cell;
    default:
      return -1;
  }
}

RivalRules::Play RivalRules::play(const HintStruct& move, int kind, bool pieceAtTarget) {
  if (move.grid < 0) return Play::Shuffle;
  // Tested before pieceAtTarget, because direction 5 targets the piece's own cell, which could
  // otherwise read as a swap.
  if (move.direction == 5 &&
      (PieceKind::isLine(kind) || kind == PieceKind::kAirplane || kind == PieceKind::kBomb))
    return Play::InPlace;
  return pieceAtTarget ? Play::Swap : Play::IntoEmpty;
}

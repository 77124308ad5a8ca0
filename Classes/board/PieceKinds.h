#pragma once
// What the numbers in a cell mean: the piece kinds (`BlockStruct::color`), the
// overlays (`BlockStruct::type`) and the sides of a cell with the stop-bar
// string that the level database keeps for them. The board rules, the pieces,
// the level editor and the level compiler all read them from here.

#include <string>
#include <string_view>
#include <vector>

#include "board/MovePosition.h"

namespace PieceKind {

constexpr int kNone = -1;  // no piece: removed, waiting for a refill
constexpr int kFirstColour = 0;
constexpr int kLastColour = 6;
constexpr int kColours = kLastColour + 1;
constexpr int kCaptive = 7;       // never starts a match; leaves once its overlay is gone
constexpr int kRandomColour = 8;  // level files only: a colour drawn when the level loads
constexpr int kCollectible = 9;
constexpr int kColumnLine = 10;  // clears its column
constexpr int kRowLine = 11;     // clears its row
constexpr int kCross = 12;       // both lines
constexpr int kAirplane = 20;
constexpr int kBomb = 30;
constexpr int kColourBomb = 50;
constexpr int kBonusTurn = 63;
constexpr int kMoon = 90;  // leaves only on a moon exit
// Obstacles: 100 + 10 x family + hits left, so 103 takes three hits.
constexpr int kFirstObstacle = 100;

constexpr bool isColour(int kind) { return kind >= kFirstColour && kind <= kLastColour; }
// The kinds a match is made of: the colours, captives and unresolved random colours.
constexpr bool isMatchKind(int kind) { return kind >= kFirstColour && kind <= kRandomColour; }
// What a match earns and a swap can set off; the cross is not among them.
constexpr bool isSpecial(int kind) {
  return kind == kColumnLine || kind == kRowLine || kind == kAirplane || kind == kBomb || kind == kColourBomb;
}
constexpr bool isLine(int kind) { return kind == kColumnLine || kind == kRowLine; }
constexpr bool isObstacle(int kind) { return kind >= kFirstObstacle; }
constexpr int obstacleHits(int kind) { return kind % 10; }
// The obstacles the game draws and a level may hold; they stand still.
constexpr bool isKnownObstacle(int kind) {
  switch (kind) {
    case 101:
    case 102:
    case 103:
    case 111:
    case 112:
    case 121:
    case 122:
      return true;
    default:
      return false;
  }
}

}  // namespace PieceKind

namespace Overlay {

constexpr int kNoCell = -1;  // a hole
constexpr int kNone = 0;
constexpr int kChain = 1;
constexpr int kFrozen = 2;
constexpr int kJelly = 3;

}  // namespace Overlay

namespace StopBar {

// A cell's bars as "up_right_down_left", "1" for a bar.
constexpr const char* kNone = "0_0_0_0";
constexpr MovePosition kSides[4] = {MovePositionUp, MovePositionRight, MovePositionDown, MovePositionLeft};

// Index of a side in the string; -1 for anything but the four sides.
constexpr int part(MovePosition side) {
  switch (side) {
    case MovePositionUp:
      return 0;
    case MovePositionRight:
      return 1;
    case MovePositionDown:
      return 2;
    case MovePositionLeft:
      return 3;
    default:
      return -1;
  }
}

inline std::vector<std::string> split(std::string_view bars) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = bars.find('_', start);
    parts.emplace_back(
        bars.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// A damaged string with fewer parts has no bar on the missing sides.
inline bool has(std::string_view bars, MovePosition side) {
  const int at = part(side);
  if (at < 0) return false;
  const std::vector<std::string> parts = split(bars);
  return at < static_cast<int>(parts.size()) && parts[at] == "1";
}

// `bars` with the side's bar put on or taken off; missing parts read "0", and
// anything but the four sides leaves the string as it is.
inline std::string with(std::string_view bars, MovePosition side, bool on) {
  const int at = part(side);
  if (at < 0) return std::string(bars);
  std::vector<std::string> parts = split(bars);
  while (parts.size() < 4) parts.push_back("0");
  parts[at] = on ? "1" : "0";
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '_';
    joined += parts[i];
  }
  return joined;
}

}  // namespace StopBar

/*
 * Keeps the rules of one level: goals in two lists, and moon exits, warps and stop bars in tables
 * with one entry per cell. resetLevel puts the tables back to their full size and neutral values,
 * and the constructor runs it first, so a new instance can be queried at once. Getters answer a
 * bad index with a neutral value, and the per-cell setters ignore it. The swap test canMoveStopBar
 * combines the bar strings with neighbours taken from BlocksManager.
 */
#include "FrameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BlocksManager.h"

namespace {

FrameManager* instance = nullptr;

constexpr const char* kNoBars = "0_0_0_0";

bool validCell(int cell) { return cell >= 0 && cell < FrameManager::kCells; }

// Part index of a side in "up_right_down_left"; -1 for no side.
int sidePart(MovePosition side) {
  switch (side) {
    case MovePositionUp: return 0;
    case MovePositionRight: return 1;
    case MovePositionDown: return 2;
    case MovePositionLeft: return 3;
    default: return -1;
  }
}

// Empty pieces are kept, so "1__0" gives "1", "" and "0", and an empty text gives one empty part
// rather than none.
std::vector<std::string> splitParts(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find('_', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

FrameManager* FrameManager::getInstance() {
  if (!instance) instance = new FrameManager();
  return instance;
}

void FrameManager::destroyInstance() {
  delete instance;
  instance = nullptr;
}

FrameManager::FrameManager() {
  resetLevel();
  countStageFiles();
}

void FrameManager::resetLevel() {
  vConditionsColor.clear();
  vConditionsNum.clear();
  moonExits.assign(kCells, false);
  stopBars.assign(kCells, kNoBars);
  maxTile = 3;
  maxTurn = 20;
  blocks.clear();
  warps.fill(-1);
}

// ============================================================================
// Goals, moon exits, warps
// ============================================================================

int FrameManager::getVConditionsColor(int i) const {
  return i >= 0 && i < static_cast<int>(vConditionsColor.size()) ? vConditionsColor[i] : -1;
}

int FrameManager::getVConditionsNum(int i) const {
  return i >= 0 && i < static_cast<int>(vConditionsNum.size()) ? vConditionsNum[i] : -1;
}

namespace {

// A negative value removes an existing entry and moves the later ones down by one, so indices held
// by a caller shift. An index outside the list appends, whatever its number: on a list of two,
// writing 3 at index 7 makes it entry 2.
void setGoalEntry(std::vector<int>& list, int i, int value) {
  const bool exists = i >= 0 && i < static_cast<int>(list.size());
  if (value < 0 && exists) {
    list.erase(list.begin() + i);
  } else if (exists) {
    list[i] = value;
  } else {
    list.push_back(value);
  }
}

}  // namespace

void FrameManager::setVConditionsColor(int i, int value) { setGoalEntry(vConditionsColor, i, value); }

void FrameManager::setVConditionsNum(int i, int value) { setGoalEntry(vConditionsNum, i, value); }

bool FrameManager::getMoonExit(int cell) const {
  return validCell(cell) && cell < static_cast<int>(moonExits.size()) && moonExits[cell];
}

void FrameManager::setMoonExit(int cell, bool on) {
  if (validCell(cell) && cell < static_cast<int>(moonExits.size())) moonExits[cell] = on;
}

int FrameManager::getWarp(int cell) const { return validCell(cell) ? warps[cell] : -1; }

void FrameManager::setWarp(int cell, int target) {
  if (validCell(cell)) warps[cell] = target;
}

bool FrameManager::isWarpExit(int cell) const {
  // Unused warps hold -1, so without the sign test a cell of -1 would be found and reported as an
  // exit.
  return std::find(warps.begin(), warps.end(), cell) != warps.end() && cell >= 0;
}

// ============================================================================
// Stop bars
// ============================================================================

std::string FrameManager::getStopBar(int cell) const {
  return validCell(cell) && cell < static_cast<int>(stopBars.size()) ? stopBars[cell] : kNoBars;
}

bool FrameManager::isVisibleStopBar(int cell, MovePosition side) const {
  const int part = sidePart(side);
  if (part < 0 || !validCell(cell) || cell >= static_cast<int>(stopBars.size())) return false;
  // A damaged string with fewer parts has no bar on the missing sides.
  const std::vector<std::string> parts = splitParts(stopBars[cell]);
  return part < static_cast<int>(parts.size()) && parts[part] == "1";
}

void FrameManager::setStopBar(int cell, MovePosition side, bool on) {
  if (!validCell(cell) || cell >= static_cast<int>(stopBars.size())) return;
  const int part = sidePart(side);
  if (part < 0) return;
  // Only the chosen part changes: switching on the right side of "0_0_0_0" gives "0_1_0_0". Short
  // strings are padded to four parts first, which keeps the index below in range.
  std::vector<std::string> parts = splitParts(stopBars[cell]);
  while (parts.size() < 4) parts.push_back("0");
  parts[part] = std::string(1, on ? '1' : '0');
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '_';
    joined += parts[i];
  }
  stopBars[cell] = joined;
}

// A bar belongs to one cell's side but stops movement both ways, hence the two calls: a bar on the
// right of cell 10 refuses 10 to 11 and also 11 to 10. Two valid cells that are not neighbours
// share no side, so the answer for them is true and adjacency has to be tested elsewhere.
bool FrameManager::canMoveStopBar(int a, int b) const {
  BlocksManager* model = BlocksManager::getInstance();
  auto blocks = [&](int cell, int other) {
    if (!validCell(cell)) return false;
    const std::vector<int> n = model->getGridNo(cell, true);
    // getGridNo slots: right 0, left 1, up 2, down 3.
    const std::pair<MovePosition, int> sides[4] = {
        {MovePositionUp, n[2]}, {MovePositionRight, n[0]}, {MovePositionDown, n[3]}, {MovePositionLeft, n[1]}};
    for (auto [side, neighbour] : sides)
      if (isVisibleStopBar(cell, side) && neighbour == other) return true;
    return false;
  };
  return !blocks(a, b) && !blocks(b, a);
}

// ============================================================================
// Files and database
// ============================================================================

void FrameManager::countStageFiles() {}

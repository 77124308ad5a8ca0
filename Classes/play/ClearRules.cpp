/*
 * Answers questions about a won stage from the arguments alone; no state is shared, so calls need
 * no order.
 */
#include "play/ClearRules.h"

#include "board/PieceKinds.h"

bool ClearRules::isSweepSpecial(int kind) {
  return kind >= PieceKind::kColumnLine && kind <= PieceKind::kColourBomb;
}

bool ClearRules::takesBonusSpecial(const BlockStruct& cell, bool pieceStands) {
  return pieceStands && cell.color >= 0 && cell.color <= 8 && cell.type == 0;
}

bool ClearRules::showsPiggy(int keypig, int clearLevelBefore) {
  return keypig == 1 && clearLevelBefore > kPigFromClearLevel;
}

std::string ClearRules::pigText(int coins) { return coins >= kPigCap ? "MAX" : std::to_string(coins); }

bool ClearRules::opensArea(int stage) {
  // Below 100 multiples of 30 count, so 90 opens an area and 120 does not; from 200 to 600 full
  // hundreds do.
  if (stage > 0 && stage < 100) return stage % 30 == 0;
  return stage >= 200 && stage <= 600 && stage % 100 == 0;
}

ClearRules::FirstClear ClearRules::firstClear(int clearLevelBefore, int stage, bool editorFile) {
  FirstClear outcome;
  // Stage 30 after a highest clear of 30 is a repeat and returns all false.
  if (clearLevelBefore >= stage) return outcome;
  outcome.first = true;
  outcome.recordsLevel = !editorFile;
  outcome.opensArea = !editorFile && opensArea(stage);
  return outcome;
}

#pragma once
// ClearRules: what a won stage pays and records, apart from how it is shown.
//
// A clear earns 50 coins plus one for each special piece of the player's
// board that leaves it during the bonus sweep. Players past stage 28 with the
// piggy bank shown put eight times that into the piggy bank (capped at
// 12000, shown as "MAX" from there). A first clear raises the highest
// cleared stage, gives a star and may open a new area; a stage played from
// the editor's level file gives the star only.
//
// Pure rules: no drawing, no save store.

#include <string>

#include "board/BlockStruct.h"

class ClearRules {
 public:
  static constexpr int kBaseCoins = 50;
  static constexpr int kPigShare = 8;
  static constexpr int kPigCap = 12000;
  // The piggy window shows only once the highest cleared stage is above this.
  static constexpr int kPigFromClearLevel = 28;
  // Count-ups and count-downs run in this many steps, then show the end value.
  static constexpr int kCountSteps = 49;

  // A piece the bonus sweep sets off: a line, cross, airplane, bomb or colour bomb.
  static bool isSweepSpecial(int kind);
  // A cell that may take one of the moves left as a new special: a plain
  // piece (kinds 0-8) without an overlay, whose piece stands on the board.
  // An empty cell or one whose piece is missing takes no part, so the model
  // never holds a special that no sprite shows.
  static bool takesBonusSpecial(const BlockStruct& cell, bool pieceStands);

  // Whether the piggy window opens, from the "keypig" user default and the
  // highest cleared stage before this clear.
  static bool showsPiggy(int keypig, int clearLevelBefore);
  static int pigShare(int clearCoin) { return kPigShare * clearCoin; }
  // The piggy bank's count as the window shows it.
  static std::string pigText(int coins);

  // The stages whose first clear opens a new area: 30, 60, 90, 200, 300,
  // 400, 500 and 600.
  static bool opensArea(int stage);

  struct FirstClear {
    bool first = false;         // a star, and the star counter flashes
    bool recordsLevel = false;  // highest cleared stage, analytics screen
    bool opensArea = false;
  };
  static FirstClear firstClear(int clearLevelBefore, int stage, bool editorFile);
};

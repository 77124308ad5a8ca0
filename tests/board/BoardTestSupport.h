#pragma once
// Shared fixture of the board tests: fresh model and level store for every
// test, a seeded random source, and boards drawn as text (the level source's
// cell codes: `.` empty, `#` hole, numbers for kinds, `c`/`f`/`j` overlays).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "board/BlocksManager.h"
#include "board/BoardRandom.h"
#include "board/FrameManager.h"

inline void PrintTo(const BlockStruct& cell, std::ostream* out) {
  *out << "{" << cell.grid << ", " << cell.color << ", " << cell.type << ", " << cell.stage << "}";
}

inline void PrintTo(const keyValue& row, std::ostream* out) { *out << row.key << "=" << row.value; }

inline void PrintTo(const HintStruct& hint, std::ostream* out) {
  *out << "{" << hint.grid << ", " << hint.direction << ", " << testing::PrintToString(hint.grids) << ", "
       << hint.count << "}";
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(20240601);
    model = BlocksManager::getInstance();
    frames = FrameManager::getInstance();
  }

  void TearDown() override {
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::useSystemSource();
  }

 public:
  static std::vector<BlockStruct> board(const std::string& rows) {
    std::string error;
    auto cells = levelc::parseBoard(rows, &error);
    EXPECT_TRUE(cells.has_value()) << error;
    return cells.value_or(std::vector<BlockStruct>{});
  }

  // Installs the drawn board as both the player's and the rival's.
  void use(const std::string& rows) {
    model->setBlocks(board(rows));
    model->cpBlockToEblock();
  }

  static std::vector<int> sorted(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
  }

  // A full 9 x 9 board of one kind at every cell.
  static std::string filled(const std::string& code) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) rows += code + " ";
      rows += "\n";
    }
    return rows;
  }

  // A full board without any match or move: rows repeat 0 1 2 / 1 2 0 /
  // 2 0 1 ... in a pattern no single swap completes. Kinds 3 and 4 break
  // the diagonals.
  static std::string noMoveBoard() {
    return "0 1 3 4 0 1 3 4 0\n"
           "3 4 0 1 3 4 0 1 3\n"
           "0 1 3 4 0 1 3 4 0\n"
           "3 4 0 1 3 4 0 1 3\n"
           "0 1 3 4 0 1 3 4 0\n"
           "3 4 0 1 3 4 0 1 3\n"
           "0 1 3 4 0 1 3 4 0\n"
           "3 4 0 1 3 4 0 1 3\n"
           "0 1 3 4 0 1 3 4 0\n";
  }

 protected:
  BlocksManager* model = nullptr;
  FrameManager* frames = nullptr;
};

/*
 * Turns stage text into a LevelData and loads a LevelData into the shared FrameManager. Text is
 * taken line by line, each line's first word choosing the entry; a board entry also consumes the
 * rows below it, which pass through parseBoard to parseCell. The first fault ends parsing with an
 * empty result, its reason handed up through the error pointers. Parsing checks form and the
 * indexes it needs, while checkLevel judges whether the values are playable. Nothing reaches
 * FrameManager until installLevel is called.
 */
#include "LevelSource.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "board/FrameManager.h"
#include "board/PieceKinds.h"

namespace levelc {

namespace {

// Callers may pass a null pointer when they don't want the reason; the failure itself travels in
// their empty return value.
void fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
}

// Accepts a whole decimal number or nothing: "12x", "+3", an empty text and a value too large for
// int all give nullopt, while "-1" is valid.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splitting on white space also drops the carriage return that getline leaves on lines ending in
// CR LF, so a line holding only that counts as blank.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::string_view stripComment(std::string_view line) {
  if (size_t at = line.find("//"); at != std::string_view::npos) line = line.substr(0, at);
  return line;
}

std::optional<MovePosition> parseSide(std::string_view word) {
  if (word == "up") return MovePositionUp;
  if (word == "down") return MovePositionDown;
  if (word == "left") return MovePositionLeft;
  if (word == "right") return MovePositionRight;
  return std::nullopt;
}

}  // namespace

LevelData::LevelData() {
  // A cell the text never mentions keeps these defaults, with -1 meaning no warp. The warps array
  // has no initializer of its own, so without the fill its values would be indeterminate.
  stopBars.fill(StopBar::kNone);
  warps.fill(-1);
}

std::optional<BlockStruct> parseCell(std::string_view code, int grid, std::string* error) {
  // A hole and an empty cell share the colour kNone; only the type kNoCell tells them apart.
  if (code == "#") return BlockStruct{grid, PieceKind::kNone, Overlay::kNoCell, 0};
  size_t split = 0;
  // Finds where the kind ends and the overlay letter begins: "3f2" splits into "3" and "f2",
  // giving colour 3, kFrozen and stage 2. A minus counts only in first place. The cast matters
  // because isdigit is undefined for negative char values.
  while (split < code.size() &&
         (std::isdigit(static_cast<unsigned char>(code[split])) || code[split] == '?' || code[split] == '.' ||
          (split == 0 && code[split] == '-')))
    ++split;
  const std::string_view kindText = code.substr(0, split);
  const std::string_view overlayText = code.substr(split);
  BlockStruct cell{grid, 0, 0, 0};
  if (kindText == "?") {
    cell.color = PieceKind::kRandomColour;
  } else if (kindText == ".") {
    // The kind's range is not tested here: any int passes, negative ones included.
    cell.color = PieceKind::kNone;
  } else if (auto kind = parseInt(kindText)) {
    cell.color = *kind;
  } else {
    fail(error, "cell " + std::to_string(grid) + ": \"" + std::string(code) + "\" is not a cell code");
    return std::nullopt;
  }
  if (!overlayText.empty()) {
    const char letter = overlayText.front();
    if (letter == 'c')
      cell.type = Overlay::kChain;
    else if (letter == 'f')
      cell.type = Overlay::kFrozen;
    else if (letter == 'j')
      cell.type = Overlay::kJelly;
    else {
      fail(error, "cell " + std::to_string(grid) + ": unknown overlay in \"" + std::string(code) + "\"");
      return std::nullopt;
    }
    // A bare letter means one hit, so "?c" is a random bean under a chain of stage 1. A written
    // number replaces this as it stands, whatever its size.
    cell.stage = 1;
    if (overlayText.size() > 1) {
      auto hits = parseInt(overlayText.substr(1));
      if (!hits) {
        fail(error, "cell " + std::to_string(grid) + ": bad overlay hits in \"" + std::string(code) + "\"");
        return std::nullopt;
      }
      cell.stage = *hits;
    }
  }
  return cell;
}

std::optional<std::vector<BlockStruct>> parseBoard(std::string_view rows, std::string* error) {
  std::vector<BlockStruct> cells;
  std::istringstream in{std::string(rows)};
  int row = 0;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> codes = words(line);
    if (codes.empty()) continue;
    if (codes.size() != 9) {
      fail(error, "board row " + std::to_string(row + 1) + " has " + std::to_string(codes.size()) +
                      " cells instead of 9");
      return std::nullopt;
    }
    // parseLevel hands over nine rows at most, so this guards other callers.
    if (row >= 9) {
      fail(error, "board has more than 9 rows");
      return std::nullopt;
    }
    for (int x = 0; x < 9; ++x) {
      // Cells are numbered row by row from the top left: row 2, column 3 is cell 21. Pushing them
      // in this order makes the index in the vector equal the grid number.
      auto cell = parseCell(codes[x], row * 9 + x, error);
      if (!cell) return std::nullopt;
      cells.push_back(*cell);
    }
    ++row;
  }
  if (row != 9) {
    fail(error, "board has " + std::to_string(row) + " rows instead of 9");
    return std::nullopt;
  }
  return cells;
}

std::optional<LevelData> parseLevel(std::string_view text, std::string* error) {
  LevelData level;
  std::istringstream in{std::string(text)};
  std::vector<std::string> lines;
  // All lines are collected first because the board entry has to move the line index past its own
  // rows.
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  bool sawBoard = false;
  for (size_t at = 0; at < lines.size(); ++at) {
    const std::string where = "line " + std::to_string(at + 1) + ": ";
    std::vector<std::string> w = words(stripComment(lines[at]));
    if (w.empty()) continue;
    const std::string& what = w[0];
    // A missing word and a malformed number both come back empty, so entries can ask for a
    // position before checking how many words there are.
    auto number = [&](size_t i) -> std::optional<int> {
      if (i >= w.size()) return std::nullopt;
      return parseInt(w[i]);
    };
    if (what == "colors" || what == "moves") {
      auto value = number(1);
      if (!value || w.size() != 2) {
        fail(error, where + what + " needs one number");
        return std::nullopt;
      }
      (what == "colors" ? level.colors : level.moves) = *value;
    } else if (what == "goal") {
      auto kind = number(1);
      auto count = number(3);
      if (w.size() != 4 || w[2] != "x" || !kind || !count) {
        fail(error, where + "a goal reads \"goal <kind> x <count>\"");
        return std::nullopt;
      }
      // The order of goal entries gives their index, and installLevel fills two slots.
      if (level.goals.size() >= 2) {
        fail(error, where + "a level has at most two goals");
        return std::nullopt;
      }
      level.goals.push_back(Goal{*kind, *count});
    } else if (what == "board") {
      if (sawBoard) {
        fail(error, where + "a second board");
        return std::nullopt;
      }
      std::string rows;
      int taken = 0;
      // Blank and comment-only lines don't count as rows. With too few rows the loop takes
      // following entries as rows, so "moon 76 77" fails as a row of 3 cells. A tenth row is left
      // for the main loop, which refuses it as an unknown entry.
      while (taken < 9 && at + 1 < lines.size()) {
        ++at;
        std::string_view row = stripComment(lines[at]);
        if (words(row).empty()) continue;
        // parseBoard splits on newlines and knows no comments, so the stripped row gets its
        // newline back.
        rows += std::string(row) + "\n";
        ++taken;
      }
      std::string reason;
      auto cells = parseBoard(rows, &reason);
      if (!cells) {
        fail(error, "line " + std::to_string(at + 1) + ": " + reason);
        return std::nullopt;
      }
      level.cells = *cells;
      sawBoard = true;
    } else if (what == "moon") {
      if (w.size() < 2) {
        fail(error, where + "moon needs at least one cell");
        return std::nullopt;
      }
      for (size_t i = 1; i < w.size(); ++i) {
        auto cell = number(i);
        // The cell indexes an array of 81, so the range must hold before the write below.
        if (!cell || *cell < 0 || *cell > 80) {
          fail(error, where + "moon exit \"" + w[i] + "\" is not a cell 0-80");
          return std::nullopt;
        }
        level.moonExits[*cell] = true;
      }
    } else if (what == "bar") {
      auto cell = number(1);
      if (!cell || *cell < 0 || *cell > 80 || w.size() < 3) {
        fail(error, where + "a bar reads \"bar <cell 0-80> <sides...>\"");
        return std::nullopt;
      }
      for (size_t i = 2; i < w.size(); ++i) {
        auto side = parseSide(w[i]);
        if (!side) {
          fail(error, where + "\"" + w[i] + "\" is not a side (up, down, left, right)");
          return std::nullopt;
        }
        // The cell's current bars go back in, so sides add up over several words or entries. A
        // repeated warp, colors or moves entry replaces the earlier value instead.
        level.stopBars[*cell] = StopBar::with(level.stopBars[*cell], *side, true);
      }
    } else if (what == "warp") {
      auto from = number(1);
      auto to = number(3);
      // Only the source is limited to 0-80, since it is used as an index; the target is stored as
      // written and left to checkLevel.
      if (w.size() != 4 || w[2] != "to" || !from || !to || *from < 0 || *from > 80) {
        fail(error, where + "a warp reads \"warp <cell 0-80> to <cell>\"");
        return std::nullopt;
      }
      level.warps[*from] = *to;
    } else {
      fail(error, where + "unknown entry \"" + what + "\"");
      return std::nullopt;
    }
  }
  // The board is the one required entry; colors and moves fall back to the defaults in LevelData.
  if (!sawBoard) {
    fail(error, "the level has no board");
    return std::nullopt;
  }
  return level;
}

void installLevel(const LevelData& level) {
  FrameManager* frames = FrameManager::getInstance();
  frames->resetLevel();
  frames->setBlocks(level.cells);
  frames->setMaxTile(level.colors);
  frames->setMaxTurn(level.moves);
  // Both goal slots are written every time; one without a goal gets kind -1 and count -1.
  for (int i = 0; i < 2; ++i) {
    const Goal goal = i < static_cast<int>(level.goals.size()) ? level.goals[i] : Goal{};
    frames->setVConditionsColor(i, goal.kind);
    frames->setVConditionsNum(i, goal.count);
  }
  // Every cell and side is set, false and -1 included, so the result doesn't depend on what the
  // store held before.
  for (int cell = 0; cell < 81; ++cell) {
    frames->setMoonExit(cell, level.moonExits[cell]);
    for (MovePosition side : StopBar::kSides)
      frames->setStopBar(cell, side, StopBar::has(level.stopBars[cell], side));
    frames->setWarp(cell, level.warps[cell]);
  }
}

}  // namespace levelc

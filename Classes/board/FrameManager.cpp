/*
 * Keeps one level in memory (cells, goals, moon exits, stop bars, warps, colour and move counts)
 * and moves it between keyed SQLite files and the board rules. Loading reads key and value rows
 * from the `frames` table into the members; saving turns the members back into the same keys and
 * writes them in one transaction. The per-cell lists run in parallel, indexed by cell, and the
 * side masks must follow the stop bar texts they are computed from. The connection member is set
 * only while a load runs. The board rules reach the store through a small adapter installed
 * together with the single instance.
 */
#include "board/FrameManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "DbKeys.h"
#include "PageCipher.h"
#include "board/BoardCells.h"
#include "board/BoardGeometry.h"
#include "board/BoardRandom.h"
#include "board/LevelFeatures.h"
#include "board/PieceKinds.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

FrameManager* instance = nullptr;

// The level store as the board rules see it.
class StoreFeatures final : public LevelFeatures {
 public:
  // These calls use `instance` without a null test. That holds because the adapter is installed
  // after the store is created and removed before it is deleted.
  bool canMoveStopBar(int a, int b) const override { return instance->canMoveStopBar(a, b); }
  bool getMoonExit(int cell) const override { return instance->getMoonExit(cell); }
  int getVConditionsColor(int i) const override { return instance->getVConditionsColor(i); }
};

const StoreFeatures storeFeatures;

bool validCell(int cell) { return cell >= 0 && cell < FrameManager::kCells; }

}  // namespace

FrameManager* FrameManager::getInstance() {
  if (!instance) {
    instance = new FrameManager();
    LevelFeatures::install(&storeFeatures);
  }
  return instance;
}

void FrameManager::destroyInstance() {
  // The rules let go of the adapter first, as it would otherwise forward to a deleted store.
  // Pointers handed out by getInstance() end here too; the next call builds a new store with
  // default values.
  LevelFeatures::install(nullptr);
  delete instance;
  instance = nullptr;
}

FrameManager::FrameManager() {
  // Gives the per-cell lists their full size, so the getters and setters work before any level is
  // loaded.
  resetLevel();
  countStageFiles();
}

// Leaves a level with 3 colours, 20 moves, no goals and no cells in `blocks`. Warps are filled
// with -1 because 0 is a real cell. The stage file count is not part of a level and stays.
void FrameManager::resetLevel() {
  vConditionsColor.clear();
  vConditionsNum.clear();
  moonExits.assign(kCells, false);
  stopBars.assign(kCells, StopBar::kNone);
  barSides.assign(kCells, 0);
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

// A negative value removes an existing entry and moves the later ones down: {0, 5} with -1 at
// index 0 becomes {5}. An index outside the list appends, whatever its number, so index 7 on a
// list of one lands at 1. Kinds and numbers are separate lists, so a goal is removed from both at
// the same index to keep them paired.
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

// The test for a negative cell matters: -1 marks cells without a warp, so a search for -1 would
// succeed on nearly every board.
bool FrameManager::isWarpExit(int cell) const {
  return std::find(warps.begin(), warps.end(), cell) != warps.end() && cell >= 0;
}

// ============================================================================
// Stop bars
// ============================================================================

std::string FrameManager::getStopBar(int cell) const {
  return validCell(cell) && cell < static_cast<int>(stopBars.size()) ? stopBars[cell] : StopBar::kNone;
}

// Packs the bar text into one bit per side, so the move test reads a mask instead of parsing text.
// Whoever changes a text must compute its mask again.
uint8_t FrameManager::sidesOf(const std::string& bars) {
  uint8_t sides = 0;
  for (MovePosition side : StopBar::kSides)
    if (StopBar::has(bars, side)) sides |= sideBit(side);
  return sides;
}

bool FrameManager::isVisibleStopBar(int cell, MovePosition side) const {
  if (!validCell(cell) || cell >= static_cast<int>(barSides.size())) return false;
  return (barSides[cell] & sideBit(side)) != 0;
}

// The text is the form that gets saved and the mask the one that gets tested, so both change here,
// the mask from the new text.
void FrameManager::setStopBar(int cell, MovePosition side, bool on) {
  if (!validCell(cell) || cell >= static_cast<int>(stopBars.size())) return;
  stopBars[cell] = StopBar::with(stopBars[cell], side, on);
  barSides[cell] = sidesOf(stopBars[cell]);
}

// A bar may be recorded on either of the two cells, so both directions are tested. Between cells
// 40 and 41 the move is stopped by a bar on the right side of 40 or on the left side of 41. Cells
// that do not touch are not separated by any bar.
bool FrameManager::canMoveStopBar(int a, int b) const {
  const BoardCells& board = BoardCells::current();
  auto blocks = [&](int cell, int other) {
    // Most cells have no bars, and leaving here saves them the neighbour list. An index off the
    // board blocks nothing by itself.
    if (!validCell(cell) || cell >= static_cast<int>(barSides.size()) || barSides[cell] == 0) return false;
    using enum BoardGeometry::Neighbour;
    const std::array<int, 8> n =
        BoardGeometry::neighbours(cell, BoardGeometry::kWidth, BoardGeometry::kHeight);
    const std::pair<MovePosition, int> sides[4] = {{MovePositionUp, n[kUp]},
                                                   {MovePositionRight, n[kRight]},
                                                   {MovePositionDown, n[kDown]},
                                                   {MovePositionLeft, n[kLeft]}};
    for (auto [side, neighbour] : sides) {
      if (!isVisibleStopBar(cell, side)) continue;
      // Only existing cells are neighbours, as in the board model's query.
      const int existing = neighbour >= 0 && board.isEnableGrid(neighbour) ? neighbour : -1;
      // A missing neighbour counts as -1 here. Asking about -1 is therefore blocked by a bar that
      // faces the edge or a hole, while asking with a hole's own index matches nothing.
      if (existing == other) return true;
    }
    return false;
  };
  return !blocks(a, b) && !blocks(b, a);
}

// ============================================================================
// Files
// ============================================================================

namespace {

// Numbers as level files hold them: leading white space, an optional sign and
// decimal digits; whatever follows is ignored and no number at all reads 0.
int readNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  // The index moves past either sign, but only a minus sets the flag. A sign without digits reads
  // 0.
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    // Holding the value at 2147483648 keeps long digit strings from overflowing. That is one more
    // than INT_MAX so that the smallest int still comes out exactly after negation; the clamp
    // below brings a positive value back to INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

}  // namespace

// Tries the numbers from 1 upwards and stops at the first one missing, so with files 1, 2 and 4
// the count is 2. The limit is the last number that fits four digits.
void FrameManager::countStageFiles() {
  int count = 0;
  while (count < 9999) {
    const std::string path = files().fullPathForFilename(Utils::numbered("data/s%04d.dat", count + 1));
    if (path.empty() || !files().isFileExist(path)) break;
    ++count;
  }
  maxStageFile = count;
}

int FrameManager::getMaxStageFile() {
  // A count of 0 is not taken as final: the files are looked for again at each call until one is
  // found.
  if (maxStageFile < 1) countStageFiles();
  return maxStageFile;
}

// Replaces any copy in the writable folder with the packaged level, so changes made to the copy
// are lost at each call. The result is the bare file name; a caller that opens the copy has to put
// the writable path in front.
std::string FrameManager::getDbName(int level) {
  const std::string name = Utils::numbered("s%04d.dat", level);
  const std::string copy = files().getWritablePath() + name;
  if (files().isFileExist(copy)) files().removeFile(copy);
  files().writeDataToFile(files().getDataFromFile("data/" + name), copy);
  return name;
}

std::string FrameManager::getDebugDbName(int level) {
  return files().getWritablePath() + Utils::numbered("s%04d.sqlite", level);
}

std::vector<int> FrameManager::getDebugAreas() {
  const std::string folder = files().getWritablePath();
  std::vector<int> areas;
  for (const std::string& name : files().listDirectory(folder)) {
    // "s0012.sqlite" has 12 characters: the letter, four digits and the seven of the extension
    // from index 5. The length test comes first so that the fixed indexes below stay inside the
    // name.
    if (name.size() != 12 || name[0] != 's' || name.compare(5, 7, ".sqlite") != 0) continue;
    // Four digits only: "s-001.sqlite" or "s0000.sqlite" would read as a
    // number no level has and mislead the search for a free one.
    const std::string digits = name.substr(1, 4);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const int n = readNumber(digits);
    if (n >= 1) areas.push_back(n);
  }
  return areas;
}

int FrameManager::getMaxArea() {
  const std::vector<int> areas = getDebugAreas();
  int highest = 0;
  for (int n : areas) highest = std::max(highest, n);
  return highest;
}

// Finds the lowest free number. In the sorted list, number i sits at index i - 1 until the first
// gap: {1, 2, 4} fails at i = 3 and gives 3, while {1, 2, 3} has no gap and gives 4.
int FrameManager::getNextArea() {
  std::vector<int> areas = getDebugAreas();
  if (areas.empty()) return 1;
  std::sort(areas.begin(), areas.end());
  const int highest = areas.back();
  for (int i = 1; i <= highest; ++i)
    if (i > static_cast<int>(areas.size()) || areas[i - 1] != i) return i;
  return highest + 1;
}

bool FrameManager::existsAreaFile(int level) {
  const std::vector<int> areas = getDebugAreas();
  return std::find(areas.begin(), areas.end(), level) != areas.end();
}

// ============================================================================
// Database
// ============================================================================

namespace {

constexpr const char* kCreateTable =
    "PRAGMA foreign_keys=OFF;"
    "BEGIN TRANSACTION;"
    "CREATE TABLE frames (key TEXT NOT NULL, value TEXT NOT NULL);"
    "COMMIT;";

// Opens a connection keyed with the level key; nothing when the open fails.
sqlite3* openLevelDatabase(const std::string& path) {
  // Registered before the open, because a connection picks its file layer at that moment.
  kambri::cipher::registerCipherVfs();
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // SQLite usually hands back a connection even when the open fails, and it has to be closed as
    // well. On success the caller owns the connection and closes it.
    sqlite3_close(db);
    return nullptr;
  }
  const std::string_view key = kambri::levelDbKey();
  // The key has to be set before the first statement reads a page.
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  return db;
}

// Allows letters, digits and underscores only. The cast is needed because isalnum is undefined for
// negative char values.
bool isTableName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

bool createLevelDatabase(const std::string& path) {
  sqlite3* db = openLevelDatabase(path);
  if (!db) return false;
  // On a file that already has the table the script stops at CREATE TABLE and the result is false.
  // Closing the connection then drops the open transaction.
  const bool made = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return made;
}

}  // namespace

std::string FrameManager::getSqliteValue(const std::string& key, const std::string& defaultValue,
                                         const std::string& table) {
  // The table name is part of the statement text, so only plain names pass.
  if (!database || !isTableName(table)) return "";
  const std::string sql = "SELECT value FROM " + table + " WHERE key=?";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return "";
  }
  // The key is bound as a parameter, so unlike the table name it may hold any characters.
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string result;
  const int step = sqlite3_step(statement);
  // A missing row or a NULL value gives the default, but a failed read leaves the result empty.
  // For numbers that means 0 rather than the fallback. If a key had several rows, the first one
  // returned would count.
  if (step == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : defaultValue;
  } else if (step == SQLITE_DONE) {
    result = defaultValue;
  }
  sqlite3_finalize(statement);
  return result;
}

// When the file cannot be opened, the level already in memory stays as it was and the caller gets
// no sign of it beyond the log.
void FrameManager::load(const std::string& path, bool random) {
  engine::log("load path %s", path.c_str());
  sqlite3* db = openLevelDatabase(path);
  if (!db) {
    engine::log("database open error %s", path.c_str());
    return;
  }
  // getSqliteValue() reads through this member, so it has to be set before the first number is
  // fetched.
  database = db;
  blocks.clear();
  auto number = [&](const std::string& key, const char* fallback) {
    return readNumber(getSqliteValue(key, fallback, "frames"));
  };

  // An empty or unreadable file reads every number as 0; a colour count
  // outside 3-7 would divide by zero or make the clean-up endless.
  const int colours = number("_maxTile", "3");
  // Done before the cells are read, since the random colours below are drawn from this range. A
  // stored 0 becomes 3 and a stored 9 becomes 7.
  maxTile = std::clamp(colours, kMinColors, kMaxColors);
  if (maxTile != colours) engine::log("colour count %d of %s read as %d", colours, path.c_str(), maxTile);
  maxTurn = number("_maxTurn", "20");

  vConditionsColor.clear();
  vConditionsNum.clear();
  // Two entries are always made, even for a level with one goal; the second then holds -1 for both
  // kind and number. Without any rows the first goal is kind 0, 20 times.
  for (int i = 0; i < 2; ++i) {
    vConditionsColor.push_back(number(Utils::numbered("_vConditionsColor_%d", i), i == 0 ? "0" : "-1"));
    vConditionsNum.push_back(number(Utils::numbered("_vConditionsNum_%d", i), i == 0 ? "20" : "-1"));
  }

  moonExits.clear();
  stopBars.clear();
  barSides.clear();
  // Each turn appends one entry to every list, so position and cell number agree. A missing kind,
  // type or stage row reads as 0.
  for (int cell = 0; cell < kCells; ++cell) {
    int kind = number(Utils::numbered("block_%d_color", cell), "");
    int type = number(Utils::numbered("block_%d_type", cell), "");
    int stage = number(Utils::numbered("block_%d_stage", cell), "");
    // Without `random` the placeholder kind stays, so saving writes it back instead of one drawn
    // colour. With 5 colours the draw gives 0 to 4. It comes before the hole test, so a hole with
    // this kind uses up a draw too; swapping the two would change the sequence a seeded source
    // produces.
    if (kind == PieceKind::kRandomColour && random) kind = static_cast<int>(BoardRandom::below(maxTile));
    // Every type below the plain cell is brought to one form of hole, without piece or stage,
    // whatever else the file says about it.
    if (type < Overlay::kNone) {
      kind = PieceKind::kNone;
      type = Overlay::kNoCell;
      stage = 0;
    }
    blocks.push_back(BlockStruct{cell, kind, type, stage});
    moonExits.push_back(number(Utils::numbered("_moonExit_%d", cell), "") != 0);
    stopBars.push_back(getSqliteValue(Utils::numbered("stopBars_%d", cell), StopBar::kNone, "frames"));
    barSides.push_back(sidesOf(stopBars.back()));
    warps[cell] = number(Utils::numbered("_warp_%d", cell), "-1");
  }
  sqlite3_close(db);
  // Cleared so that a later getSqliteValue() returns an empty text instead of using the closed
  // connection.
  database = nullptr;
}

// The keys must match those load() asks for, letter by letter. A loaded level gives 492 rows: 243
// for the blocks, 243 for exits, bars and warps, 2 counts and 4 goal values. Before any load
// `blocks` is empty and its 243 rows are absent.
std::vector<keyValue> FrameManager::getSaveData(int level) const {
  std::vector<keyValue> rows;
  for (const BlockStruct& cell : blocks) {
    rows.push_back({Utils::numbered("block_%d_color", cell.grid), std::to_string(cell.color)});
    rows.push_back({Utils::numbered("block_%d_type", cell.grid), std::to_string(cell.type)});
    rows.push_back({Utils::numbered("block_%d_stage", cell.grid), std::to_string(cell.stage)});
  }
  for (int cell = 0; cell < kCells; ++cell) {
    rows.push_back({Utils::numbered("_moonExit_%d", cell), getMoonExit(cell) ? "1" : "0"});
    rows.push_back({Utils::numbered("stopBars_%d", cell), getStopBar(cell)});
    rows.push_back({Utils::numbered("_warp_%d", cell), std::to_string(getWarp(cell))});
  }
  rows.push_back({"_maxTile", std::to_string(maxTile)});
  rows.push_back({"_maxTurn", std::to_string(maxTurn)});
  for (int i = 0; i < 2; ++i) {
    // The getters answer -1 for a goal that is not there, so removed goals overwrite their old
    // rows instead of leaving them in the file.
    rows.push_back({Utils::numbered("_vConditionsColor_%d", i), std::to_string(getVConditionsColor(i))});
    rows.push_back({Utils::numbered("_vConditionsNum_%d", i), std::to_string(getVConditionsNum(i))});
  }
  return rows;
}

void FrameManager::makeEncryptDatabase(int level) {
  const std::string path = getDebugDbName(level);
  // An existing level is left untouched. A new file gets the table but no rows, so loading it
  // yields the defaults.
  if (files().isFileExist(path)) return;
  createLevelDatabase(path);
}

// A new file gets its table in the same transaction as its rows, so that a
// save cut short leaves no level rather than an empty one.
bool FrameManager::save(int level) { return writeRows(getDebugDbName(level)); }

bool FrameManager::saveTo(const std::string& path) { return writeRows(path); }

namespace {

// Inside the caller's transaction: whether the database has the `frames`
// table, creating it when the database holds no page yet (a new or empty
// file). False for a file that cannot be read with the level key.
bool prepareFramesTable(sqlite3* db) {
  sqlite3_stmt* count = nullptr;
  // -1 stands for a count that could not be read, which must not be confused with the 0 of a new
  // file.
  int pages = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    pages = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  // Any page at all is taken to mean that the table exists; if it does not, preparing the update
  // in writeRows() fails and the save is rolled back.
  if (pages > 0) return true;
  return pages == 0 && sqlite3_exec(db, "CREATE TABLE frames (key TEXT NOT NULL, value TEXT NOT NULL);",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// One transaction: each key updated in place, or inserted when it has no
// row. Any failure rolls it all back, so the file keeps its previous level.
bool FrameManager::writeRows(const std::string& path) {
  const std::vector<keyValue> rows = getSaveData(0);
  sqlite3* db = openLevelDatabase(path);
  if (!db) return false;
  sqlite3_exec(db, "PRAGMA foreign_keys=OFF;", nullptr, nullptr, nullptr);
  bool written = sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr) == SQLITE_OK && prepareFramesTable(db);
  sqlite3_stmt* update = nullptr;
  // Prepared only after the table is certain to exist, since SQLite resolves table names at this
  // point.
  written = written && sqlite3_prepare_v2(db, "UPDATE frames set value = ? where key = ?", -1, &update,
                                          nullptr) == SQLITE_OK;
  for (std::size_t i = 0; written && i < rows.size(); ++i) {
    const keyValue& row = rows[i];
    sqlite3_bind_text(update, 1, row.value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, row.key.c_str(), -1, SQLITE_TRANSIENT);
    const int step = sqlite3_step(update);
    // SQLite counts matched rows even if the value stays the same, so 0 changes means that the key
    // has no row yet. An unchanged value does not lead to a second row.
    if (step == SQLITE_DONE && sqlite3_changes(db) == 0) {
      sqlite3_stmt* insert = nullptr;
      written = sqlite3_prepare_v2(db, "INSERT INTO frames (key,value) VALUES (?,?)", -1, &insert, nullptr) ==
                SQLITE_OK;
      if (written) {
        // The order differs from the update: here the key is parameter 1 and the value parameter
        // 2.
        sqlite3_bind_text(insert, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.value.c_str(), -1, SQLITE_TRANSIENT);
        written = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
    } else if (step != SQLITE_DONE) {
      written = false;
    }
    // A statement that has been stepped must be reset before new values can be bound for the next
    // row.
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  written = written && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!written) {
    // The message is read before the rollback, whose own result would replace it. If the
    // transaction never began, the rollback fails without effect.
    engine::log("cannot write the level to %s (%s); the file keeps its previous level", path.c_str(),
                sqlite3_errmsg(db));
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return written;
}

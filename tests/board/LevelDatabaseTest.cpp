// Level databases on disk: load and save round trips, defaults of missing
// rows, the write order, damaged files, working copies and editor files.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "BoardTestSupport.h"
#include "DbKeys.h"
#include "PageCipher.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class LevelDatabase : public BoardTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kambri-levels-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "writable");
    fs::create_directories(root / "assets" / "data");
    // The folders are set before the base fixture starts, so that file lookups during its setup go
    // here and not to the real assets.
    engine::FileUtils::getInstance().setWritablePath((root / "writable").string());
    engine::FileUtils::getInstance().setSearchPaths({(root / "assets").string()});
    BoardTest::SetUp();
    // The sink captures this and fills logged, so TearDown has to put the old one back before the
    // fixture goes away.
    oldSink =
        engine::setLogSink([this](const std::string&, const std::string& line) { logged.push_back(line); });
  }

  void TearDown() override {
    engine::setLogSink(oldSink);
    BoardTest::TearDown();
    engine::FileUtils::getInstance().setWritablePath("");
    engine::FileUtils::getInstance().resetSearchPaths();
    fs::remove_all(root);
  }

  std::string path(const std::string& name) const { return (root / name).string(); }

  // Runs statements on a keyed connection (a fresh file gets the table).
  static void exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The key has to be given right after opening, before a statement touches the file. Its length
    // is passed along because a string_view need not end in a zero byte.
    const std::string_view key = kambri::levelDbKey();
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  static void makeTable(const std::string& file) {
    exec(file, "CREATE TABLE frames (key TEXT NOT NULL, value TEXT NOT NULL);");
  }

  // Every row of a level database in row order; empty when it cannot be read.
  static std::vector<keyValue> rows(const std::string& file) {
    std::vector<keyValue> out;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return out;
    const std::string_view key = kambri::levelDbKey();
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_stmt* statement = nullptr;
    // rowid follows the order of insertion here, so the indices used in the tests below are the
    // write order.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM frames ORDER BY rowid", -1, &statement, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))});
    // The statement goes first, because sqlite3_close refuses a connection that still has one
    // open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
  }

  // A level with a bit of everything.
  static levelc::LevelData sampleLevel() {
    std::string error;
    auto level = levelc::parseLevel(
        "colors 5\n"
        "moves 17\n"
        "goal 2 x 12\n"
        "goal 9 x 3\n"
        "board\n"
        "#  #  ?  ?  ?  ?  ?  #  #\n"
        "?  ?  ?  ?  ?  ?  ?  ?  ?\n"
        "?  1c ?  9  ?  9  ?  2f2 ?\n"
        "?  ?  ?  ?  103 ? ?  ?  ?\n"
        "?  ?  30 ?  ?  ?  10 ?  ?\n"
        "?  ?  ?  ?  ?  ?  ?  ?  ?\n"
        "?  4j3 ? ?  9  ?  ?  ?  ?\n"
        "?  ?  ?  ?  ?  ?  ?  ?  ?\n"
        ".  ?  ?  ?  ?  ?  ?  ?  ?\n"
        "moon 76 77\n"
        "bar 40 right down\n"
        "bar 3 left\n"
        "warp 8 to 17\n",
        &error);
    // ASSERT needs a function returning void, so a parse error is recorded with EXPECT and an
    // empty level is returned.
    EXPECT_TRUE(level.has_value()) << error;
    return level.value_or(levelc::LevelData{});
  }

  fs::path root;
  std::vector<std::string> logged;
  engine::LogSink oldSink;
};

TEST_F(LevelDatabase, SavedLevelsLoadBackUnchanged) {
  levelc::installLevel(sampleLevel());
  const std::vector<keyValue> saved = frames->getSaveData(1);
  ASSERT_TRUE(frames->saveTo(path("s0001.dat")));

  // A new manager starts without the installed level, so the comparison below can only pass from
  // what the file holds.
  FrameManager::destroyInstance();
  frames = FrameManager::getInstance();
  frames->load(path("s0001.dat"), false);
  EXPECT_EQ(frames->getSaveData(1), saved);
  EXPECT_EQ(frames->getMaxTile(), 5);
  EXPECT_EQ(frames->getMaxTurn(), 17);
  EXPECT_EQ(frames->getVConditionsColor(1), 9);
  EXPECT_EQ(frames->getVConditionsNum(0), 12);
  EXPECT_TRUE(frames->getMoonExit(77));
  EXPECT_TRUE(frames->isVisibleStopBar(40, MovePositionDown));
  EXPECT_TRUE(frames->isVisibleStopBar(3, MovePositionLeft));
  EXPECT_EQ(frames->getWarp(8), 17);
  // A hole, a chained bean, an empty cell and a random cell in turn, as drawn in sampleLevel: 19
  // is row 2, column 1, where "1c" stands.
  EXPECT_EQ(frames->getBlocks()[0], (BlockStruct{0, -1, -1, 0}));
  EXPECT_EQ(frames->getBlocks()[19], (BlockStruct{19, 1, 1, 1}));
  EXPECT_EQ(frames->getBlocks()[72], (BlockStruct{72, -1, 0, 0}));
  EXPECT_EQ(frames->getBlocks()[4], (BlockStruct{4, 8, 0, 0}));
}

TEST_F(LevelDatabase, FilesAreEncryptedWithTheLevelKey) {
  levelc::installLevel(sampleLevel());
  ASSERT_TRUE(frames->saveTo(path("s0002.dat")));
  std::ifstream in(path("s0002.dat"), std::ios::binary);
  std::string head(16, '\0');
  in.read(head.data(), 16);
  // The signature is 15 characters and a zero byte; the explicit length keeps the zero byte, which
  // would otherwise end the text.
  EXPECT_NE(head, std::string("SQLite format 3\0", 16));

  // Without the key the file is no database at all.
  sqlite3* db = nullptr;
  // Opening succeeds even here, because SQLite reads the file only when the first statement runs.
  ASSERT_EQ(sqlite3_open(path("s0002.dat").c_str(), &db), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "SELECT count(*) FROM frames", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(LevelDatabase, SaveWritesEveryKeyOnceInOrder) {
  levelc::installLevel(sampleLevel());
  frames->save(3);
  const std::string file = frames->getDebugDbName(3);
  EXPECT_EQ(file, path("writable/s0003.sqlite"));
  const std::vector<keyValue> written = rows(file);
  // The 81 cells give three block rows each (243), then three more each for moon exit, stop bars
  // and warp (243), followed by colours, moves and two goals of two rows: 486 + 2 + 4 = 492.
  ASSERT_EQ(written.size(), 492u);
  EXPECT_EQ(written, frames->getSaveData(3));
  EXPECT_EQ(written.front(), (keyValue{"block_0_color", "-1"}));
  EXPECT_EQ(written[243], (keyValue{"_moonExit_0", "0"}));
  EXPECT_EQ(written[244], (keyValue{"stopBars_0", "0_0_0_0"}));
  EXPECT_EQ(written[245], (keyValue{"_warp_0", "-1"}));
  EXPECT_EQ(written[486], (keyValue{"_maxTile", "5"}));
  EXPECT_EQ(written[487], (keyValue{"_maxTurn", "17"}));
  EXPECT_EQ(written[488], (keyValue{"_vConditionsColor_0", "2"}));
  EXPECT_EQ(written[491], (keyValue{"_vConditionsNum_1", "3"}));

  // Saving again updates the same rows.
  frames->setMaxTurn(30);
  frames->setVConditionsColor(1, -1);
  frames->save(3);
  const std::vector<keyValue> again = rows(file);
  // The count shows that no row was added twice, and the unchanged indices show that the rows kept
  // their places.
  ASSERT_EQ(again.size(), 492u);
  EXPECT_EQ(again[487], (keyValue{"_maxTurn", "30"}));
  EXPECT_EQ(again[490], (keyValue{"_vConditionsColor_1", "-1"}));
}

TEST_F(LevelDatabase, MissingRowsReadAsTheirDefaults) {
  makeTable(path("empty.dat"));
  // A readable table without rows differs from an unreadable file: here moves default to 20 and
  // stop bars to 0_0_0_0, where the other gives 0 and an empty text. Drawing is on, yet the cells
  // keep kind 0, since it is kind 8 that gets drawn.
  frames->load(path("empty.dat"), true);
  EXPECT_EQ(frames->getMaxTile(), 3);
  EXPECT_EQ(frames->getMaxTurn(), 20);
  EXPECT_EQ(frames->getVConditionsColor(0), 0);
  EXPECT_EQ(frames->getVConditionsNum(0), 20);
  EXPECT_EQ(frames->getVConditionsColor(1), -1);
  EXPECT_EQ(frames->getVConditionsNum(1), -1);
  const std::vector<BlockStruct> cells = frames->getBlocks();
  ASSERT_EQ(cells.size(), 81u);
  for (int cell = 0; cell < 81; ++cell) {
    EXPECT_EQ(cells[cell], (BlockStruct{cell, 0, 0, 0}));
    EXPECT_FALSE(frames->getMoonExit(cell));
    EXPECT_EQ(frames->getStopBar(cell), "0_0_0_0");
    EXPECT_EQ(frames->getWarp(cell), -1);
  }
}

TEST_F(LevelDatabase, ReadsStoredTextLeniently) {
  struct Case {
    const char* stored;
    int maxTurn;
  };
  // Blanks and a sign in front are accepted, and reading stops at the first character that is no
  // digit. Text without a leading number reads as 0.
  const Case cases[] = {{"25", 25}, {"  12abc", 12}, {"-3", -3}, {"+7", 7}, {"x9", 0}, {"", 0}};
  for (const Case& c : cases) {
    // Each case needs a new file, since creating the table a second time would fail.
    fs::remove(path("turns.dat"));
    makeTable(path("turns.dat"));
    exec(path("turns.dat"), std::string("INSERT INTO frames VALUES ('_maxTurn', '") + c.stored + "');");
    frames->load(path("turns.dat"), false);
    EXPECT_EQ(frames->getMaxTurn(), c.maxTurn) << '"' << c.stored << '"';
  }
}

TEST_F(LevelDatabase, ColourCountsOutsideThreeToSevenAreClamped) {
  struct Case {
    const char* stored;
    int colours;
  };
  // Numbers below 3 become 3 and those above 7 become 7; "lots" reads as 0 first and so becomes 3.
  const Case cases[] = {{"0", 3}, {"1", 3}, {"2", 3},  {"3", 3},   {"5", 5},
                        {"7", 7}, {"8", 7}, {"-4", 3}, {"lots", 3}};
  for (const Case& c : cases) {
    fs::remove(path("colours.dat"));
    makeTable(path("colours.dat"));
    exec(path("colours.dat"), std::string("INSERT INTO frames VALUES ('_maxTile', '") + c.stored +
                                  "'); INSERT INTO frames VALUES ('block_0_color', '8');");
    frames->load(path("colours.dat"), true);
    EXPECT_EQ(frames->getMaxTile(), c.colours) << c.stored;
    // Cell 0 is stored as 8 and drawn anew, which has to use the clamped count: with "8" stored as
    // the count, the colour must be below 7.
    EXPECT_LT(frames->getBlocks()[0].color, c.colours) << c.stored;
  }
}

TEST_F(LevelDatabase, UnreadableFilesLoadAsAPlayableEmptyLevel) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // SQLite takes a file of zero bytes for a new database without tables, and 4096 x characters for
  // no database. Either way the rows cannot be read, and the load still has to fill 81 cells.
  const Case cases[] = {
      {"empty file", ""},
      {"not a database", std::string(4096, 'x')},
  };
  for (const Case& c : cases) {
    std::ofstream(path("bad.dat"), std::ios::binary | std::ios::trunc) << c.bytes;
    frames->load(path("bad.dat"), true);
    EXPECT_EQ(frames->getMaxTile(), 3) << c.name;
    ASSERT_EQ(frames->getBlocks().size(), 81u) << c.name;
    EXPECT_FALSE(frames->isVisibleStopBar(0, MovePositionUp)) << c.name;
    // Unlike a row that is missing from a readable table, which gives 0_0_0_0, the text is empty
    // here; the query above must read both as no bar.
    EXPECT_EQ(frames->getStopBar(0), "") << c.name;
  }
  // A plain database made without the key reads the same way.
  fs::remove(path("plain.dat"));
  // No key is set on this connection, so the stored 6 is plain data. Getting 3 below shows that it
  // was not read.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path("plain.dat").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE frames (key TEXT NOT NULL, value TEXT NOT NULL);"
               "INSERT INTO frames VALUES ('_maxTile', '6');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  frames->load(path("plain.dat"), true);
  EXPECT_EQ(frames->getMaxTile(), 3);
}

TEST_F(LevelDatabase, AFileThatCannotBeOpenedKeepsTheLevel) {
  levelc::installLevel(sampleLevel());
  const std::vector<keyValue> before = frames->getSaveData(1);
  // SQLite creates a missing file but not missing folders, so this open is sure to fail.
  const std::string missing = path("no/such/folder/s0001.dat");
  frames->load(missing, true);
  EXPECT_EQ(frames->getSaveData(1), before);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "load path " + missing), logged.end());
  EXPECT_NE(std::find(logged.begin(), logged.end(), "database open error " + missing), logged.end());
}

TEST_F(LevelDatabase, CellsLoadWithHolesAndRandomColours) {
  makeTable(path("cells.dat"));
  // Cell 5 is a hole by its type; loading then drops the stored kind 30 and stage 3 and gives -1
  // and 0. A moon exit stored as 2 counts as set, like any value the flag reads as non-zero.
  exec(path("cells.dat"),
       "INSERT INTO frames VALUES ('_maxTile', '4');"
       "INSERT INTO frames VALUES ('block_5_color', '30');"
       "INSERT INTO frames VALUES ('block_5_type', '-1');"
       "INSERT INTO frames VALUES ('block_5_stage', '3');"
       "INSERT INTO frames VALUES ('stopBars_6', '1_0');"
       "INSERT INTO frames VALUES ('_moonExit_7', '2');"
       "INSERT INTO frames VALUES ('_warp_8', '44');");
  for (int cell = 10; cell < 81; ++cell)
    exec(path("cells.dat"), "INSERT INTO frames VALUES ('block_" + std::to_string(cell) + "_color', '8');");

  frames->load(path("cells.dat"), false);
  EXPECT_EQ(frames->getBlocks()[5], (BlockStruct{5, -1, -1, 0}));
  EXPECT_EQ(frames->getBlocks()[40].color, 8);
  // A stop-bar text of two parts has no bar on the missing sides.
  EXPECT_TRUE(frames->isVisibleStopBar(6, MovePositionUp));
  EXPECT_FALSE(frames->isVisibleStopBar(6, MovePositionRight));
  EXPECT_FALSE(frames->isVisibleStopBar(6, MovePositionDown));
  EXPECT_FALSE(frames->isVisibleStopBar(6, MovePositionLeft));
  frames->setStopBar(6, MovePositionLeft, true);
  EXPECT_EQ(frames->getStopBar(6), "1_0_0_1");
  EXPECT_TRUE(frames->getMoonExit(7));
  EXPECT_EQ(frames->getWarp(8), 44);

  frames->load(path("cells.dat"), true);
  // With 71 cells and four colours, an even draw misses one of them about once in 200 million
  // loads, so the full set can be expected.
  std::set<int> colours;
  for (int cell = 10; cell < 81; ++cell) colours.insert(frames->getBlocks()[cell].color);
  EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(LevelDatabase, GoalOneMissingMeansNoSecondGoal) {
  makeTable(path("goals.dat"));
  exec(path("goals.dat"),
       "INSERT INTO frames VALUES ('_vConditionsColor_0', '4');"
       "INSERT INTO frames VALUES ('_vConditionsNum_0', '15');");
  frames->load(path("goals.dat"), false);
  EXPECT_EQ(frames->getVConditionsColor(0), 4);
  EXPECT_EQ(frames->getVConditionsNum(0), 15);
  EXPECT_EQ(frames->getVConditionsColor(1), -1);
  EXPECT_EQ(frames->getVConditionsNum(1), -1);
  // Both entries exist, so removing goal 1 leaves one and saves "-1".
  frames->setVConditionsColor(1, -1);
  EXPECT_EQ(frames->getVConditionsColor(1), -1);
  const std::vector<keyValue> saved = frames->getSaveData(1);
  EXPECT_EQ(saved[490], (keyValue{"_vConditionsColor_1", "-1"}));
}

TEST_F(LevelDatabase, WorkingCopiesComeFromTheAssets) {
  levelc::installLevel(sampleLevel());
  ASSERT_TRUE(frames->saveTo(path("assets/data/s0001.dat")));
  // An old working copy with other content, which getDbName has to replace with the asset. It
  // returns the bare file name, so the path is put together from the writable folder.
  std::ofstream(path("writable/s0001.dat")) << "stale";

  EXPECT_EQ(frames->getDbName(1), "s0001.dat");
  const std::string copy = engine::FileUtils::getInstance().getWritablePath() + "s0001.dat";
  EXPECT_EQ(engine::FileUtils::getInstance().getDataFromFile(copy),
            engine::FileUtils::getInstance().getDataFromFile(path("assets/data/s0001.dat")));
  FrameManager::destroyInstance();
  frames = FrameManager::getInstance();
  frames->load(copy, true);
  EXPECT_EQ(frames->getMaxTurn(), 17);

  // A missing asset leaves an empty copy, which loads as the empty level.
  EXPECT_EQ(frames->getDbName(9), "s0009.dat");
  frames->load(engine::FileUtils::getInstance().getWritablePath() + "s0009.dat", true);
  EXPECT_EQ(frames->getMaxTile(), 3);
  // The empty copy has no table, so moves are 0 and not the default of 20 that a missing row
  // gives.
  EXPECT_EQ(frames->getMaxTurn(), 0);
}

TEST_F(LevelDatabase, CountsShippedLevelsUpToTheFirstGap) {
  for (int n : {1, 2, 3, 5}) std::ofstream(path("assets/data/s000" + std::to_string(n) + ".dat")) << "x";
  // A count above zero is remembered by the manager, so a new one is needed to count again. File 5
  // comes after the gap at 4 and is left out.
  FrameManager::destroyInstance();
  EXPECT_EQ(FrameManager::getInstance()->getMaxStageFile(), 3);
  FrameManager::destroyInstance();
  fs::remove(path("assets/data/s0001.dat"));
  EXPECT_EQ(FrameManager::getInstance()->getMaxStageFile(), 0);
  // While none is found, every call counts again.
  std::ofstream(path("assets/data/s0001.dat")) << "x";
  EXPECT_EQ(FrameManager::getInstance()->getMaxStageFile(), 3);
  // The pointer held by the fixture went stale when the manager was destroyed, so it is fetched
  // again.
  frames = FrameManager::getInstance();
}

TEST_F(LevelDatabase, ListsEditorFilesByTheirNumber) {
  EXPECT_TRUE(frames->getDebugAreas().empty());
  EXPECT_EQ(frames->getNextArea(), 1);
  EXPECT_EQ(frames->getMaxArea(), 0);
  for (const char* name : {"s0001.sqlite", "s0002.sqlite", "s0004.sqlite", "s01.sqlite", "t0003.sqlite",
                           "s0005.sqlite-journal", "s0006.dat"})
    std::ofstream(path(std::string("writable/") + name)) << "x";
  std::vector<int> areas = frames->getDebugAreas();
  // Sorted first, because directory entries come in no order that can be relied on.
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(frames->getMaxArea(), 4);
  // The first free number, not one past the highest: 1, 2 and 4 exist, so 3 is next. Removing 4
  // further down changes nothing about that.
  EXPECT_EQ(frames->getNextArea(), 3);
  EXPECT_TRUE(frames->existsAreaFile(4));
  EXPECT_FALSE(frames->existsAreaFile(3));
  fs::remove(path("writable/s0004.sqlite"));
  EXPECT_EQ(frames->getNextArea(), 3);
}

// Names that only look like editor files are not listed: "s0000" or
// "s-001" read as numbers no level has, and a 0 in the list sent the search
// for a free number to 1 while file 1 existed (a copy would overwrite it).
// The listing leaves the search paths alone.
TEST_F(LevelDatabase, OnlyFourDigitNumbersFromOneAreEditorFiles) {
  const auto paths = engine::FileUtils::getInstance().getSearchPaths();
  for (const char* name : {"s0001.sqlite", "s0000.sqlite", "s-001.sqlite", "s+002.sqlite", "sab12.sqlite"})
    std::ofstream(path(std::string("writable/") + name)) << "x";
  // s-001 and s+002 have the right length and would parse as numbers, so the four characters have
  // to be checked as digits; 0 is refused by its value.
  EXPECT_EQ(frames->getDebugAreas(), (std::vector<int>{1}));
  EXPECT_EQ(frames->getNextArea(), 2);
  EXPECT_EQ(frames->getMaxArea(), 1);
  EXPECT_FALSE(frames->existsAreaFile(0));
  EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), paths);
}

TEST_F(LevelDatabase, EditorFilesAreMadeOnceAndKeepTheirRows) {
  frames->makeEncryptDatabase(7);
  // rows() also returns nothing for an unreadable file, so the file's existence is checked on its
  // own.
  EXPECT_TRUE(frames->existsAreaFile(7));
  EXPECT_TRUE(rows(frames->getDebugDbName(7)).empty());
  levelc::installLevel(sampleLevel());
  frames->save(7);
  frames->makeEncryptDatabase(7);  // an existing file is left alone
  EXPECT_EQ(rows(frames->getDebugDbName(7)).size(), 492u);
  FrameManager::destroyInstance();
  frames = FrameManager::getInstance();
  frames->load(frames->getDebugDbName(7), false);
  EXPECT_EQ(frames->getMaxTurn(), 17);
}

}  // namespace

// The cloud payload: the save file in base64, and the checks a loaded
// payload passes before it may replace the save.

#include <gmock/gmock.h>

#include "EventLog.h"
#include "SaveStoreFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Base64.h"

using namespace savetest;
using ::testing::ElementsAre;

namespace {

// Exports saves as base64 and feeds good and damaged payloads to cloudLoad, then compares the
// result, the file's bytes, the values in memory and the log. The store and the writable path are
// shared by the whole process, so payloadOfAnotherDevice drops the current store and has to run
// before a test takes the store it wants to keep. Untagged log lines gather in `lines_`; a test
// empties it with takeLines just before a load, so that only lines of that load are left to check.
class CloudPayloadTest : public SaveStoreTest {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    // Only lines with an empty tag are kept. The sink that was in place is returned and held for
    // TearDown.
    previous_ = engine::setLogSink([this](const std::string& tag, const std::string& line) {
      if (tag.empty()) lines_.push_back(line);
    });
    events_.emplace();
  }
  // The event log goes while the Director still exists. The sink captures `this`, so the previous
  // one must be back before the fixture is destroyed.
  void TearDown() override {
    events_.reset();
    engine::Director::destroyInstance();
    engine::setLogSink(previous_);
    SaveStoreTest::TearDown();
  }

  // Hands over the lines and leaves the list empty, so each call returns only what was logged
  // since the last one.
  std::vector<std::string> takeLines() { return std::exchange(lines_, {}); }

  // The payload of a save file holding `rows`, made in a folder of its own
  // (another device), and the bytes of that file.
  std::pair<std::string, std::vector<std::uint8_t>> payloadOfAnotherDevice(const Rows& rows) {
    ScratchFolder other;
    // The path changes before the old store is dropped, and the rows are in the file before
    // getInstance() builds a new one, so that store starts on the other folder's data.
    engine::FileUtils::getInstance().setWritablePath(other.path());
    DataManager::destroyInstance();
    putRowsAt(other.path() + "data.sqlite", rows, kambri::saveDbKey());
    DataManager* store = DataManager::getInstance();
    std::string payload = store->base64Encode();
    // Read after base64Encode, so the bytes are those of the file as that call leaves it.
    std::ifstream in(other.path() + "data.sqlite", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Any DataManager pointer the caller still holds is dangling from here on. With the path put
    // back, the next getInstance() works in the test's own folder again.
    DataManager::destroyInstance();
    engine::FileUtils::getInstance().setWritablePath(data_.path());
    return {payload, bytes};
  }

  // A database at `path` with a `params` table under `key` ("" unencrypted).
  static void putRowsAt(const std::string& path, const Rows& rows, std::string_view key,
                        const char* table = "params") {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The key must be set before the first statement touches the file. An empty key skips the call
    // and leaves the database plain.
    if (!key.empty()) sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_exec(
        db,
        (std::string("CREATE TABLE IF NOT EXISTS ") + table + "(key TEXT NOT NULL, value TEXT NOT NULL)")
            .c_str(),
        nullptr, nullptr, nullptr);
    // The table has no unique constraint, so a key listed twice in `rows` becomes two rows.
    for (const auto& [k, v] : rows) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + table + "(key, value) VALUES(?, ?)").c_str(), -1,
                         &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, v.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(stmt);
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
  }

  // base64 of a database made at a scratch path.
  std::string payloadOfDatabase(const Rows& rows, std::string_view key, const char* table = "params") {
    // Goes round DataManager, so it can hold rows, keys and table names the store would not write,
    // and it leaves the live store alone. putRowsAt closes the database before the file is read.
    ScratchFolder scratch;
    const std::string path = scratch.path() + "db.sqlite";
    putRowsAt(path, rows, key, table);
    std::ifstream in(path, std::ios::binary);
    return engine::base64Encode(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  std::vector<std::string> lines_;
  engine::LogSink previous_;
  std::optional<EventLog> events_;
};

// Rows with many values, so that the file spans several pages.
Rows richSave() {
  Rows rows = {{"_tutorialState", "7"}, {"_coin", "98765"}, {"_clearLevel", "88"}, {"_lifeNum", "2"}};
  // The flags alternate, 0 for even and 1 for odd numbers, so flag 33, the last one, is set.
  for (int i = 0; i < 34; ++i) rows.push_back({"_helpFlg_" + std::to_string(i), std::to_string(i % 2)});
  return rows;
}

}  // namespace

TEST_F(CloudPayloadTest, PayloadIsTheSaveFileByteForByteInBase64) {
  DataManager* store = playingStore({{"_coin", "321"}});
  // Saved first, so the file holds the present values before it is compared with the payload.
  store->save({});
  std::optional<engine::Bytes> decoded = engine::base64Decode(store->base64Encode());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, fileBytes());
  // Still encrypted: the file does not start with SQLite's plain header.
  ASSERT_GE(decoded->size(), 16u);
  // SQLite's header string is 15 characters and a NUL; the NUL is left out of the comparison.
  EXPECT_NE(std::string(decoded->begin(), decoded->begin() + 15), "SQLite format 3");
}

TEST_F(CloudPayloadTest, LoadingAnotherDevicesPayloadReproducesItsFileAndValues) {
  auto [payload, theirBytes] = payloadOfAnotherDevice(richSave());
  DataManager* store = playingStore({{"_coin", "5"}, {"_clearLevel", "3"}});
  // If the two files were equal already, the comparison after the load would prove nothing.
  ASSERT_NE(fileBytes(), theirBytes);
  // Stays -1 if the listener never runs. The listener asks the store for the coins during the
  // dispatch, so it sees whether the new values are in memory by then.
  int coinSeenByListener = -1;
  engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "cloudLoadSuccees",
      [&](engine::EventCustom*) { coinSeenByListener = DataManager::getInstance()->getCoin(); });
  takeLines();

  EXPECT_TRUE(store->cloudLoad(payload));
  EXPECT_EQ(coinSeenByListener, 98765);
  // Equal bytes mean that the payload became the file as it stands, with nothing saved over it
  // during the load.
  EXPECT_EQ(fileBytes(), theirBytes);
  EXPECT_EQ(store->getCoin(), 98765);
  EXPECT_EQ(store->getClearLevel(), 88);
  EXPECT_TRUE(store->getHelpFlg(33));
  // Dispatched once, as the very last step, after the values are in memory.
  std::vector<std::string> lines = takeLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "event cloudLoadSuccees");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "event cloudLoadSuccees"), 1);
  EXPECT_FALSE(fs::exists(dbPath() + ".incoming"));
}

// cloudLoad is still running on the store when the listener destroys it, so it must not touch its
// own members once the event has been dispatched.
TEST_F(CloudPayloadTest, AListenerMayRebuildTheStoreWhileTheLoadAnnouncesItself) {
  auto [payload, theirBytes] = payloadOfAnotherDevice(richSave());
  DataManager* store = playingStore({{"_coin", "5"}});
  // As the cloud-save screen does: drop the store and build it again.
  engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "cloudLoadSuccees", [](engine::EventCustom*) {
        DataManager::destroyInstance();
        DataManager::getInstance()->zeroLife();
      });
  EXPECT_TRUE(store->cloudLoad(payload));
  // `store` is dangling by now, so the values are read through getInstance().
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 98765);
  EXPECT_EQ(fileBytes(), theirBytes);
}

TEST_F(CloudPayloadTest, ValuesAtTheEdgesOfTheirBoundsAreTaken) {
  Rows rows = richSave();
  // The first three sit one step inside values refused further down: 20 against 21, 5 against 6
  // and 12000 against 12001. The last two are the ends of the signed 32-bit range.
  for (Rows::value_type row : Rows{{"_currentRabit", "20"},
                                   {"_loginBonusDay", "5"},
                                   {"_pigCoin", "12000"},
                                   {"_coin", "-2147483648"},
                                   {"_star", "2147483647"}})
    rows.push_back(row);
  auto [payload, theirBytes] = payloadOfAnotherDevice(rows);
  DataManager* store = playingStore({{"_coin", "5"}});
  EXPECT_TRUE(store->cloudLoad(payload));
  EXPECT_EQ(store->getCurrentRabit(), 20);
  EXPECT_EQ(store->getPigCoin(), 12000);
  EXPECT_EQ(store->getStar(), 2147483647);
}

TEST_F(CloudPayloadTest, AJournalLeftByTheOldFileIsNotPlayedIntoTheNewOne) {
  auto [payload, theirBytes] = payloadOfAnotherDevice(richSave());
  DataManager* store = playingStore({{"_coin", "5"}});
  // SQLite looks for a rollback journal under this name when it opens a database, so one that
  // belongs to the old file has to be gone before the new file is used.
  std::ofstream(dbPath() + "-journal", std::ios::binary) << std::string(4096, '\x5a');
  EXPECT_TRUE(store->cloudLoad(payload));
  EXPECT_FALSE(fs::exists(dbPath() + "-journal"));
  EXPECT_EQ(fileBytes(), theirBytes);
  EXPECT_EQ(store->getCoin(), 98765);
}

TEST_F(CloudPayloadTest, PayloadsThatAreNotASaveOfThisGameLeaveTheSaveAlone) {
  auto [good, theirBytes] = payloadOfAnotherDevice(richSave());
  const std::optional<engine::Bytes> goodBytes = engine::base64Decode(good);
  ASSERT_TRUE(goodBytes);
  ASSERT_GE(goodBytes->size(), 8192u) << "the cuts below assume a file of two pages or more";
  // Encodes the cut bytes afresh, so the base64 is valid and only the database inside is damaged.
  // `n` must not exceed the size of the good file.
  auto truncatedTo = [&](size_t n) {
    return engine::base64Encode(engine::Bytes(goodBytes->begin(), goodBytes->begin() + n));
  };

  struct BadPayload {
    const char* what;
    std::string payload;
  };
  // The middle cut always ends inside a group: padded base64 has a length divisible by 4, so half
  // of it plus one is odd. For 8192 bytes that is 10924 characters, cut to 5463, which leaves 3
  // over. The cut at 6000 falls between 4096 and 8192, inside the second page.
  const std::vector<BadPayload> cases = {
      {"empty", ""},
      {"not base64", "this is not base64 at all!"},
      {"base64 cut in the middle of a group", good.substr(0, good.size() / 2 + 1)},
      {"the first page only", truncatedTo(4096)},
      {"cut inside the second page", truncatedTo(6000)},
      {"one byte short", truncatedTo(goodBytes->size() - 1)},
      {"text", engine::base64Encode(std::string_view("Hello, cloud!"))},
      {"an unencrypted database", payloadOfDatabase(richSave(), "")},
      {"a database under another key", payloadOfDatabase(richSave(), "AnotherKey123456789")},
      {"a save-keyed database without params", payloadOfDatabase(richSave(), kambri::saveDbKey(), "frames")},
      // Values the game never writes: read as 0, or past what it can show.
      {"a value that is not a number",
       payloadOfDatabase({{"_tutorialState", "7"}, {"_coin", "lots"}}, kambri::saveDbKey())},
      {"a number with trailing text", payloadOfDatabase({{"_coin", "12x"}}, kambri::saveDbKey())},
      {"an empty value", payloadOfDatabase({{"_star", ""}}, kambri::saveDbKey())},
      {"a number beyond 32 bits", payloadOfDatabase({{"_coin", "4294967296"}}, kambri::saveDbKey())},
      {"a tutorial step that does not exist",
       payloadOfDatabase({{"_tutorialState", "8"}}, kambri::saveDbKey())},
      {"a costume that does not exist", payloadOfDatabase({{"_currentRabit", "21"}}, kambri::saveDbKey())},
      {"a login-bonus day past the cycle", payloadOfDatabase({{"_loginBonusDay", "6"}}, kambri::saveDbKey())},
      {"an overfull piggy bank", payloadOfDatabase({{"_pigCoin", "12001"}}, kambri::saveDbKey())},
      {"a negative clear level", payloadOfDatabase({{"_clearLevel", "-1"}}, kambri::saveDbKey())},
  };

  // Taken after the payloads are made, because making `good` destroys the store. Its values differ
  // from those of richSave, so any that leaked in from a refused payload would show.
  DataManager* store = playingStore({{"_coin", "4242"}, {"_clearLevel", "12"}});
  store->save({});
  const std::vector<std::uint8_t> before = fileBytes();
  // One store takes all the payloads in turn, so a refusal must also leave it ready for the next
  // load.
  for (const BadPayload& c : cases) {
    SCOPED_TRACE(c.what);
    takeLines();
    EXPECT_FALSE(store->cloudLoad(c.payload));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store->getCoin(), 4242);
    EXPECT_EQ(store->getClearLevel(), 12);
    std::vector<std::string> lines = takeLines();
    EXPECT_EQ(lines.size(), 1u) << "one line says why";
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains("event cloudLoadSuccees")));
    EXPECT_FALSE(fs::exists(dbPath() + ".incoming"));
  }
  // The kept save still loads.
  DataManager::destroyInstance();
  // The checks in the loop read values from memory; a rebuilt store has to get them from the file.
  EXPECT_EQ(DataManager::getInstance()->getCoin(), 4242);
}

// The save store's file: creation, loading, the save order and the save rules.

#include <algorithm>
#include <set>

#include "SaveStoreFixture.h"

using namespace savetest;

namespace {

// Checks what passes between the values in memory and the database file. Setters change memory,
// save() carries it to disk, and fileRows(), fileMap() and fileBytes() look at the file without
// asking the store. Destroying the singleton and getting it again stands for a restart, which
// loads from the file. While the tutorial state is below 7, save() writes nothing, so tests that
// expect a write first need a store past that point. Loading and saving go through the keys in
// different orders, hence the separate lists of positions.
const char* const kLoadOrderHead[] = {"_iosNotification", "_lastLifeTime", "_lifeNum", "_star", "_coin"};

TEST_F(SaveStoreTest, FirstStartCreatesTheFileAndInsertsEvery148KeyWithItsDefault) {
  DataManager* store = DataManager::getInstance();
  ASSERT_TRUE(fs::exists(dbPath()));
  Rows rows = fileRows();
  // Stops the test on a wrong count, since the lines below index up to row 147.
  ASSERT_EQ(rows.size(), 148u);

  // Inserted while read, so the rows follow the load order.
  for (std::size_t i = 0; i < std::size(kLoadOrderHead); ++i) EXPECT_EQ(rows[i].first, kLoadOrderHead[i]);
  EXPECT_EQ(rows[19].first, "_loginBonusDate");
  EXPECT_EQ(rows[20].first, "_helpFlg_0");
  EXPECT_EQ(rows[146].first, "_showStoryFiles_31");
  EXPECT_EQ(rows[147].first, "_showStoryFilesDate_31");

  std::set<std::string> keys;
  for (const auto& [k, v] : rows) {
    keys.insert(k);
    const bool item = k.rfind("_itemNum_", 0) == 0;
    EXPECT_EQ(v, item ? "-1" : "0") << k;  // costume 0 too: its row says "0" until a save
  }
  // As many distinct keys as rows, so no key was inserted twice.
  EXPECT_EQ(keys.size(), 148u);
  for (const auto& pair : store->getSaveData()) EXPECT_TRUE(keys.count(pair.key)) << pair.key;

  EXPECT_EQ(store->getLifeNum(), 5);  // no lives stored, but recovered since 1970
  // Costume 0 is open in memory although its row says 0.
  EXPECT_TRUE(store->isOpenRabit(0));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(store->getItemNum(i), -1);
  EXPECT_EQ(store->getTutorialState(), 0);
}

TEST_F(SaveStoreTest, SaveDataListsThe148PairsInTheSaveOrder) {
  DataManager* store = DataManager::getInstance();
  store->addCoin(1234);
  store->setOpenRabit(3, true);
  auto pairs = store->getSaveData();
  ASSERT_EQ(pairs.size(), 148u);
  const std::vector<std::string> head = {"_languageType",  "_reviewFlg",      "_currentRabit",
                                         "_tutorialState", "_startNum",       "_gameEndTime",
                                         "_mailNum",       "_startPigFlg",    "_iosNotification",
                                         "_lastLifeTime",  "_lifeNum",        "_star",
                                         "_coin",          "_pigCoin",        "_infiniteLifeTime",
                                         "_movieTimer",    "_lifeMovieTimer", "_gameNumInterstital",
                                         "_clearLevel",    "_loginBonusDay",  "_loginBonusDate"};
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(pairs[i].key, head[i]);
  // The positions follow from the group sizes: 21 single values, 34 help flags from 21, 21
  // costumes from 55, 8 items from 76, then 32 stories of two pairs each from 84, which makes 148.
  // Loading puts the first help flag at 20 instead.
  EXPECT_EQ(pairs[21].key, "_helpFlg_0");
  EXPECT_EQ(pairs[54].key, "_helpFlg_33");
  EXPECT_EQ(pairs[55].key, "_openRabit_0");
  EXPECT_EQ(pairs[76].key, "_itemNum_0");
  EXPECT_EQ(pairs[84].key, "_showStoryFiles_0");
  EXPECT_EQ(pairs[85].key, "_showStoryFilesDate_0");
  EXPECT_EQ(valueIn(pairs, "_coin"), "1234");
  // Nobody set this one here; costume 0 counts as owned and is listed as 1, next to costume 3,
  // which was set above.
  EXPECT_EQ(valueIn(pairs, "_openRabit_0"), "1");
  EXPECT_EQ(valueIn(pairs, "_openRabit_3"), "1");
  EXPECT_EQ(valueIn(pairs, "_itemNum_7"), "-1");
}

TEST_F(SaveStoreTest, DeviceLanguageGivesTheFirstLanguage) {
  using engine::LanguageType;
  const std::pair<LanguageType, int> cases[] = {
      {LanguageType::JAPANESE, 9}, {LanguageType::KOREAN, 8}, {LanguageType::CHINESE, 1},
      {LanguageType::ENGLISH, 0},  {LanguageType::FRENCH, 0}, {LanguageType::CHINESE_SIMPLIFIED, 0},
      {LanguageType::OTHER, 0},
  };
  for (const auto& [device, expected] : cases) {
    // The instance goes first and the file after it, so the next getInstance() is a first start
    // again. With a stored language in place the device would not be asked.
    DataManager::destroyInstance();
    fs::remove(dbPath());
    engine::Device::setLanguageOverride(device);
    EXPECT_EQ(DataManager::getInstance()->getLanguageType(), expected) << static_cast<int>(device);
    // The choice is also written to the new file, so a later change of the device language does
    // not alter it.
    EXPECT_EQ(fileMap()["_languageType"], std::to_string(expected));
  }
  // A stored choice wins over the device.
  engine::Device::setLanguageOverride(LanguageType::KOREAN);
  EXPECT_EQ(storeWith({{"_languageType", "9"}})->getLanguageType(), 9);
}

TEST_F(SaveStoreTest, SavingTwoPairsWritesExactlyThoseInOrder) {
  DataManager* store = playingStore();
  store->addCoin(50);
  // Changed in memory and left out of the list below, to show that a list save does not carry
  // other changes along.
  store->addStar(9);
  auto before = fileMap();
  store->save({{"_coin", "50"}, {"_newKeyA", "1"}, {"_newKeyB", "2"}});
  auto after = fileMap();
  EXPECT_EQ(after["_coin"], "50");
  EXPECT_EQ(after["_star"], before["_star"]);  // changed in memory, not in the list
  // With the three listed keys taken out, the two maps have to match as a whole, which covers
  // every other row at once.
  after.erase("_coin");
  after.erase("_newKeyA");
  after.erase("_newKeyB");
  before.erase("_coin");
  EXPECT_EQ(after, before);

  // Keys without a row are inserted, in list order, once.
  Rows rows = fileRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], (std::pair<std::string, std::string>{"_newKeyA", "1"}));
  EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"_newKeyB", "2"}));
  // The key has a row by now, so it is updated in place and the number of rows stays the same.
  store->save({{"_newKeyA", "3"}});
  EXPECT_EQ(fileRows().size(), rows.size());
  EXPECT_EQ(fileMap()["_newKeyA"], "3");
}

TEST_F(SaveStoreTest, SavingAnEmptyListWritesEveryPairAndFillsMissingRows) {
  DataManager* store = playingStore();
  // The rows vanish from the file while the store still holds their values; the full save has to
  // insert these two and update the rest.
  deleteRow("_mailNum");
  deleteRow("_itemNum_5");
  store->addCoin(7);
  store->addItemNum(5, 3);
  store->setMailNum(2);
  store->setShowStoryFile("_story_04_%s.plist");
  store->save({});

  Rows rows = fileRows();
  EXPECT_EQ(rows.size(), 148u);
  auto file = fileMap();
  // Compares the file with memory pair by pair, whatever the values are.
  for (const auto& pair : store->getSaveData()) EXPECT_EQ(file[pair.key], pair.value) << pair.key;
  EXPECT_EQ(file["_openRabit_0"], "1");
  EXPECT_EQ(file["_showStoryFilesDate_4"], std::to_string(now_));
}

TEST_F(SaveStoreTest, NothingReachesTheFileWhileTheTutorialRuns) {
  // States 0 to 6 belong to the tutorial, and 7 is the first in which either form of save() gets
  // through.
  for (int state = 0; state <= 7; ++state) {
    SCOPED_TRACE(state);
    DataManager* store = storeWith({{"_tutorialState", std::to_string(state)}});
    store->addCoin(100);
    // Comparing bytes is stricter than comparing rows: a rewrite with equal values could show up
    // as well.
    auto before = fileBytes();
    store->save({});
    store->save({{"_coin", "100"}});
    if (state <= 6) {
      EXPECT_FALSE(store->getTutorialEndFlg());
      EXPECT_EQ(fileBytes(), before);
    } else {
      EXPECT_TRUE(store->getTutorialEndFlg());
      EXPECT_EQ(fileMap()["_coin"], "100");
    }
  }
}

TEST_F(SaveStoreTest, QuittingDuringTheTutorialRestartsItFromTheStoredState) {
  DataManager* store = storeWith({{"_tutorialState", "2"}});
  // Memory goes from 2 to 4, still below 7, so the save is skipped and the restart finds the
  // stored 2.
  store->incTutorialState();
  store->incTutorialState();
  store->save({});
  DataManager::destroyInstance();
  EXPECT_EQ(DataManager::getInstance()->getTutorialState(), 2);
}

TEST_F(SaveStoreTest, DestroyAndGetAgainReflectsTheFileNotTheDiscardedMemory) {
  DataManager* store = playingStore({{"_coin", "10"}, {"_star", "4"}});
  store->addCoin(5);
  store->save({});  // coins 15 saved
  // These additions come after the save and have to vanish: the restart reads 10 + 5 = 15 coins
  // and the 4 stars from the file.
  store->addCoin(1000);
  store->addStar(1000);  // never saved
  DataManager::destroyInstance();
  store = DataManager::getInstance();
  EXPECT_EQ(store->getCoin(), 15);
  EXPECT_EQ(store->getStar(), 4);
}

TEST_F(SaveStoreTest, LoadingAgainReplacesEveryValueInMemory) {
  DataManager* store = playingStore({{"_coin", "10"}});
  store->addCoin(90);
  store->setHelpFlg(3, true);
  // Loads into the living instance, without a restart: 100 coins go back to the stored 10, and the
  // flag to unset.
  store->load();
  EXPECT_EQ(store->getCoin(), 10);
  EXPECT_FALSE(store->getHelpFlg(3));
}

TEST_F(SaveStoreTest, AKeyMissingFromAnOlderFileIsInsertedAtTheNextLoad) {
  // The first start writes the full set of 148 rows; taking two out imitates a file made before
  // those keys existed.
  DataManager::getInstance();
  DataManager::destroyInstance();
  deleteRow("_mailNum");
  deleteRow("_itemNum_2");
  ASSERT_EQ(fileRows().size(), 146u);
  DataManager* store = DataManager::getInstance();
  EXPECT_EQ(fileRows().size(), 148u);
  // A row added later gets the same default as on a first start, which is -1 for items and 0 for
  // the mail count.
  EXPECT_EQ(fileMap()["_itemNum_2"], "-1");
  EXPECT_EQ(store->getItemNum(2), -1);
  EXPECT_EQ(store->getMailNum(), 0);
}

TEST_F(SaveStoreTest, StoredTextThatIsNotANumberReadsAsZero) {
  const std::pair<std::string, int> cases[] = {
      {"abc", 0}, {"", 0}, {"-25", -25}, {"42", 42}, {"99999999999", 2147483647}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(storeWith({{"_coin", text}})->getCoin(), expected) << '"' << text << '"';
  }
}

struct UnreadableFile {
  std::string name;
  bool otherKey;  // else random bytes
};

// A file that is there but cannot be read is neither filled with defaults nor replaced. Memory
// then holds plain zeros.
TEST_F(SaveStoreTest, AFileThatCannotBeReadGivesZerosAndIsNeverOverwritten) {
  const UnreadableFile cases[] = {{"another key", true}, {"not a database", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager::destroyInstance();
    fs::remove(dbPath());
    if (c.otherKey) {
      putRows({{"_coin", "500"}, {"_tutorialState", "7"}, {"_itemNum_0", "3"}}, "An0therK3yOf19Chars");
    } else {
      std::ofstream out(dbPath(), std::ios::binary);
      // A fixed pattern, the same in each run. The factor is odd, so the low byte passes through
      // all 256 values: 0, 239, 222 and so on.
      for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xFF));
    }
    auto before = fileBytes();
    DataManager* store = DataManager::getInstance();
    EXPECT_EQ(store->getCoin(), 0);
    EXPECT_EQ(store->getTutorialState(), 0);
    EXPECT_EQ(store->getLanguageType(), 0);
    // Items read 0 here, not the -1 of a new file, because that default comes with the inserted
    // row and nothing is inserted.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store->getItemNum(i), 0);
    EXPECT_TRUE(store->isOpenRabit(0));
    EXPECT_FALSE(store->isOpenRabit(1));

    // Even a save after the tutorial leaves the file for recovery.
    for (int i = 0; i < 7; ++i) store->incTutorialState();
    store->save({});
    EXPECT_EQ(fileBytes(), before);
  }
}

TEST_F(SaveStoreTest, AnEmptyFileLeftByAnInterruptedFirstStartIsBuiltAgain) {
  // Creates the file with no content. Unlike the unreadable files above, one of zero length is
  // treated as new and gets its 148 rows.
  std::ofstream(dbPath()).close();
  ASSERT_EQ(fs::file_size(dbPath()), 0u);
  DataManager* store = DataManager::getInstance();
  EXPECT_EQ(fileRows().size(), 148u);
  for (int i = 0; i < 7; ++i) store->incTutorialState();
  store->addCoin(3);
  store->save({});
  EXPECT_EQ(fileMap()["_coin"], "3");
}

TEST_F(SaveStoreTest, ASaveAfterTheFileWentMissingWritesEveryPairAgain) {
  DataManager* store = playingStore({{"_coin", "40"}});
  fs::remove(dbPath());
  // The file is gone but the store is still loaded, so the rows are made anew from memory, with
  // the 40 coins, and not from defaults.
  store->save({});
  auto file = fileMap();
  EXPECT_EQ(file.size(), 148u);
  for (const auto& pair : store->getSaveData()) EXPECT_EQ(file[pair.key], pair.value) << pair.key;
}

TEST_F(SaveStoreTest, TheFileIsEncryptedUnderTheSaveKey) {
  playingStore({{"_coin", "77"}})->save({});
  auto bytes = fileBytes();
  const std::string magic = "SQLite format 3";
  // A plain SQLite file begins with this text; its first 15 characters are compared, without the
  // closing zero byte.
  EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 15), magic);
  const std::string key = "_tutorialState";
  // The key names would appear as readable text in a plain file, so finding none shows that the
  // pages are encrypted, and not just the header.
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), key.begin(), key.end()), bytes.end());
  EXPECT_TRUE(fileRows("Wr0ngKeyWr0ngKey19c").empty());
}

TEST_F(SaveStoreTest, TheStageToRivalTableComesFromTheAssets) {
  // Written before getInstance(), which reads the table when the store is created. Stage 1 is
  // given as an integer and stage 2 as a string, and both have to come out as numbers.
  writeAsset("plists/lv.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>l_1</key><integer>4</integer><key>l_2</key><string>7</string></dict></plist>\n");
  DataManager* store = DataManager::getInstance();
  EXPECT_EQ(store->getEnemyNumber(1), 4);
  EXPECT_EQ(store->getEnemyNumber(2), 7);
  EXPECT_EQ(store->getEnemyNumber(3), DataManager::kDefaultEnemyNumber);

  // Without the file every stage still gets a rival.
  fs::remove_all(assets_.path() + "plists");
  // Reads the table again on the same instance. Stage 1 falls back to the default, so the earlier
  // 4 is not kept.
  store->loadConfig();
  EXPECT_EQ(store->getEnemyNumber(1), DataManager::kDefaultEnemyNumber);
}

TEST_F(SaveStoreTest, StoryNamesAndTheirPositions) {
  DataManager* store = DataManager::getInstance();
  auto names = store->getStoryFileNames();
  ASSERT_EQ(names.size(), 32u);
  EXPECT_EQ(names[0], "_story_00_%s.plist");
  EXPECT_EQ(names[31], "_story_31_%s.plist");
  // The position is the index in the list, 0 to 31, and the name has to match as a whole: a
  // filled-in language or a number past the end gives -1.
  EXPECT_EQ(store->getStoryFileKey("_story_07_%s.plist"), 7);
  EXPECT_EQ(store->getStoryFileKey("_story_07_en.plist"), -1);
  EXPECT_EQ(store->getStoryFileKey("_story_32_%s.plist"), -1);
}

}  // namespace

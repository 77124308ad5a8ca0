#pragma once
// DataManager: the player's save store.
//
// Keeps every value the player carries from one run to the next in memory
// (lives and their timers, coins, stars, piggy-bank coins, items, tutorial
// progress, help pages seen, costumes owned, stories seen, login bonus,
// advertisement timers, language and a few flags) and mirrors them in one
// encrypted SQLite database, "data.sqlite" in the writable folder: one table
// `params` of (key, value) text rows, values being decimal integers.
//
// Setters and rules change memory only; values reach the file at the next
// `save`, which never writes while the tutorial runs. The database is open
// only inside `load` and `save`. It also holds the stage-to-rival table of
// "plists/lv.plist".
//
// One instance, on the engine thread only. Never draws or plays sounds.

#include <string>
#include <vector>

#include "core/KeyValue.h"
#include "engine/base/Value.h"
#include "engine/platform/Device.h"

struct sqlite3;

class DataManager {
 public:
  // --- Life of the store --------------------------------------------------
  // Builds the store on first use: creates the file if missing, reads the
  // stage-to-rival table and loads every value.
  static DataManager* getInstance();
  // Drops the store; the next getInstance reads the file again.
  static void destroyInstance();

  // --- The save database --------------------------------------------------
  std::string getDbPath() const;
  // Creates the file when there is no save: the table and every key with its
  // default, in one transaction.
  void makeEncryptDatabase();
  void loadConfig();
  // Reads every stored value; keys missing from the file are inserted with
  // their defaults.
  void load();
  // The stored text of `key` (inserting `defaultValue` when missing) on the
  // handle `load` opened; "" when the query fails.
  std::string getSqliteValue(const std::string& key, const std::string& defaultValue,
                             const std::string& table);
  // All 148 pairs in the save order.
  std::vector<keyValue> getSaveData() const;
  // Writes the pairs (all of them when the list is empty) in one transaction;
  // nothing at all while the tutorial runs. A missing file is made again in
  // the same transaction. True only when every pair reached the file.
  bool save(std::vector<keyValue> list);

  // --- Stories: "_story_00_%s.plist" .. "_story_31_%s.plist" ---------------
  std::vector<std::string> getStoryFileNames() const;
  // Position of `name` in that list, -1 when absent.
  int getStoryFileKey(const std::string& name) const;

  // --- Plain stored properties ---------------------------------------------
  virtual int getLanguageType() const;
  virtual void setLanguageType(engine::LanguageType language);
  virtual int getReviewFlg() const;
  virtual void setReviewFlg(int value);
  virtual int getCurrentRabit() const;
  virtual void setCurrentRabit(int value);
  virtual int getIosNotification() const;
  virtual void setIosNotification(int value);
  virtual int getStartNum() const;
  virtual void setStartNum(int value);
  virtual int getGameEndTime() const;
  virtual void setGameEndTime(int value);
  virtual int getMailNum() const;
  virtual void setMailNum(int value);
  virtual int getStartPigFlg() const;
  virtual void setStartPigFlg(int value);
  virtual int getCloudSaveTime() const;
  virtual void setCloudSaveTime(int value);

  // --- Lives: at most 5, one back every 1800 s -----------------------------
  int getLifeNum();
  bool isInfiniteLifeTime();
  // Seconds left of the unlimited-life period (negative once over); refills the stored lives.
  int getInfiniteLifeTime();
  void startInfiniteLifeTime(int minutes);
  // Seconds until the next life, or until all five with `toFull`.
  int recoveryTime(bool toFull);
  // Spends one life lost at time t (now, or the game-end stamp).
  void decLife(int t);
  void incLife();
  void zeroLife();
  void fullRecoveryLife();

  // --- Balances (no check for going negative) -------------------------------
  int getCoin() const;
  void addCoin(int n);
  // Also makes the rewarded-video offer available at once.
  void subCoin(int n);
  int getStar() const;
  void addStar(int n);
  void subStar(int n);
  int getPigCoin() const;
  void addPigCoin(int n);  // capped at 12000
  void resetPigCoin();

  // --- Items 0-7 (0-3 in-stage, 4-7 boosters); -1 = never had ---------------
  int getItemNum(int i) const;
  void addItemNum(int i, int n);
  void subItemNum(int i, int n);

  // --- Progress and flags ---------------------------------------------------
  int getClearLevel() const;
  void setClearLevel(int level);
  int getTutorialState() const;
  void incTutorialState();
  bool getTutorialEndFlg() const;  // state above 6
  bool getHelpFlg(int i) const;
  void setHelpFlg(int i, bool seen);
  bool isOpenRabit(int i) const;
  void setOpenRabit(int i, bool owned);
  // True past the costume right after the highest one owned.
  bool isLockRabit(int n) const;
  bool isShowStoryFile(const std::string& name) const;
  int getShowStoryFileDate(const std::string& name) const;
  // Marks the story shown now; an already shown story keeps its first date.
  void setShowStoryFile(const std::string& name);

  // --- Login bonus: five days, one a UTC day --------------------------------
  bool canReceiveLoginBonus() const;
  int getLoginBonusDay();
  void receiveLoginBonus();

  // --- Advertisement timers -------------------------------------------------
  bool isShowMovie() const;
  void startMovieTimer();
  bool isShowLifeMovie();
  void startLifeMovieTimer();
  void incInterstitalNum();
  bool isShowInterstitial() const;
  void resetInterstitial();

  // --- Local notifications and the cloud payload ----------------------------
  // Cancels the phone's notifications and schedules them again: 1 when the
  // lives will be full, 2-4 one, two and three days from now. Does nothing
  // while the tutorial runs.
  void setNotification();
  // Cancels notifications 1-4.
  void resetNotification();
  // The save file exactly as it lies on disk (still encrypted), in base64;
  // "" when the file cannot be read.
  std::string base64Encode();
  // Replaces the save file by a payload made by base64Encode, reads every
  // value again and dispatches "cloudLoadSuccees" as its very last step (a
  // listener may destroy this store). A payload that is empty, not base64 or
  // not a readable save database of this game changes nothing, logs one line
  // and dispatches nothing. Returns whether the payload was taken.
  bool cloudLoad(const std::string& payload);

  // --- Lookups ----------------------------------------------------------------
  int getBgNum() const;                 // 0-3 from the highest cleared stage
  static int getEnemyNum(int level);    // rival kinds met by a clear level
  int getEnemyNumber(int stage) const;  // the stage's rival, from "plists/lv.plist"

  // The rival given to a stage the table does not list.
  static constexpr int kDefaultEnemyNumber = 3;

 protected:
  DataManager();
  virtual ~DataManager();

 private:
  // One stored key: its default and the field it is read into.
  struct StoredKey {
    std::string key;
    std::string fallback;
    int* field;
  };
  // All 148 in the load order.
  std::vector<StoredKey> storedKeys();

  // Voids an unlimited-life end set more than an hour ahead.
  void guardInfiniteLife();
  int livesAt(int t) const;
  int secondsUntilFull(int t) const;
  int readInt(const std::string& key, const std::string& defaultValue);
  static bool inRange(std::size_t i, std::size_t size, const char* what);

  // Field order as the save layout documents it.
  engine::ValueMap _enemyTable;
  int _clearLevel = 0;
  int _lastLifeTime = 0;
  int _lifeNum = 5;
  int _star = 0;
  int _coin = 0;
  int _pigCoin = 0;
  int _infiniteLifeTime = 0;
  int _movieTimer = 0;
  int _lifeMovieTimer = 0;
  int _gameNumInterstital = 0;
  sqlite3* _db = nullptr;
  std::vector<int> _showStoryFiles;
  std::vector<int> _showStoryFilesDate;
  std::vector<int> _helpFlg;
  std::vector<int> _openRabit;
  std::vector<int> _itemNum;
  int _tutorialState = 0;
  int _loginBonusDay = 0;
  int _loginBonusDate = 0;
  int _languageType = 0;
  int _reviewFlg = 0;
  int _currentRabit = 0;
  int _iosNotification = 0;
  int _startNum = 0;
  int _gameEndTime = 0;
  int _mailNum = 0;
  int _startPigFlg = 0;
  int _cloudSaveTime = 0;
};

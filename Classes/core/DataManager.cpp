#include "core/DataManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "DbKeys.h"
#include "PageCipher.h"
#include "core/LocalNotifications.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace {

DataManager* gInstance = nullptr;

constexpr int kMaxLife = 5;
constexpr int kLifeStep = 1800;
constexpr int kInfiniteLifeHorizon = 3600;
constexpr int kMaxPigCoin = 12000;
constexpr int kMovieInterval = 600;
constexpr int kLifeMovieInterval = 300;

constexpr int kHelpCount = 34;
constexpr int kRabitCount = 21;
constexpr int kItemCount = 8;
constexpr int kStoryCount = 32;

const char* const kTable = "params";

// Fixed keys in the order `load` reads them.
const char* const kLoadOrder[] = {
    "_iosNotification", "_lastLifeTime",     "_lifeNum",       "_star",           "_coin",
    "_pigCoin",         "_infiniteLifeTime", "_movieTimer",    "_lifeMovieTimer", "_gameNumInterstital",
    "_startNum",        "_gameEndTime",      "_mailNum",       "_startPigFlg",    "_reviewFlg",
    "_currentRabit",    "_clearLevel",       "_tutorialState", "_loginBonusDay",  "_loginBonusDate",
};

std::string indexed(const char* pattern, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, i);
  return buf;
}

// Table names are ours, never the player's; anything else is refused rather
// than spliced into SQL.
bool isPlainIdentifier(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

int clampInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Decimal text to a 32-bit integer; text that is not a number reads as 0.
int parseInt(const std::string& text) { return clampInt(std::strtoll(text.c_str(), nullptr, 10)); }

// The wall clock as the game's 32-bit Unix seconds.
int now() { return static_cast<int>(engine::Clock::now()); }

void keyDatabase(sqlite3* db) {
  std::string_view key = kambri::saveDbKey();
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Life of the store

DataManager* DataManager::getInstance() {
  if (!gInstance) {
    gInstance = new DataManager();
    gInstance->makeEncryptDatabase();
    gInstance->loadConfig();
    gInstance->load();
  }
  return gInstance;
}

void DataManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// The lists answer every index even when the file never opens.
DataManager::DataManager()
    : _showStoryFiles(kStoryCount, 0),
      _showStoryFilesDate(kStoryCount, 0),
      _helpFlg(kHelpCount, 0),
      _openRabit(kRabitCount, 0),
      _itemNum(kItemCount, -1) {
  _openRabit[0] = 1;
}

DataManager::~DataManager() {
  if (_db) sqlite3_close(_db);
}

// ---------------------------------------------------------------------------
// The save database

std::string DataManager::getDbPath() const {
  return engine::FileUtils::getInstance().getWritablePath() + "data.sqlite";
}

namespace {

// Whether `db` holds the save's table, creating it when the database holds
// no page yet (a new file, or one whose creation was cut short and has been
// rolled back). Runs inside the caller's transaction, so the table and what
// the caller writes next reach the disk together or not at all.
enum class SaveTable { Present, Created, Unreadable };

SaveTable prepareSaveTable(sqlite3* db) {
  sqlite3_stmt* count = nullptr;
  int pages = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    pages = sqlite3_column_int(count, 0);
  sqlite3_finalize(count);
  if (pages < 0) return SaveTable::Unreadable;
  if (pages > 0) return SaveTable::Present;
  return sqlite3_exec(db, "CREATE TABLE params(key TEXT NOT NULL, value TEXT NOT NULL);", nullptr, nullptr,
                      nullptr) == SQLITE_OK
             ? SaveTable::Created
             : SaveTable::Unreadable;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// The whole new save is one transaction: the table and every key with its
// default. A start killed part way leaves no save, never a half-made one.
void DataManager::makeEncryptDatabase() {
  auto& files = engine::FileUtils::getInstance();
  const std::string path = getDbPath();
  // A file with pages and no journal beside it is a save (or a file that is
  // not ours, which is left alone). An empty file, or one with the journal of
  // a creation that was cut short, holds nothing once SQLite has played the
  // journal back.
  if (files.getFileSize(path) > 0 && !files.isFileExist(path + "-journal")) return;
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    engine::log("DataManager: cannot create %s", path.c_str());
    sqlite3_close(db);
    return;
  }
  keyDatabase(db);
  exec(db, "PRAGMA foreign_keys=OFF;");
  bool ok = exec(db, "BEGIN TRANSACTION;");
  const SaveTable table = ok ? prepareSaveTable(db) : SaveTable::Unreadable;
  if (table != SaveTable::Created) {
    exec(db, "ROLLBACK;");
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* insert = nullptr;
  ok = sqlite3_prepare_v2(db, "INSERT INTO params (key,value) VALUES (?,?)", -1, &insert, nullptr) ==
       SQLITE_OK;
  for (const StoredKey& stored : storedKeys()) {
    if (!ok) break;
    sqlite3_bind_text(insert, 1, stored.key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, stored.fallback.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && exec(db, "COMMIT;");
  if (!ok) {
    engine::log("DataManager: cannot create the save (%s)", sqlite3_errmsg(db));
    exec(db, "ROLLBACK;");
  }
  sqlite3_close(db);
}

void DataManager::loadConfig() {
  _enemyTable = engine::FileUtils::getInstance().getValueMapFromFile("plists/lv.plist");
}

std::string DataManager::getSqliteValue(const std::string& key, const std::string& defaultValue,
                                        const std::string& table) {
  if (!_db || !isPlainIdentifier(table)) return "";
  std::string result;
  sqlite3_stmt* select = nullptr;
  const std::string query = "SELECT value FROM " + table + " WHERE key=?";
  if (sqlite3_prepare_v2(_db, query.c_str(), -1, &select, nullptr) != SQLITE_OK) {
    sqlite3_finalize(select);
    return "";
  }
  sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(select, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (rc == SQLITE_DONE) {
    result = defaultValue;
    sqlite3_stmt* insert = nullptr;
    const std::string sql = "INSERT INTO " + table + " (key,value) VALUES (?,?)";
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &insert, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, defaultValue.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  sqlite3_reset(select);
  sqlite3_finalize(select);
  return result;
}

int DataManager::readInt(const std::string& key, const std::string& defaultValue) {
  return parseInt(getSqliteValue(key, defaultValue, kTable));
}

void DataManager::load() {
  const std::string path = getDbPath();
  if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
    engine::log("DataManager: cannot open %s", path.c_str());
    sqlite3_close(_db);
    _db = nullptr;
    return;
  }
  keyDatabase(_db);

  // One probe up front, so that an unreadable file is reported once.
  sqlite3_stmt* probe = nullptr;
  if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM params", -1, &probe, nullptr) != SQLITE_OK) {
    engine::log("DataManager: %s cannot be read (%s); values start empty and the file is left as it is",
                path.c_str(), sqlite3_errmsg(_db));
  }
  sqlite3_finalize(probe);

  // One transaction: the rows are read from one state of the file, and the
  // defaults of keys missing from an older file are inserted together.
  const bool inTransaction = exec(_db, "BEGIN TRANSACTION;");
  _helpFlg.assign(kHelpCount, 0);
  _openRabit.assign(kRabitCount, 0);
  _itemNum.assign(kItemCount, -1);
  _showStoryFiles.assign(kStoryCount, 0);
  _showStoryFilesDate.assign(kStoryCount, 0);
  for (const StoredKey& stored : storedKeys()) *stored.field = readInt(stored.key, stored.fallback);
  _openRabit[0] = 1;
  if (inTransaction && !exec(_db, "COMMIT;")) {
    engine::log("DataManager: cannot store the missing keys (%s)", sqlite3_errmsg(_db));
    exec(_db, "ROLLBACK;");
  }

  sqlite3_close(_db);
  _db = nullptr;
}

// Every stored key in the load order, with its default and its field.
std::vector<DataManager::StoredKey> DataManager::storedKeys() {
  std::vector<StoredKey> keys;
  keys.reserve(148);
  int* const fixed[] = {
      &_iosNotification, &_lastLifeTime,     &_lifeNum,       &_star,           &_coin,
      &_pigCoin,         &_infiniteLifeTime, &_movieTimer,    &_lifeMovieTimer, &_gameNumInterstital,
      &_startNum,        &_gameEndTime,      &_mailNum,       &_startPigFlg,    &_reviewFlg,
      &_currentRabit,    &_clearLevel,       &_tutorialState, &_loginBonusDay,  &_loginBonusDate,
  };
  static_assert(std::size(fixed) == std::size(kLoadOrder));
  for (std::size_t i = 0; i < std::size(kLoadOrder); ++i) keys.push_back({kLoadOrder[i], "0", fixed[i]});
  for (int i = 0; i < kHelpCount; ++i) keys.push_back({indexed("_helpFlg_%d", i), "0", &_helpFlg[i]});
  for (int i = 0; i < kRabitCount; ++i) keys.push_back({indexed("_openRabit_%d", i), "0", &_openRabit[i]});
  for (int i = 0; i < kItemCount; ++i) keys.push_back({indexed("_itemNum_%d", i), "-1", &_itemNum[i]});

  const int device = static_cast<int>(engine::Device::getCurrentLanguage());
  const int languageDefault = (device == 1 || device == 8 || device == 9) ? device : 0;
  keys.push_back({"_languageType", std::to_string(languageDefault), &_languageType});

  for (int k = 0; k < kStoryCount; ++k) {
    keys.push_back({indexed("_showStoryFiles_%d", k), "0", &_showStoryFiles[k]});
    keys.push_back({indexed("_showStoryFilesDate_%d", k), "0", &_showStoryFilesDate[k]});
  }
  return keys;
}

std::vector<keyValue> DataManager::getSaveData() const {
  std::vector<keyValue> out;
  out.reserve(148);
  auto add = [&out](std::string key, int value) { out.push_back({std::move(key), std::to_string(value)}); };
  add("_languageType", _languageType);
  add("_reviewFlg", _reviewFlg);
  add("_currentRabit", _currentRabit);
  add("_tutorialState", _tutorialState);
  add("_startNum", _startNum);
  add("_gameEndTime", _gameEndTime);
  add("_mailNum", _mailNum);
  add("_startPigFlg", _startPigFlg);
  add("_iosNotification", _iosNotification);
  add("_lastLifeTime", _lastLifeTime);
  add("_lifeNum", _lifeNum);
  add("_star", _star);
  add("_coin", _coin);
  add("_pigCoin", _pigCoin);
  add("_infiniteLifeTime", _infiniteLifeTime);
  add("_movieTimer", _movieTimer);
  add("_lifeMovieTimer", _lifeMovieTimer);
  add("_gameNumInterstital", _gameNumInterstital);
  add("_clearLevel", _clearLevel);
  add("_loginBonusDay", _loginBonusDay);
  add("_loginBonusDate", _loginBonusDate);
  for (int i = 0; i < kHelpCount; ++i) add(indexed("_helpFlg_%d", i), _helpFlg[i]);
  for (int i = 0; i < kRabitCount; ++i) add(indexed("_openRabit_%d", i), _openRabit[i]);
  for (int i = 0; i < kItemCount; ++i) add(indexed("_itemNum_%d", i), _itemNum[i]);
  for (int k = 0; k < kStoryCount; ++k) {
    add(indexed("_showStoryFiles_%d", k), _showStoryFiles[k]);
    add(indexed("_showStoryFilesDate_%d", k), _showStoryFilesDate[k]);
  }
  return out;
}

bool DataManager::save(std::vector<keyValue> list) {
  if (!getTutorialEndFlg()) return false;
  const double started = engine::Clock::processorSeconds();
  if (list.empty()) list = getSaveData();

  sqlite3* db = nullptr;
  if (sqlite3_open(getDbPath().c_str(), &db) != SQLITE_OK) {
    engine::log("DataManager: cannot open the save file; nothing is saved");
    sqlite3_close(db);
    return false;
  }
  keyDatabase(db);

  // Every pair or none: a failure part way rolls the transaction back, so
  // the file keeps the last complete save. The memory is the only copy left
  // when the file went missing: the table is made again in the same
  // transaction, so that the pairs are inserted instead of lost.
  exec(db, "PRAGMA foreign_keys=OFF;");
  bool ok = exec(db, "begin;");
  ok = ok && prepareSaveTable(db) != SaveTable::Unreadable;
  sqlite3_stmt* update = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(db, "UPDATE params set value = ? where key = ?", -1, &update, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; ok && i < list.size(); ++i) {
    const keyValue& pair = list[i];
    sqlite3_bind_text(update, 1, pair.value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, pair.key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(update);
    if (rc != SQLITE_DONE) {
      ok = false;
    } else if (sqlite3_changes(db) == 0) {
      sqlite3_stmt* insert = nullptr;
      ok = sqlite3_prepare_v2(db, "INSERT INTO params (key,value) VALUES (?,?)", -1, &insert, nullptr) ==
           SQLITE_OK;
      if (ok) {
        sqlite3_bind_text(insert, 1, pair.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, pair.value.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
    }
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  ok = ok && exec(db, "commit;");
  if (!ok) {
    engine::log("DataManager: save failed (%s); the file keeps its previous state", sqlite3_errmsg(db));
    exec(db, "rollback;");
  }
  sqlite3_close(db);

  engine::log("save:%f size=%ld", engine::Clock::processorSeconds() - started,
              static_cast<long>(list.size()));
  return ok;
}

namespace {

// The list never changes; the story lookups ask for it on every call.
const std::vector<std::string>& storyFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int k = 0; k < kStoryCount; ++k) out.push_back(indexed("_story_%02d_", k) + "%s.plist");
    return out;
  }();
  return names;
}

}  // namespace

std::vector<std::string> DataManager::getStoryFileNames() const { return storyFileNames(); }

int DataManager::getStoryFileKey(const std::string& name) const {
  const auto& names = storyFileNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// ---------------------------------------------------------------------------
// Plain stored properties

int DataManager::getLanguageType() const { return _languageType; }
void DataManager::setLanguageType(engine::LanguageType language) {
  _languageType = static_cast<int>(language);
}
int DataManager::getReviewFlg() const { return _reviewFlg; }
void DataManager::setReviewFlg(int value) { _reviewFlg = value; }
int DataManager::getCurrentRabit() const { return _currentRabit; }
void DataManager::setCurrentRabit(int value) { _currentRabit = value; }
int DataManager::getIosNotification() const { return _iosNotification; }
void DataManager::setIosNotification(int value) { _iosNotification = value; }
int DataManager::getStartNum() const { return _startNum; }
void DataManager::setStartNum(int value) { _startNum = value; }
int DataManager::getGameEndTime() const { return _gameEndTime; }
void DataManager::setGameEndTime(int value) { _gameEndTime = value; }
int DataManager::getMailNum() const { return _mailNum; }
void DataManager::setMailNum(int value) { _mailNum = value; }
int DataManager::getStartPigFlg() const { return _startPigFlg; }
void DataManager::setStartPigFlg(int value) { _startPigFlg = value; }
int DataManager::getCloudSaveTime() const { return _cloudSaveTime; }
void DataManager::setCloudSaveTime(int value) { _cloudSaveTime = value; }

// ---------------------------------------------------------------------------
// Lives

void DataManager::guardInfiniteLife() {
  if (_infiniteLifeTime > static_cast<long long>(now()) + kInfiniteLifeHorizon) _infiniteLifeTime = 0;
}

bool DataManager::isInfiniteLifeTime() {
  guardInfiniteLife();
  return now() < _infiniteLifeTime;
}

// Stored lives plus those regained by time t, before the cap.
// Sums run in 64 bits: a damaged file may hold any 32-bit value.
int DataManager::livesAt(int t) const {
  return clampInt(static_cast<long long>(_lifeNum) + (static_cast<long long>(t) - _lastLifeTime) / kLifeStep);
}

// Seconds from t until the fifth life, whatever the stored values.
int DataManager::secondsUntilFull(int t) const {
  return clampInt((kMaxLife - static_cast<long long>(_lifeNum)) * kLifeStep + _lastLifeTime -
                  static_cast<long long>(t));
}

int DataManager::getLifeNum() {
  if (isInfiniteLifeTime()) return kMaxLife;
  return std::min(livesAt(now()), kMaxLife);
}

int DataManager::getInfiniteLifeTime() {
  _lifeNum = kMaxLife;
  return clampInt(static_cast<long long>(_infiniteLifeTime) - now());
}

void DataManager::startInfiniteLifeTime(int minutes) {
  _infiniteLifeTime = clampInt(static_cast<long long>(now()) + static_cast<long long>(minutes) * 60);
}

int DataManager::recoveryTime(bool toFull) {
  if (isInfiniteLifeTime()) return 0;
  const int t = now();
  const int lives = livesAt(t);
  if (lives > kMaxLife - 1) return 0;
  const int untilFull = secondsUntilFull(t);
  if (toFull) return untilFull;
  const int untilNext = untilFull % kLifeStep;
  if (untilNext == 0) return lives < kMaxLife ? kLifeStep : 0;
  return untilNext;
}

// The lives are counted as of the loss, not as of now: a stamp from a stage
// left long ago must not count the recovery since then and then restart the
// step from the stamp, which would hand the spent life straight back.
void DataManager::decLife(int t) {
  if (isInfiniteLifeTime()) return;
  const int lives = livesAt(t);
  const bool full = lives > kMaxLife - 1;
  _lifeNum = clampInt(static_cast<long long>(std::min(lives, kMaxLife)) - 1);
  if (full) {
    _lastLifeTime = t;
  } else {
    _lastLifeTime = clampInt(t - (static_cast<long long>(t) - _lastLifeTime) % kLifeStep);
  }
}

void DataManager::incLife() { ++_lifeNum; }

void DataManager::zeroLife() {
  if (isInfiniteLifeTime()) return;
  _lifeNum = 0;
  _lastLifeTime = now();
}

void DataManager::fullRecoveryLife() { _lifeNum = kMaxLife; }

// ---------------------------------------------------------------------------
// Balances

int DataManager::getCoin() const { return _coin; }
void DataManager::addCoin(int n) { _coin += n; }
void DataManager::subCoin(int n) {
  _coin -= n;
  _movieTimer = 0;
}
int DataManager::getStar() const { return _star; }
void DataManager::addStar(int n) { _star += n; }
void DataManager::subStar(int n) { _star -= n; }
int DataManager::getPigCoin() const { return _pigCoin; }
void DataManager::addPigCoin(int n) {
  _pigCoin =
      static_cast<int>(std::min(static_cast<long long>(_pigCoin) + n, static_cast<long long>(kMaxPigCoin)));
}
void DataManager::resetPigCoin() { _pigCoin = 0; }

// ---------------------------------------------------------------------------
// Items, progress and flags

bool DataManager::inRange(std::size_t i, std::size_t size, const char* what) {
  if (i < size) return true;
  engine::log("DataManager: %s index %zu out of range", what, i);
  return false;
}

int DataManager::getItemNum(int i) const {
  return inRange(static_cast<std::size_t>(i), _itemNum.size(), "item") ? _itemNum[i] : -1;
}

void DataManager::addItemNum(int i, int n) {
  if (!inRange(static_cast<std::size_t>(i), _itemNum.size(), "item")) return;
  if (_itemNum[i] < 0) _itemNum[i] = 0;
  _itemNum[i] += n;
}

void DataManager::subItemNum(int i, int n) {
  if (!inRange(static_cast<std::size_t>(i), _itemNum.size(), "item")) return;
  _itemNum[i] -= n;
}

int DataManager::getClearLevel() const { return _clearLevel; }
void DataManager::setClearLevel(int level) { _clearLevel = level; }
int DataManager::getTutorialState() const { return _tutorialState; }
void DataManager::incTutorialState() { ++_tutorialState; }
bool DataManager::getTutorialEndFlg() const { return _tutorialState > 6; }

bool DataManager::getHelpFlg(int i) const {
  return inRange(static_cast<std::size_t>(i), _helpFlg.size(), "help") && _helpFlg[i] == 1;
}

void DataManager::setHelpFlg(int i, bool seen) {
  if (inRange(static_cast<std::size_t>(i), _helpFlg.size(), "help")) _helpFlg[i] = seen ? 1 : 0;
}

bool DataManager::isOpenRabit(int i) const {
  return inRange(static_cast<std::size_t>(i), _openRabit.size(), "costume") && _openRabit[i] == 1;
}

void DataManager::setOpenRabit(int i, bool owned) {
  if (inRange(static_cast<std::size_t>(i), _openRabit.size(), "costume")) _openRabit[i] = owned ? 1 : 0;
}

bool DataManager::isLockRabit(int n) const {
  int highest = -1;
  for (std::size_t i = 0; i < _openRabit.size(); ++i)
    if (_openRabit[i] == 1) highest = static_cast<int>(i);
  return n > highest + 1;
}

bool DataManager::isShowStoryFile(const std::string& name) const {
  int k = getStoryFileKey(name);
  return k >= 0 && _showStoryFiles[k] > 0;
}

int DataManager::getShowStoryFileDate(const std::string& name) const {
  int k = getStoryFileKey(name);
  return k >= 0 ? _showStoryFilesDate[k] : 0;
}

void DataManager::setShowStoryFile(const std::string& name) {
  int k = getStoryFileKey(name);
  if (k < 0 || _showStoryFiles[k] > 0) return;
  _showStoryFiles[k] = 1;
  _showStoryFilesDate[k] = now();
}

// ---------------------------------------------------------------------------
// Login bonus

bool DataManager::canReceiveLoginBonus() const { return _loginBonusDate < Utils::todayUtc(); }

int DataManager::getLoginBonusDay() {
  if (_loginBonusDate < Utils::todayUtc() && _loginBonusDay >= 5) _loginBonusDay = 0;
  return _loginBonusDay;
}

void DataManager::receiveLoginBonus() {
  const int today = Utils::todayUtc();
  if (_loginBonusDate < today && _loginBonusDay >= 5) {
    _loginBonusDay = 0;
    _mailNum += 3;
  } else {
    switch (_loginBonusDay) {
      case 0:
        _mailNum += 3;
        break;
      case 1:
        addItemNum(4, 2);
        break;
      case 2:
        addItemNum(5, 2);
        break;
      case 3:
        addItemNum(6, 2);
        break;
      case 4:
        for (int item : {7, 0, 1, 3}) addItemNum(item, 1);
        break;
      default:
        break;
    }
  }
  ++_loginBonusDay;
  _loginBonusDate = today;
}

// ---------------------------------------------------------------------------
// Advertisement timers

bool DataManager::isShowMovie() const { return static_cast<long long>(_movieTimer) + kMovieInterval < now(); }
void DataManager::startMovieTimer() { _movieTimer = now(); }

bool DataManager::isShowLifeMovie() {
  if (isInfiniteLifeTime()) return false;
  return static_cast<long long>(_lifeMovieTimer) + kLifeMovieInterval < now();
}

void DataManager::startLifeMovieTimer() { _lifeMovieTimer = now(); }

void DataManager::incInterstitalNum() {
  if (_clearLevel > 1) ++_gameNumInterstital;
}

bool DataManager::isShowInterstitial() const { return _gameNumInterstital > 1; }
void DataManager::resetInterstitial() { _gameNumInterstital = 0; }

// ---------------------------------------------------------------------------
// Lookups

int DataManager::getBgNum() const {
  if (_clearLevel >= 100) return 3;
  return std::max(_clearLevel, 0) / 30;
}

int DataManager::getEnemyNum(int level) {
  if (level > 141) return 10;
  if (level >= 132) return 9;
  if (level >= 76) return 8;
  if (level >= 72) return 7;
  if (level >= 40) return 6;
  if (level >= 35) return 5;
  if (level >= 15) return 4;
  if (level >= 10) return 3;
  return 2;
}

int DataManager::getEnemyNumber(int stage) const {
  const engine::Value& v = engine::valueForKey(_enemyTable, indexed("l_%d", stage));
  if (v.isNull()) {
    engine::log("DataManager: no rival listed for stage %d, using rival %d", stage, kDefaultEnemyNumber);
    return kDefaultEnemyNumber;
  }
  return v.asInt();
}

// ---------------------------------------------------------------------------
// Local notifications and the cloud payload

namespace {

constexpr int kNotificationCount = 4;
// Delays of the reminders 2, 3 and 4.
constexpr int kReminderDelays[] = {86400, 172800, 259200};

void dispatchCloudLoaded() {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("cloudLoadSuccees");
}

// Keys whose values outside these bounds would leave the game unplayable
// (no costume to draw, a tutorial step that does not exist).
struct SaveBound {
  const char* key;
  long long low;
  long long high;
};
constexpr SaveBound kSaveBounds[] = {
    {"_tutorialState", 0, 7},      {"_currentRabit", 0, 20}, {"_loginBonusDay", 0, 5},
    {"_clearLevel", 0, INT32_MAX}, {"_pigCoin", 0, 12000},
};

// A row of a save this game wrote: a decimal 32-bit integer (the store reads
// anything else as 0, which would wipe the value), within bounds where the
// game has them.
bool isSaneSaveRow(const std::string& key, const std::string& value) {
  const std::size_t sign = !value.empty() && value[0] == '-' ? 1 : 0;
  if (sign == value.size() || value.size() > 11) return false;
  for (std::size_t i = sign; i < value.size(); ++i)
    if (value[i] < '0' || value[i] > '9') return false;
  const long long n = std::strtoll(value.c_str(), nullptr, 10);
  if (n < INT32_MIN || n > INT32_MAX) return false;
  for (const SaveBound& bound : kSaveBounds)
    if (key == bound.key && (n < bound.low || n > bound.high)) return false;
  return true;
}

// Whether the file at `path` opens with the save key and its whole `params`
// table reads back with sane values: a save database of this game, not a
// truncated, foreign or tampered one.
bool isReadableSaveDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  keyDatabase(db);
  bool readable = false;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM params", -1, &rows, nullptr) == SQLITE_OK) {
    int rc = SQLITE_ERROR;
    bool sane = true;
    while (sane && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(rows, 0);
      const unsigned char* value = sqlite3_column_text(rows, 1);
      sane = key && value &&
             isSaneSaveRow(reinterpret_cast<const char*>(key), reinterpret_cast<const char*>(value));
    }
    readable = sane && rc == SQLITE_DONE;
  }
  sqlite3_finalize(rows);
  // Every page, not only the table's: a cut-off file fails here.
  sqlite3_stmt* check = nullptr;
  if (readable && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
    const unsigned char* verdict =
        sqlite3_step(check) == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    readable = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
  } else {
    readable = false;
  }
  sqlite3_finalize(check);
  sqlite3_close(db);
  return readable;
}

}  // namespace

void DataManager::setNotification() {
  if (!getTutorialEndFlg()) return;
  resetNotification();

  const LocalNotifications& phone = LocalNotifications::phone();
  if (!isInfiniteLifeTime()) {
    const int t = now();
    if (livesAt(t) <= kMaxLife - 1) {
      const int delay = secondsUntilFull(t);
      if (delay >= 1) phone.schedule(phone.text(1), delay, 1);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int id = i + 2;
    phone.schedule(phone.text(id), kReminderDelays[i], id);
  }
}

void DataManager::resetNotification() {
  const LocalNotifications& phone = LocalNotifications::phone();
  for (int id = 1; id <= kNotificationCount; ++id) phone.cancel(id);
  phone.clearBadge();
}

std::string DataManager::base64Encode() {
  const std::string path = getDbPath();
  engine::Bytes file = engine::FileUtils::getInstance().getDataFromFile(path);
  if (file.empty()) engine::log("DataManager: no save file at %s to send", path.c_str());
  return engine::base64Encode(file);
}

bool DataManager::cloudLoad(const std::string& payload) {
  // The old file stays in place until the new one has proved readable.
  std::optional<engine::Bytes> data = engine::base64Decode(payload);
  if (!data || data->empty()) {
    engine::log("DataManager: cloud data (%zu bytes of text) is empty or not base64; the save is kept",
                payload.size());
    return false;
  }
  auto& files = engine::FileUtils::getInstance();
  const std::string path = getDbPath();
  const std::string incoming = path + ".incoming";
  if (!files.writeDataToFile(*data, incoming)) {
    engine::log("DataManager: cannot write the cloud data to %s; the save is kept", incoming.c_str());
    return false;
  }
  if (!isReadableSaveDatabase(incoming)) {
    files.removeFile(incoming);
    engine::log("DataManager: cloud data of %zu bytes is not a readable save database; the save is kept",
                data->size());
    return false;
  }
  if (!files.renameFile(incoming, path)) {
    files.removeFile(incoming);
    engine::log("DataManager: cannot put the cloud data in place; the save is kept");
    return false;
  }
  // A journal left by the old file would be played back into the new one at
  // the next open; it belongs to a file that is gone.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (files.isFileExist(path + suffix)) files.removeFile(path + suffix);
  }
  load();
  // Last: a listener may destroy this store.
  dispatchCloudLoaded();
  return true;
}

/*
 * Gives each test two scratch folders, one to write in and one to search for assets, and points
 * the engine's global file, language and clock settings at them until teardown. The store is a
 * singleton, so a test starts over by destroying it and letting the next getInstance() build
 * another from the file. Helpers open their own keyed SQLite connection for each call and close it
 * before returning, so they see what is on disk and not what the store holds in memory.
 */
#pragma once
// A save store in a scratch writable folder, on a settable wall clock, with
// helpers that read and write the encrypted file behind the store's back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DbKeys.h"
#include "PageCipher.h"
#include "core/DataManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace savetest {

namespace fs = std::filesystem;

// Owns one temporary directory for its lifetime. The path ends in a slash, so callers append a
// file name directly.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kambri-save-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : "";
  }
  ~ScratchFolder() {
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters in a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setWritablePath(data_.path());
    engine::FileUtils::getInstance().setSearchPaths({assets_.path()});
    engine::Device::setLanguageOverride(engine::LanguageType::ENGLISH);
    now_ = 1'700'000'000;
    // The lambda reads now_ on each call, so a test moves time by assigning to now_.
    engine::Clock::setWallClock([this] { return now_; });
    DataManager::destroyInstance();
  }

  void TearDown() override {
    // The store goes first, while its folder and clock are still in place. The clock must then be
    // reset because its lambda holds a pointer to this fixture.
    DataManager::destroyInstance();
    engine::Clock::setWallClock(nullptr);
    engine::Device::setLanguageOverride(std::nullopt);
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::FileUtils::getInstance().setWritablePath("");
  }

  std::string dbPath() const { return data_.path() + "data.sqlite"; }

  static sqlite3* openFile(const std::string& path, std::string_view key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The key has to be set before the first statement touches the file.
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    return db;
  }

  // Every row of the file in rowid order.
  Rows fileRows(std::string_view key = kambri::saveDbKey()) const {
    Rows rows;
    sqlite3* db = openFile(dbPath(), key);
    sqlite3_stmt* stmt = nullptr;
    // A missing file or table, or a wrong key, makes the prepare fail, and the result is then an
    // empty list rather than a test failure.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM params ORDER BY rowid", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  std::map<std::string, std::string> fileMap() const {
    std::map<std::string, std::string> out;
    // If a key has several rows, the one with the highest rowid wins; use fileRows() to see
    // duplicates.
    for (auto& [k, v] : fileRows()) out[k] = v;
    return out;
  }

  // Sets rows in the file (creating the file and table if needed).
  void putRows(const Rows& rows, std::string_view key = kambri::saveDbKey()) const {
    sqlite3* db = openFile(dbPath(), key);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS params(key TEXT NOT NULL, value TEXT NOT NULL)", nullptr,
                 nullptr, nullptr);
    // The table has no unique constraint, so the old row is deleted before the insert. With
    // {"_tutorialState", "7"} followed by {"_tutorialState", "3"}, only "3" remains, which lets
    // callers of playingStore() override its tutorial state.
    for (const auto& [k, v] : rows) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "DELETE FROM params WHERE key=?", -1, &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(stmt);
      sqlite3_finalize(stmt);
      sqlite3_prepare_v2(db, "INSERT INTO params(key, value) VALUES(?, ?)", -1, &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, v.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(stmt);
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
  }

  void deleteRow(const std::string& key) const {
    sqlite3* db = openFile(dbPath(), kambri::saveDbKey());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM params WHERE key=?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  // A fresh store built from a file holding `rows` (the rest are defaults).
  DataManager* storeWith(const Rows& rows) {
    DataManager::destroyInstance();
    putRows(rows);
    return DataManager::getInstance();
  }

  // A fresh store with the tutorial finished, so that saves reach the file.
  DataManager* playingStore(const Rows& rows = {}) {
    Rows all = {{"_tutorialState", "7"}};
    all.insert(all.end(), rows.begin(), rows.end());
    return storeWith(all);
  }

  static std::string valueIn(const std::vector<keyValue>& pairs, const std::string& key) {
    for (const auto& p : pairs)
      if (p.key == key) return p.value;
    // A marker distinct from an empty value, so a failed expectation shows that the key was
    // absent.
    return "<missing>";
  }

  std::vector<std::uint8_t> fileBytes() const {
    std::ifstream in(dbPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void writeAsset(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(assets_.path() + name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the method returns.
    std::ofstream(assets_.path() + name) << text;
  }

  ScratchFolder data_;
  ScratchFolder assets_;
  std::int64_t now_ = 0;
};

}  // namespace savetest

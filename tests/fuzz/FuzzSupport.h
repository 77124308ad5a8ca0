#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch folder that is
// the writable folder, files written from fuzz input, and databases made from
// fuzz input under the game's keys.
//
// Every target is a libFuzzer entry point (LLVMFuzzerTestOneInput). A crash,
// a sanitizer report or an uncaught exception is a finding.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "PageCipher.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fuzzing {

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Log lines cost more than the parsing they report; a target drops them.
// KAMBRI_FUZZ_LOG=1 keeps them for looking at one input.
inline void quietLog() {
  static const bool once = [] {
    if (!std::getenv("KAMBRI_FUZZ_LOG")) engine::setLogSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)once;
}

// A folder of this process under the temporary folder (TMPDIR), made the
// writable folder; it goes when the process ends normally. The stores write
// and sync their files for every input, so scripts/fuzz.sh points TMPDIR at
// a memory file system.
inline const std::string& scratch() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kambri-fuzz-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = ::mkdtemp(buf.data());
    std::string folder = made ? std::string(made) + "/" : std::string("/tmp/");
    engine::FileUtils::getInstance().setWritablePath(folder);
    static struct Remover {
      std::string folder;
      ~Remover() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      }
    } remover{folder};
    return folder;
  }();
  return path;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void removeDatabase(const std::string& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

// The file image of a plain SQLite database `plain`, encrypted page by page
// under `passphrase` as the game writes it. An image whose header names no
// usable page size is cut into 4096-byte pages; a partial last page stays raw.
inline std::string encryptImage(std::string_view plain, std::string_view passphrase) {
  const kambri::cipher::Key key = kambri::cipher::deriveKey(passphrase.data(), passphrase.size());
  size_t pageSize = 4096;
  if (plain.size() >= 18) {
    const size_t field = static_cast<unsigned char>(plain[16]) * 256 + static_cast<unsigned char>(plain[17]);
    const size_t named = field == 1 ? 65536 : field;
    if (named >= 512 && named <= 65536 && (named & (named - 1)) == 0) pageSize = named;
  }
  std::string out(plain);
  for (size_t at = 0, pgno = 1; at + pageSize <= plain.size(); at += pageSize, ++pgno)
    kambri::cipher::encryptPage(key, static_cast<uint32_t>(pgno),
                                reinterpret_cast<const uint8_t*>(plain.data() + at),
                                reinterpret_cast<uint8_t*>(out.data() + at), pageSize);
  return out;
}

// A database at `path` keyed with `passphrase`, holding one table `table` of
// key/value text rows read from `rows`: one row a line, the key up to the
// first tab (or the whole line), the value after it.
inline void writeRowsDatabase(const std::string& path, std::string_view passphrase, const char* table,
                              std::string_view rows) {
  removeDatabase(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
  sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
  const std::string create =
      std::string("CREATE TABLE ") + table + " (key TEXT NOT NULL, value TEXT NOT NULL)";
  const std::string insert = std::string("INSERT INTO ") + table + " (key, value) VALUES (?, ?)";
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    size_t start = 0;
    while (start < rows.size()) {
      size_t end = rows.find('\n', start);
      if (end == std::string_view::npos) end = rows.size();
      const std::string_view line = rows.substr(start, end - start);
      const size_t tab = line.find('\t');
      const std::string_view key = line.substr(0, tab);
      const std::string_view value =
          tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      sqlite3_step(statement);
      sqlite3_reset(statement);
      start = end + 1;
    }
  }
  sqlite3_finalize(statement);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// How the database targets read their input: the first byte picks the form,
// the rest is the file as it lies on disk, a plain database image that gets
// encrypted, or rows of a table made afresh.
enum class DatabaseForm { File, PlainImage, Rows };

inline std::string_view rest(const uint8_t* data, size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
}

// Writes the database that `body` describes in `form` to `path`.
inline void writeDatabase(const std::string& path, std::string_view passphrase, const char* table,
                          DatabaseForm form, std::string_view body) {
  removeDatabase(path);
  switch (form) {
    case DatabaseForm::File:
      writeFile(path, body);
      break;
    case DatabaseForm::PlainImage:
      writeFile(path, encryptImage(body, passphrase));
      break;
    case DatabaseForm::Rows:
      writeRowsDatabase(path, passphrase, table, body);
      break;
  }
}

}  // namespace fuzzing

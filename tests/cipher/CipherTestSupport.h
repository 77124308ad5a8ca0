/*
 * Gives the cipher tests scratch folders, raw file access, hex conversion and short routes into
 * SQLite. A test usually creates a ScratchDir, builds a database in it through openKeyed or
 * writeVectorDatabase, and checks the result with readRows, singleText or readBytes. Connections
 * from openKeyed belong to the caller, who closes them; writeVectorDatabase closes its own.
 * expectedRows is the one source of the vector contents, so what is written and what is compared
 * cannot drift apart.
 */
#pragma once
// Small helpers shared by the cipher tests: scratch folders, file bytes,
// hex figures and the vector rows.

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PageCipher.h"

namespace ciphertest {

namespace fs = std::filesystem;

// Without the environment variable the path is relative to the working directory, so the tests
// then have to start from the source root.
inline fs::path vectorsDir() {
  const char* src = std::getenv("KAMBRI_SOURCE_DIR");
  return fs::path(src ? src : ".") / "tests" / "cipher" / "vectors";
}

// A fresh folder removed when the test ends.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "kambri-cipher-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so tmpl holds the real
    // folder name by the time it is copied. On failure path_ stays empty.
    path_ = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports failures without throwing, which matters in a destructor.
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::vector<std::uint8_t> readBytes(const fs::path& p) {
  // Stream buffer iterators hand over raw bytes without skipping whitespace. A file that cannot be
  // opened gives an empty vector, not an error.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> fromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  // Takes two digits at a time; an odd digit at the end is dropped, so "abc" gives the single byte
  // 0xab. stoi throws when a pair does not start with a hex digit.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// A template so that it takes both byte vectors and the cipher's key and IV types. The high half
// of each byte comes first: 0x1e becomes "1e".
template <typename Bytes>
std::string toHex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += digits[(b >> 4) & 0xF];
    out += digits[b & 0xF];
  }
  return out;
}

// The rows a vector table holds: (key, value) in rowid order.
inline std::vector<std::pair<std::string, std::string>> expectedRows(const std::string& table) {
  std::vector<std::pair<std::string, std::string>> rows;
  // Any name other than "params" selects the second set. Row 3 of params is ("_k003", "21"); row 2
  // of the other set is ("_f002", "2000006").
  const bool params = table == "params";
  const int count = params ? 150 : 400;
  const long long step = params ? 7 : 1000003;
  for (int i = 0; i < count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%s%03d", params ? "_k" : "_f", i);
    rows.emplace_back(key, std::to_string(i * step));
  }
  return rows;
}

// Writes a database with the statements the vectors were made with;
// returns the first SQLite error, or SQLITE_OK.
inline int writeVectorDatabase(const fs::path& path, const std::string& passphrase, int pageSize,
                               const std::string& table, bool callKey = true) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Shares rc by reference and does nothing once it holds an error, so the calls below can follow
  // one another unchecked and the first failure is what gets returned.
  auto exec = [&](const std::string& sql) {
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  };
  // Keying comes before any statement, so that the very first page written already goes through
  // the cipher. Unlike openKeyed, an empty passphrase still reaches sqlite3_key here unless
  // callKey is false.
  if (rc == SQLITE_OK && callKey)
    rc = sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
  exec("PRAGMA page_size=" + std::to_string(pageSize) + ";");
  exec("PRAGMA foreign_keys=OFF;BEGIN TRANSACTION;CREATE TABLE " + table +
       "(key TEXT NOT NULL, value TEXT NOT NULL);COMMIT;");
  exec("BEGIN TRANSACTION;");
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, ("INSERT INTO " + table + "(key, value) VALUES(?, ?);").c_str(), -1, &insert,
                            nullptr);
  for (const auto& [key, value] : expectedRows(table)) {
    if (rc != SQLITE_OK) break;
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    // A successful INSERT reports SQLITE_DONE, which is not SQLITE_OK; without this mapping the
    // loop would stop after one row.
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insert);
  }
  // After an earlier failure insert is still null, which sqlite3_finalize accepts. The COMMIT is
  // then skipped, and closing the connection rolls back whatever was open.
  sqlite3_finalize(insert);
  exec("COMMIT;");
  sqlite3_close(db);
  return rc;
}

// Opens a database and keys it (an empty passphrase: no key call at all).
inline sqlite3* openKeyed(const fs::path& path, const std::string& passphrase,
                          int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed as well.
    sqlite3_close(db);
    return nullptr;
  }
  if (!passphrase.empty()) sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size()));
  return db;
}

// Every (key, value) of a table in rowid order; the error code of the first
// failing call goes to *rc.
inline std::vector<std::pair<std::string, std::string>> readRows(sqlite3* db, const std::string& table,
                                                                 int* rc) {
  std::vector<std::pair<std::string, std::string>> rows;
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, ("SELECT key, value FROM " + table + " ORDER BY rowid").c_str(), -1, &stmt,
                           nullptr);
  if (*rc != SQLITE_OK) return rows;
  int step;
  // The last step result is kept for after the loop, where SQLITE_DONE becomes SQLITE_OK and
  // anything else is passed on. Rows read before an error remain in the result.
  while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
    // Both columns must be NOT NULL, as in the test tables, because a null pointer cannot be
    // turned into a std::string.
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
  }
  *rc = step == SQLITE_DONE ? SQLITE_OK : step;
  sqlite3_finalize(stmt);
  return rows;
}

// Returns the first column of the first row. A failed statement, no row and a NULL value all give
// an empty string, so a caller that needs the reason has to ask the connection.
inline std::string singleText(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace ciphertest

// Cost of one whole save of the player's store (148 key/value pairs in one
// transaction with one prepared UPDATE) and of loading it back, with and
// without the page cipher.

#include <benchmark/benchmark.h>

#include "CipherTestSupport.h"
#include "PageCipher.h"

using namespace ciphertest;

namespace {

constexpr int kPairs = 148;
const std::string kKey = "B3nchmarkSaveKey19c";

// Keys run from "_key_0" to "_key_147" and hold no quote character, which lets prepareStore splice
// them straight into its SQL text.
std::string pairKey(int i) { return "_key_" + std::to_string(i); }

// Rows have to exist before saveAll runs, since an UPDATE whose key matches nothing changes no row
// and would make the save look cheap. The table has no index on key, so both the UPDATE and the
// SELECT scan it for every pair.
void prepareStore(const fs::path& path, const std::string& passphrase) {
  sqlite3* db = openKeyed(path, passphrase);
  sqlite3_exec(
      db, "PRAGMA foreign_keys=OFF;BEGIN;CREATE TABLE params(key TEXT NOT NULL, value TEXT NOT NULL);COMMIT;",
      nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kPairs; ++i) {
    std::string sql = "INSERT INTO params VALUES('" + pairKey(i) + "','0')";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Opening, keying and closing happen inside the call, so they count towards the measured time.
void saveAll(const fs::path& path, const std::string& passphrase, int round) {
  sqlite3* db = openKeyed(path, passphrase);
  sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE params set value = ? where key = ?", -1, &update, nullptr);
  for (int i = 0; i < kPairs; ++i) {
    // Round 2 with i = 5 gives "2005", so the text differs from round to round.
    std::string value = std::to_string(round * 1000 + i);
    std::string key = pairKey(i);
    sqlite3_bind_text(update, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(update);
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // pair depends on this call.
    sqlite3_reset(update);
  }
  // sqlite3_close refuses to close a connection that still has an open statement.
  sqlite3_finalize(update);
  sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

int loadAll(const fs::path& path, const std::string& passphrase) {
  sqlite3* db = openKeyed(path, passphrase);
  int found = 0;
  for (int i = 0; i < kPairs; ++i) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM params WHERE key=?", -1, &select, nullptr);
    std::string key = pairKey(i);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(select) == SQLITE_ROW) ++found;
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return found;
}

void BM_FullSave(benchmark::State& state) {
  ScratchDir dir;
  const std::string passphrase = state.range(0) ? kKey : "";
  prepareStore(dir / "data.sqlite", passphrase);
  // Lives outside the timed loop so that it keeps growing: the first save writes 1000 to 1147, the
  // second 2000 to 2147.
  int round = 0;
  for (auto _ : state) saveAll(dir / "data.sqlite", passphrase, ++round);
  state.SetLabel(state.range(0) ? "encrypted" : "plain");
}
BENCHMARK(BM_FullSave)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FullLoad(benchmark::State& state) {
  ScratchDir dir;
  const std::string passphrase = state.range(0) ? kKey : "";
  prepareStore(dir / "data.sqlite", passphrase);
  for (auto _ : state) benchmark::DoNotOptimize(loadAll(dir / "data.sqlite", passphrase));
  state.SetLabel(state.range(0) ? "encrypted" : "plain");
}
BENCHMARK(BM_FullLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DeriveKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kambri::cipher::deriveKey(kKey.data(), kKey.size()));
}
BENCHMARK(BM_DeriveKey);

}  // namespace

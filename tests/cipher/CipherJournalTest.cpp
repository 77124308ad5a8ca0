// Transactions on encrypted databases: what the journal holds, rollbacks,
// and crashes in the middle of a transaction.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>

#include "CipherTestSupport.h"
#include "PageCipher.h"

using namespace ciphertest;

namespace {

const std::string kKey = "J0urnalTestKey19chr";
// Values are built as marker, generation, '-', filler. The marker itself contains dashes, so a
// search for the dash after the generation has to start behind it.
const std::string kMarker = "PLAINTEXT-MARKER-";

bool contains(const std::vector<std::uint8_t>& bytes, const std::string& needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

int exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A table of `rows` rows whose values all carry the generation number.
void makeTable(const fs::path& path, int rows, int pageSize = 1024) {
  sqlite3* db = openKeyed(path, kKey);
  ASSERT_NE(db, nullptr);
  // Must come before the first CREATE TABLE: once a database has content, SQLite does not apply a
  // new page size until a VACUUM.
  ASSERT_EQ(exec(db, "PRAGMA page_size=" + std::to_string(pageSize)), SQLITE_OK);
  ASSERT_EQ(exec(db, "CREATE TABLE params(key TEXT NOT NULL, value TEXT NOT NULL)"), SQLITE_OK);
  ASSERT_EQ(exec(db, "BEGIN"), SQLITE_OK);
  for (int i = 0; i < rows; ++i)
    ASSERT_EQ(exec(db, "INSERT INTO params VALUES('_k" + std::to_string(i) + "', '" + kMarker + "0-" +
                           std::string(40, 'v') + "')"),
              SQLITE_OK);
  ASSERT_EQ(exec(db, "COMMIT"), SQLITE_OK);
  sqlite3_close(db);
}

// Every generation found in the table (one, when the file is consistent).
std::set<std::string> generations(const fs::path& path, int* rowCount, std::string* integrity) {
  std::set<std::string> gens;
  // Opening a fresh connection matters after a crash, because the first read is where SQLite finds
  // a hot journal and rolls it back. If that read fails, the set is empty or partial and
  // *integrity carries the error message instead of "ok".
  sqlite3* db = openKeyed(path, kKey);
  int rc = 0;
  auto rows = readRows(db, "params", &rc);
  *integrity = rc == SQLITE_OK ? singleText(db, "PRAGMA integrity_check") : sqlite3_errmsg(db);
  *rowCount = static_cast<int>(rows.size());
  // The marker is 17 characters long, so in "PLAINTEXT-MARKER-12-_k3" the next dash is at 19 and
  // substr(17, 2) yields "12". Every value has to start with the marker for this to work.
  for (const auto& [k, v] : rows)
    gens.insert(v.substr(kMarker.size(), v.find('-', kMarker.size()) - kMarker.size()));
  sqlite3_close(db);
  return gens;
}

TEST(CipherJournal, NeitherTheFileNorAnOpenJournalShowsPlainText) {
  ScratchDir dir;
  makeTable(dir / "db", 200);
  EXPECT_FALSE(contains(readBytes(dir / "db"), kMarker));

  sqlite3* db = openKeyed(dir / "db", kKey);
  ASSERT_EQ(exec(db, "PRAGMA cache_size=2"), SQLITE_OK);  // spill pages while the journal is live
  ASSERT_EQ(exec(db, "BEGIN"), SQLITE_OK);
  ASSERT_EQ(exec(db, "UPDATE params SET value = '" + kMarker + "1-' || key"), SQLITE_OK);
  // Read before the ROLLBACK, since in the default journal mode SQLite deletes the journal when
  // the transaction ends.
  auto journal = readBytes(dir / "db-journal");
  // More than four pages' worth of bytes shows that the journal really holds content; an empty
  // buffer would pass the marker check below without proving anything.
  EXPECT_GT(journal.size(), 1024u * 4);
  EXPECT_FALSE(contains(journal, kMarker));
  EXPECT_FALSE(contains(readBytes(dir / "db"), kMarker));

  // Rolling back reads the journal's pages back through the cipher.
  ASSERT_EQ(exec(db, "ROLLBACK"), SQLITE_OK);
  sqlite3_close(db);
  int rows = 0;
  std::string integrity;
  // Generation 0 alone means that every updated row got its old value back.
  EXPECT_EQ(generations(dir / "db", &rows, &integrity), std::set<std::string>{"0"});
  EXPECT_EQ(rows, 200);
  EXPECT_EQ(integrity, "ok");
}

TEST(CipherJournal, SavepointsRollBackInsideATransaction) {
  ScratchDir dir;
  makeTable(dir / "db", 50);
  sqlite3* db = openKeyed(dir / "db", kKey);
  ASSERT_EQ(exec(db, "BEGIN"), SQLITE_OK);
  ASSERT_EQ(exec(db, "UPDATE params SET value='" + kMarker + "1-a'"), SQLITE_OK);
  ASSERT_EQ(exec(db, "SAVEPOINT s"), SQLITE_OK);
  ASSERT_EQ(exec(db, "DELETE FROM params"), SQLITE_OK);
  // Undoes the DELETE but keeps the UPDATE made before the savepoint, hence 50 rows of generation
  // 1 at the end. The savepoint itself stays open until the COMMIT closes it.
  ASSERT_EQ(exec(db, "ROLLBACK TO s"), SQLITE_OK);
  ASSERT_EQ(exec(db, "COMMIT"), SQLITE_OK);
  sqlite3_close(db);
  int rows = 0;
  std::string integrity;
  EXPECT_EQ(generations(dir / "db", &rows, &integrity), std::set<std::string>{"1"});
  EXPECT_EQ(rows, 50);
  EXPECT_EQ(integrity, "ok");
}

TEST(CipherJournal, TwoConnectionsShareOneFile) {
  ScratchDir dir;
  makeTable(dir / "db", 10);
  sqlite3* a = openKeyed(dir / "db", kKey);
  sqlite3* b = openKeyed(dir / "db", kKey);
  int rc = 0;
  // Reading through b first gives it cached pages, so the second read must notice the commit made
  // by a and fetch the changed pages again. readRows finalizes its statement, which frees the read
  // lock that would otherwise block the INSERT.
  EXPECT_EQ(readRows(b, "params", &rc).size(), 10u);
  ASSERT_EQ(exec(a, "INSERT INTO params VALUES('new', 'v')"), SQLITE_OK);
  EXPECT_EQ(readRows(b, "params", &rc).size(), 11u);
  EXPECT_EQ(rc, SQLITE_OK);
  sqlite3_close(a);
  sqlite3_close(b);
}

TEST(CipherJournal, KeyedDatabasesRefuseWalAndNeverMapTheFile) {
  ScratchDir dir;
  makeTable(dir / "db", 20);
  sqlite3* db = openKeyed(dir / "db", kKey);
  EXPECT_EQ(exec(db, "PRAGMA journal_mode=WAL"), SQLITE_ERROR);
  // The refused switch must leave the connection in its former journal mode and still usable.
  EXPECT_EQ(singleText(db, "PRAGMA journal_mode"), "delete");
  ASSERT_EQ(exec(db, "PRAGMA mmap_size=1048576"), SQLITE_OK);
  int rc = 0;
  EXPECT_EQ(readRows(db, "params", &rc).size(), 20u);
  EXPECT_EQ(rc, SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(fs::exists(dir / "db-wal"));
}

// The child updates every row to one generation per transaction, forever;
// with a small cache its pages reach the file before the commit.
[[noreturn]] void churn(const fs::path& path, bool stopMidTransaction) {
  // The child opens its own connection, because an SQLite connection must not be carried across
  // fork. The parent's helpers have closed theirs by the time it forks.
  sqlite3* db = openKeyed(path, kKey);
  exec(db, "PRAGMA cache_size=3");
  for (int gen = 1;; ++gen) {
    exec(db, "BEGIN");
    exec(db, "UPDATE params SET value = '" + kMarker + std::to_string(gen) + "-' || key || '" +
                 std::string(30, 'x') + "'");
    // SIGKILL cannot be caught, so neither destructors nor SQLite's own cleanup run and the
    // journal stays on disk.
    if (stopMidTransaction) raise(SIGKILL);
    exec(db, "COMMIT");
  }
}

// The child never comes back from churn, so it cannot run on into the rest of the test program. A
// failed fork returns -1, which callers catch by requiring a pid above 0.
pid_t spawnChurn(const fs::path& path, bool stopMidTransaction) {
  pid_t pid = fork();
  if (pid == 0) churn(path, stopMidTransaction);
  return pid;
}

TEST(CipherCrash, AKillInsideATransactionRollsBackToTheOldState) {
  ScratchDir dir;
  makeTable(dir / "db", 300);
  auto before = readBytes(dir / "db");
  pid_t pid = spawnChurn(dir / "db", true);
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waiting until the child is gone ensures that its file locks are released and the files no
  // longer change.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(dir / "db-journal"));  // a hot journal is left behind
  EXPECT_NE(readBytes(dir / "db"), before);     // and the file holds part of the update

  int rows = 0;
  std::string integrity;
  // This call performs the recovery and removes the journal, so the checks on the leftover files
  // have to come before it.
  EXPECT_EQ(generations(dir / "db", &rows, &integrity), std::set<std::string>{"0"});
  EXPECT_EQ(rows, 300);
  EXPECT_EQ(integrity, "ok");
}

TEST(CipherCrash, KillsAtRandomPointsLeaveEitherTheOldOrTheNewState) {
  ScratchDir dir;
  makeTable(dir / "db", 300);
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 30000);
  int hotJournals = 0;
  long lastGen = 0;
  // The database carries over from round to round. A child killed before its first commit leaves
  // the generation of an earlier round, or 0 if none has committed yet.
  for (int round = 0; round < 25; ++round) {
    pid_t pid = spawnChurn(dir / "db", false);
    ASSERT_GT(pid, 0);
    usleep(delayUs(rng));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Counted before generations() recovers the file and removes the journal. The total is
    // recorded, not asserted, as it depends on timing.
    if (fs::exists(dir / "db-journal") && fs::file_size(dir / "db-journal") > 0) ++hotJournals;

    int rows = 0;
    std::string integrity;
    auto gens = generations(dir / "db", &rows, &integrity);
    ASSERT_EQ(integrity, "ok") << "round " << round;
    ASSERT_EQ(rows, 300) << "round " << round;
    // Two generations side by side, say "4" and "5", would mean that part of an update survived
    // without the rest.
    ASSERT_EQ(gens.size(), 1u) << "round " << round << ": a transaction was torn";
    // Each child restarts from generation 1, so the state is that of a whole transaction.
    lastGen = std::stol(*gens.begin());
    EXPECT_GE(lastGen, 0);
  }
  RecordProperty("hot_journals", hotJournals);
}

}  // namespace

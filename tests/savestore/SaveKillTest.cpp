// A game killed (SIGKILL) while it writes its stores: right before each of
// the file changes of a first start, of a full save and of a level editor
// save, and at random moments of the same steps. The next start must find a
// whole store every time: the old one or the new one, never a mix of the
// two, never a file it cannot read.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "DbKeys.h"
#include "SaveStoreFixture.h"
#include "board/FrameManager.h"
#include "engine/base/Log.h"

using namespace savetest;

namespace {

struct ChildRun {
  bool killed = false;  // by SIGKILL, its own or ours
  int changes = -1;     // the file changes it counted, -1 when killed
};

// One save_kill_child process, its output read through a pipe.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    args.insert(args.begin(), KAMBRI_SAVE_KILL_CHILD);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Blocks until the child is about to start the step under test.
  bool waitReady() {
    while (output_.find("ready\n") == std::string::npos)
      if (!readSome()) return false;
    return true;
  }

  void kill9() const { kill(pid_, SIGKILL); }

  ChildRun wait() {
    while (readSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    ChildRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const auto at = output_.find("changes=");
    if (!run.killed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos)
      run.changes = std::atoi(output_.c_str() + at + 8);
    return run;
  }

 private:
  bool readSome() {
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

ChildRun runChild(std::vector<std::string> args) { return Child(std::move(args)).wait(); }

// Kills the child at a random moment of its step, up to `withinUs` after it began.
ChildRun killAtRandom(std::vector<std::string> args, std::mt19937& rng, int withinUs) {
  Child child(std::move(args));
  if (!child.waitReady()) return child.wait();
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(0, withinUs)(rng)));
  child.kill9();
  return child.wait();
}

class SaveKill : public SaveStoreTest {
 protected:
  void SetUp() override {
    SaveStoreTest::SetUp();
    previousSink_ =
        engine::setLogSink([this](const std::string&, const std::string& line) { log_ += line + "\n"; });
  }
  void TearDown() override {
    engine::setLogSink(previousSink_);
    SaveStoreTest::TearDown();
  }

  const std::string& dir() const { return data_.path(); }

  // Back to an empty data folder: a new install.
  void wipe() {
    DataManager::destroyInstance();
    for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
  }

  // The file as SQLite checks it, on a connection of its own.
  std::string integrity() const {
    sqlite3* db = openFile(dbPath(), kambri::saveDbKey());
    std::string verdict = "no answer";
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    else
      verdict = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    sqlite3_close(db);
    return verdict;
  }

  // The next start: the store built from what the kill left. Returns the
  // single value every row holds, or reports what is wrong with the file.
  std::string nextStartFindsOneGeneration() {
    log_.clear();
    DataManager::destroyInstance();
    DataManager* store = DataManager::getInstance();
    EXPECT_EQ(log_.find("cannot be read"), std::string::npos) << log_;
    EXPECT_EQ(integrity(), "ok");
    const Rows rows = fileRows();
    std::set<std::string> keys;
    std::map<std::string, int> values;
    for (const auto& [k, v] : rows) {
      keys.insert(k);
      ++values[v];
    }
    EXPECT_EQ(rows.size(), 148u);
    EXPECT_EQ(keys.size(), 148u);
    if (values.size() != 1) {
      std::string mix;
      for (const auto& [v, n] : values) mix += " " + v + " x" + std::to_string(n);
      ADD_FAILURE() << "the rows hold a mix:" << mix;
      return "";
    }
    EXPECT_EQ(std::to_string(store->getCoin()), values.begin()->first);
    return values.begin()->first;
  }

  // The next start after a first start was cut short: a whole new save,
  // every key with its default.
  void nextStartFindsANewSave() {
    log_.clear();
    DataManager::destroyInstance();
    DataManager* store = DataManager::getInstance();
    EXPECT_EQ(log_.find("cannot be read"), std::string::npos) << log_;
    EXPECT_EQ(integrity(), "ok");
    const Rows rows = fileRows();
    ASSERT_EQ(rows.size(), 148u);
    std::set<std::string> keys;
    for (const auto& [k, v] : rows) {
      keys.insert(k);
      EXPECT_EQ(v, k.rfind("_itemNum_", 0) == 0 ? "-1" : "0") << k;
    }
    EXPECT_EQ(keys.size(), 148u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store->getItemNum(i), -1);
    EXPECT_EQ(store->getTutorialState(), 0);
  }

  std::string log_;
  engine::LogSink previousSink_;
};

constexpr int kRandomKills = 60;

TEST_F(SaveKill, AFirstStartKilledBeforeAnyOfItsFileChangesStartsAgainFromANewSave) {
  const ChildRun whole = runChild({"first-start", dir(), "0"});
  ASSERT_GT(whole.changes, 0);
  nextStartFindsANewSave();
  RecordProperty("first_start_file_changes", whole.changes);

  for (int k = 1; k <= whole.changes; ++k) {
    SCOPED_TRACE("killed before file change " + std::to_string(k) + " of " + std::to_string(whole.changes));
    wipe();
    ASSERT_TRUE(runChild({"first-start", dir(), std::to_string(k)}).killed);
    nextStartFindsANewSave();
    if (HasFailure()) return;
  }
}

TEST_F(SaveKill, AFirstStartKilledAtRandomMomentsStartsAgainFromANewSave) {
  std::mt19937 rng(std::random_device{}());
  int killed = 0;
  for (int round = 0; round < kRandomKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    wipe();
    killed += killAtRandom({"first-start", dir(), "0"}, rng, 3000).killed;
    nextStartFindsANewSave();
    if (HasFailure()) return;
  }
  RecordProperty("killed_before_the_end", killed);
}

// A whole save of generation 1000 on disk, the file's bytes kept to start
// each round from.
class FullSaveKill : public SaveKill {
 protected:
  void SetUp() override {
    SaveKill::SetUp();
    ASSERT_GT(runChild({"save", dir(), "0", "1000"}).changes, 0);
    ASSERT_FALSE(fs::exists(dbPath() + "-journal"));
    saved_ = fileBytes();
  }

  void restore() {
    DataManager::destroyInstance();
    fs::remove(dbPath() + "-journal");
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(saved_.data()), static_cast<std::streamsize>(saved_.size()));
  }

  std::vector<std::uint8_t> saved_;
};

TEST_F(FullSaveKill, ASaveKilledBeforeAnyOfItsFileChangesLeavesTheOldSave) {
  restore();
  const ChildRun whole = runChild({"save", dir(), "0", "1001"});
  ASSERT_GT(whole.changes, 0);
  EXPECT_EQ(nextStartFindsOneGeneration(), "1001");
  RecordProperty("full_save_file_changes", whole.changes);

  for (int k = 1; k <= whole.changes; ++k) {
    SCOPED_TRACE("killed before file change " + std::to_string(k) + " of " + std::to_string(whole.changes));
    restore();
    ASSERT_TRUE(runChild({"save", dir(), std::to_string(k), "1001"}).killed);
    // The journal's removal is the last change and commits: before it, the old save.
    EXPECT_EQ(nextStartFindsOneGeneration(), "1000");
    if (HasFailure()) return;
  }
}

TEST_F(FullSaveKill, SavesKilledAtRandomMomentsLeaveOneWholeSave) {
  std::mt19937 rng(std::random_device{}());
  int generation = 1000;
  std::set<int> seen;
  for (int round = 0; round < kRandomKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The child saves generation after generation until it is killed.
    ASSERT_TRUE(killAtRandom({"churn", dir(), "0", std::to_string(generation + 1)}, rng, 40000).killed);
    const std::string found = nextStartFindsOneGeneration();
    if (HasFailure()) return;
    const int now = std::stoi(found);
    EXPECT_GE(now, generation) << "a save went backwards";
    generation = now;
    seen.insert(now);
  }
  RecordProperty("generations_reached", generation - 1000);
  EXPECT_GT(seen.size(), 1u) << "no kill landed after a save had finished";
}

// The level editor writes a new level file, then the same file again.
class LevelSaveKill : public SaveKill {
 protected:
  std::string levelPath() const { return dir() + "s0001.sqlite"; }

  // Every row of the level file; nothing when it has no table (no file, or
  // one that holds no page).
  std::optional<Rows> levelRows() const {
    if (!fs::exists(levelPath())) return std::nullopt;
    sqlite3* db = openFile(levelPath(), kambri::levelDbKey());
    sqlite3_stmt* stmt = nullptr;
    std::optional<Rows> rows;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM frames ORDER BY rowid", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      rows.emplace();
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  // The turn limit of the level in the file, 0 for no level at all; fails
  // for a table without rows, and when the warps and the turn limit come
  // from different saves.
  int wholeLevelGeneration() {
    const std::optional<Rows> found = levelRows();
    if (!found) return 0;
    const Rows& rows = *found;
    EXPECT_FALSE(rows.empty()) << "a level file with an empty table";
    std::set<std::string> values;
    int count = 0;
    for (const auto& [k, v] : rows)
      if (k == "_maxTurn" || k.rfind("_warp_", 0) == 0) {
        values.insert(v);
        ++count;
      }
    EXPECT_EQ(count, FrameManager::kCells + 1);
    EXPECT_EQ(values.size(), 1u) << "the level mixes two saves";
    return values.empty() ? -1 : std::stoi(*values.begin());
  }
};

TEST_F(LevelSaveKill, ALevelSaveKilledBeforeAnyOfItsFileChangesLeavesTheOldLevelOrNone) {
  const struct {
    const char* name;
    bool fileExists;
    int oldGeneration;
  } cases[] = {{"a new file", false, 0}, {"an existing file", true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wipe();
    if (c.fileExists) {
      ASSERT_GT(runChild({"level-save", dir(), "0", "7"}).changes, 0);
    }
    std::vector<char> before;
    if (c.fileExists) {
      std::ifstream in(levelPath(), std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto restore = [&] {
      fs::remove(levelPath() + "-journal");
      fs::remove(levelPath());
      if (c.fileExists)
        std::ofstream(levelPath(), std::ios::binary)
            .write(before.data(), static_cast<std::streamsize>(before.size()));
    };
    restore();
    const ChildRun whole = runChild({"level-save", dir(), "0", "8"});
    ASSERT_GT(whole.changes, 0);
    EXPECT_EQ(wholeLevelGeneration(), 8);
    for (int k = 1; k <= whole.changes; ++k) {
      SCOPED_TRACE("killed before file change " + std::to_string(k) + " of " + std::to_string(whole.changes));
      restore();
      ASSERT_TRUE(runChild({"level-save", dir(), std::to_string(k), "8"}).killed);
      EXPECT_EQ(wholeLevelGeneration(), c.oldGeneration);
      if (HasFailure()) return;
    }
  }
}

}  // namespace

// The house-ad picture cache when the game is killed (SIGKILL) while it
// downloads and saves the pictures: whatever the moment, no file in the
// cache is a partial picture, and the next start completes the cache.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HttpTestSupport.h"
#include "SaveStoreFixture.h"
#include "engine/platform/Bitmap.h"
#include "home/ZarnAdImageCache.h"

namespace {

namespace fs = std::filesystem;
using kambri::ScriptedReply;

// One zarnad_kill_child on `dir`, its output read through a pipe.
class Child {
 public:
  Child(const std::string& dir, const std::string& server) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl(KAMBRI_CACHE_KILL_CHILD, KAMBRI_CACHE_KILL_CHILD, dir.c_str(), server.c_str(),
            static_cast<char*>(nullptr));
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
  bool waitFor(const std::string& word) {
    while (output_.find(word + "\n") == std::string::npos) {
      char buf[256];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void kill9() const { kill(pid_, SIGKILL); }
  // True when it ran to its end.
  bool finish() {
    const bool done = waitFor("done");
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

class CacheKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = kambri::testing::startAppServer();
    dir_ = data_.path();
    cache_ = dir_ + ZarnAdImageCache::kFolderName;
  }
  void TearDown() override { server_->stop(); }

  // The cache's files by name; temporaries apart.
  std::vector<std::string> cached(bool temporaries = false) const {
    std::vector<std::string> out;
    if (!fs::is_directory(cache_)) return out;
    for (const auto& entry : fs::directory_iterator(cache_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".tmp-") == temporaries) out.push_back(name);
    }
    return out;
  }
  void expectEveryCachedFileDecodes() const {
    for (const std::string& name : cached())
      EXPECT_FALSE(engine::Bitmap::load(cache_ + name).empty()) << name;
  }
  int pictureRequests() const {
    int n = 0;
    for (const char* name : {"ad_sheepfarm.png", "ad_carrotrun.png", "ad_moonpuzzle.png", "popup_01.png"})
      n += server_->requestCount(std::string("/kambri/images/") + name);
    return n;
  }

  savetest::ScratchFolder data_;
  std::unique_ptr<kambri::AppServer> server_;
  std::string dir_;
  std::string cache_;
};

TEST_F(CacheKillTest, AKillWhileThePicturesDownloadLeavesNothingTakenAsCached) {
  // The pictures take long to come: the game is killed while they do.
  server_->script("/kambri/images/*", ScriptedReply{200, std::nullopt, 20'000});
  {
    Child child(dir_, server_->baseUrl());
    ASSERT_TRUE(child.waitFor("ready"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pictureRequests() < 4 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pictureRequests(), 4) << "every picture was being downloaded";
    child.kill9();
  }
  EXPECT_TRUE(cached().empty());
  server_->clearScripts();
  Child next(dir_, server_->baseUrl());
  ASSERT_TRUE(next.finish());
  EXPECT_EQ(cached().size(), 4u) << "the next start caches every picture";
  expectEveryCachedFileDecodes();
}

TEST_F(CacheKillTest, KillsAtRandomMomentsNeverLeaveAPartialPicture) {
  std::mt19937 random(20261229);
  std::uniform_int_distribution<int> delayMs(0, 60);
  int killed = 0;
  for (int run = 0; run < 25; ++run) {
    SCOPED_TRACE(run);
    // Start over now and then, so that kills also land in a first download.
    if (run % 5 == 0) fs::remove_all(cache_);
    Child child(dir_, server_->baseUrl());
    ASSERT_TRUE(child.waitFor("ready"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    child.kill9();
    if (!child.finish()) ++killed;
    expectEveryCachedFileDecodes();
  }
  EXPECT_GT(killed, 0) << "some runs were cut short";
  Child last(dir_, server_->baseUrl());
  ASSERT_TRUE(last.finish());
  EXPECT_EQ(cached().size(), 4u);
  EXPECT_TRUE(cached(true).empty()) << "temporaries of killed saves are swept";
  expectEveryCachedFileDecodes();
}

}  // namespace

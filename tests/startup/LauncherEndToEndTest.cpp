// The desktop game from the outside: the launcher binary started on a
// scratch data folder reaches its first scene, goes to the background as it
// stops (at the end of --frames, or on SIGTERM), and the next start finds
// what the background saved in the encrypted save database.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveStoreFixture.h"

namespace {

namespace fs = std::filesystem;

struct LauncherRun {
  int status = -1;
  std::string output;
};

std::string launcherPath() { return std::string(std::getenv("KAMBRI_BINARY_DIR")) + "/proj.linux/kambri"; }

// Starts the launcher headless, without the Java VM and with the app server
// pointed at a closed local port. With `stopAfter` > 0 and no --frames, it
// is sent SIGTERM after that long.
LauncherRun runLauncher(const std::string& dataDir, std::vector<std::string> extra,
                std::chrono::milliseconds stopAfter = std::chrono::milliseconds(0)) {
  std::vector<std::string> args = {launcherPath(), "--headless",  "--no-java",
                                   "--data-dir",   dataDir,        "--server-url",
                                   "http://127.0.0.1:9"};
  args.insert(args.end(), extra.begin(), extra.end());
  const std::string logPath = dataDir + "launcher.log";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("KAMBRI_AUDIO", "headless", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  LauncherRun run;
  if (pid < 0) return run;
  if (stopAfter.count() > 0) {
    std::this_thread::sleep_for(stopAfter);
    kill(pid, SIGTERM);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(logPath);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

class LauncherEndToEnd : public savetest::SaveStoreTest {
 protected:
  // Reads the file the launcher wrote; this process never opens the store.
  std::map<std::string, std::string> saved() const { return fileMap(); }
};

// Ticks past the splash (90) and the boot loading layer.
const std::vector<std::string> kToFirstScene = {"--frames", "150"};

TEST_F(LauncherEndToEnd, ANewPlayerReachesTheOpeningAndNothingIsSaved) {
  const std::string shot = data_.path() + "first.png";
  std::vector<std::string> args = kToFirstScene;
  args.insert(args.end(), {"--screenshot", shot});
  LauncherRun run = runLauncher(data_.path(), args);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("on scene \"Opening\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[main] application init"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("http false=============="), std::string::npos) << "the feed request went out";
  EXPECT_GT(fs::file_size(shot), 0u);

  // The store made its file, but the tutorial keeps every value out of it.
  auto file = saved();
  EXPECT_EQ(file["_tutorialState"], "0");
  EXPECT_EQ(file["_startNum"], "0");

  LauncherRun again = runLauncher(data_.path(), kToFirstScene);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("on scene \"Opening\""), std::string::npos) << again.output;
}

TEST_F(LauncherEndToEnd, AReturningPlayersStateIsSavedInTheBackgroundAndFoundAtTheNextStart) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The app was killed during a stage ten minutes ago.
  putRows({{"_tutorialState", "7"},
           {"_gameEndTime", std::to_string(now - 600)},
           {"_coin", "321"},
           {"_lifeNum", "5"}});

  // The picture is kept in the build tree for a look.
  const std::string shot = std::string(std::getenv("KAMBRI_BINARY_DIR")) + "/Testing/startup-home.png";
  std::vector<std::string> args = kToFirstScene;
  args.insert(args.end(), {"--screenshot", shot});
  LauncherRun first = runLauncher(data_.path(), args);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("on scene \"Main\""), std::string::npos) << first.output;
  EXPECT_GT(fs::file_size(shot), 0u);
  auto file = saved();
  EXPECT_EQ(file["_gameEndTime"], "0") << "the home scene charged the stage and cleared the stamp";
  EXPECT_EQ(file["_lifeNum"], "4");
  EXPECT_EQ(file["_coin"], "321");
  EXPECT_EQ(file["_startNum"], "1");

  // Quit by signal this time, with no frame limit: still a background save.
  LauncherRun second = runLauncher(data_.path(), {}, std::chrono::milliseconds(4000));
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("signal 15"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("on scene \"Main\""), std::string::npos) << second.output;
  file = saved();
  EXPECT_EQ(file["_startNum"], "2");
  EXPECT_EQ(file["_lifeNum"], "4") << "no second charge";
  EXPECT_EQ(file["_gameEndTime"], "0");
  EXPECT_EQ(file["_coin"], "321");
}

}  // namespace

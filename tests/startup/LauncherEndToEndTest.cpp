// The desktop game from the outside: the launcher binary started on a
// scratch data folder reaches its first scene, goes to the background as it
// stops (at the end of --frames, or on SIGTERM), and the next start finds
// what the background saved in the encrypted save database.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The launcher as a child process: headless, without the Java VM, with the
// app server pointed at a closed local port, its output in a file.
class Launcher {
 public:
  Launcher(const std::string& dataDir, std::vector<std::string> extra)
      : logPath_(dataDir + "launcher-" + std::to_string(++runs_) + ".log") {
    std::ofstream(logPath_).flush();  // exists and is empty before the child starts
    std::vector<std::string> args = {launcherPath(), "--headless",   "--no-java",         "--data-dir",
                                     dataDir,        "--server-url", "http://127.0.0.1:9"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      setenv("KAMBRI_AUDIO", "headless", 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Launcher() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string output() const { return readText(logPath_); }
  // Polls the output until it holds `line`; false after `limit`.
  bool waitFor(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(60)) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (output().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void signal(int sig) const { kill(pid_, sig); }
  LauncherRun wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output()};
  }

 private:
  static inline int runs_ = 0;
  std::string logPath_;
  pid_t pid_ = -1;
};

LauncherRun runLauncher(const std::string& dataDir, std::vector<std::string> extra) {
  return Launcher(dataDir, std::move(extra)).wait();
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
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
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

  // Again without a frame limit: to the background and back while it
  // runs, then quit by signal.
  Launcher second(data_.path(), {});
  // The feed request fails at once: the boot loading layer has run, and the
  // home scene enters on the tick that delivers the failure.
  ASSERT_TRUE(second.waitFor("http false==============")) << second.output();
  second.signal(SIGUSR1);
  ASSERT_TRUE(second.waitFor("in the background (SIGUSR1)")) << second.output();
  file = saved();
  EXPECT_EQ(file["_startNum"], "2") << "written while the game still runs";
  EXPECT_EQ(file["_lifeNum"], "4") << "no second charge";
  EXPECT_EQ(file["_gameEndTime"], "0");
  EXPECT_EQ(file["_coin"], "321");
  second.signal(SIGUSR2);
  ASSERT_TRUE(second.waitFor("in the foreground again (SIGUSR2)")) << second.output();
  second.signal(SIGTERM);
  LauncherRun quit = second.wait();
  ASSERT_EQ(quit.status, 0) << quit.output;
  EXPECT_NE(quit.output.find("signal 15"), std::string::npos) << quit.output;
  EXPECT_NE(quit.output.find("on scene \"Main\""), std::string::npos) << quit.output;

  // The third start finds what the second left.
  LauncherRun third = runLauncher(data_.path(), kToFirstScene);
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_NE(third.output.find("GET http://127.0.0.1:9/kambri/info.php?2 failed"), std::string::npos)
      << third.output;
  file = saved();
  EXPECT_EQ(file["_startNum"], "3");
  EXPECT_EQ(file["_lifeNum"], "4");
  EXPECT_EQ(file["_coin"], "321");
}

// A developer reaches the level editor's stage list from the command line;
// the save is still made and kept as in any start.
TEST_F(LauncherEndToEnd, TheDevSceneOptionStartsAtTheLevelEditor) {
  std::vector<std::string> args = kToFirstScene;
  args.insert(args.end(), {"--dev-scene", "editor"});
  LauncherRun run = runLauncher(data_.path(), args);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("starting at the developer scene \"editor\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("on scene \"FrameEditSelect\""), std::string::npos) << run.output;
}

// Asked for, or after an option it does not know, the launcher lists every
// option with what it does, and starts nothing.
TEST_F(LauncherEndToEnd, HelpAndAnUnknownOptionListEveryOptionWithWhatItDoes) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {{{"--help"}, 0, "Usage: kambri"},
               {{"-h"}, 0, "Usage: kambri"},
               {{"--frobnicate"}, 2, "[launcher] unknown option \"--frobnicate\""},
               {{"--frames", "ten"}, 2, "--frames needs a whole number of ticks"},
               {{"--dev-scene", "nowhere"}, 2, "--dev-scene needs one of editor|cheat|stories|hello|map"}};
  const std::string options[] = {
      "--headless",       "--frames N",        "--screenshot FILE",     "--data-dir DIR",
      "--asset-path DIR", "--server-url URL",  "--allow-insecure-http", "--language CODE",
      "--no-java",        "--java-option=OPT", "--dev-scene NAME",      "--help"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    LauncherRun run = runLauncher(data_.path(), c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    for (const std::string& option : options) {
      // The option's line goes on to say what it does.
      const size_t at = run.output.find("  " + option);
      ASSERT_NE(at, std::string::npos) << option << " is missing:\n" << run.output;
      const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
      EXPECT_GT(line.size(), option.size() + 20) << line;
    }
    EXPECT_NE(run.output.find("$KAMBRI_SERVER_URL"), std::string::npos) << "the game's variable by its name";
    EXPECT_EQ(run.output.find("[main] application init"), std::string::npos) << "the game started";
  }
}

}  // namespace
